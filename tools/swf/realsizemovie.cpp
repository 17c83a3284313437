#include "realsizemovie.h"

#include "moviecolour.h"

#include <QPainterPath>

#include <random>

namespace
{

constexpr QSize Stage(550, 400);
constexpr int FramesPerSecond = 12;
// The one rate at which a frame holds a whole number of samples.
constexpr int SampleRate = 44100;
constexpr int SamplesPerFrame = SampleRate / FramesPerSecond;
// Samples lie in [-Noise, Noise), peaks 54 dB below full scale. Such noise deflates to about
// 0.57 of its size, as the sound of real cartoons does.
constexpr int Noise = 64;
constexpr int DiscRadius = 20;
constexpr int CrossingFrames = 4 * FramesPerSecond;
// A frame's bytes besides its samples: the block's long tag header, moving the disc, ShowFrame.
constexpr int FrameOverhead = 6 + 10 + 2;

enum Depth { Background = 1, Disc };

QTransform discAt(int frame)
{
    const qreal travel = Stage.width() + 2 * DiscRadius;
    const qreal x = -DiscRadius + travel * (frame % CrossingFrames) / CrossingFrames;
    return QTransform::fromTranslate(x, Stage.height() * 0.75);
}

} // namespace

QByteArray RealSizeMovie::build(int row, qint64 inflatedBytes, SwfWriter::Compression compression)
{
    const QColor colour = MovieColour::of(row);
    SwfWriter swf(Stage, FramesPerSecond, colour);
    QPainterPath stage;
    stage.addRect(QRectF(QPointF(0, 0), Stage));
    swf.place(swf.defineShape(stage, colour), Background);
    QPainterPath disc;
    disc.addEllipse(QPointF(0, 0), DiscRadius, DiscRadius);
    const int discId = swf.defineShape(disc, Qt::white);
    swf.soundStreamHead(SampleRate, SamplesPerFrame);

    // The frames fill what the definitions leave; the last block holds what is left over.
    const qint64 frameBytes = inflatedBytes - swf.bytes().size();
    const qint64 perFrame = FrameOverhead + 2 * SamplesPerFrame;
    const int frames = int(qMax<qint64>(1, (frameBytes + perFrame - 1) / perFrame));
    qint64 samplesLeft = qMax<qint64>(0, (frameBytes - frames * FrameOverhead) / 2);

    // The standard fixes mt19937's output, so every platform writes the same noise.
    std::mt19937 noise{quint32(row)};
    for (int frame = 0; frame < frames; ++frame) {
        if (frame == 0)
            swf.place(discId, Disc, discAt(frame));
        else
            swf.move(Disc, discAt(frame));
        QList<qint16> samples(qMin<qint64>(SamplesPerFrame, samplesLeft));
        for (qint16 &sample : samples)
            sample = qint16(int(noise() % (2 * Noise)) - Noise);
        samplesLeft -= samples.size();
        swf.soundStreamBlock(samples);
        swf.showFrame();
    }
    return SwfWriter::compressed(swf.bytes(), compression);
}
