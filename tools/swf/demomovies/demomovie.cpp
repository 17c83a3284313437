#include "demomovie.h"

#include "moviecolour.h"
#include "movies/movietable.h"
#include "swfwriter.h"

#include <QFontMetricsF>
#include <QtMath>

namespace
{

constexpr QSize Stage(550, 400);
constexpr int FramesPerSecond = 12;
constexpr int FrameCount = 24;
constexpr int SampleRate = 11025;
constexpr qreal ChimeSeconds = 0.3;
constexpr qreal TitleWidth = 500;
const QTransform ShadowOffset = QTransform::fromTranslate(3, 3);
const QColor Shadow(0, 0, 0, 140);

// The cache file name without the folder and ".swf", such as "052".
QString title(const MovieEntry &entry)
{
    QString name = entry.LocalName.section(QLatin1Char('\\'), -1);
    name.chop(4);
    return name;
}

enum Depth { Background = 1, TitleShadow, Title, StarShadow, Star };

QPainterPath titlePath(const QString &title, QFont font)
{
    font.setPixelSize(64);
    const qreal width = QFontMetricsF(font).horizontalAdvance(title);
    if (width > TitleWidth)
        font.setPixelSize(int(64 * TitleWidth / width));
    // Glyph outlines may overlap; fonts are meant to be filled non-zero.
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addText(0, 0, font, title);
    const QRectF box = path.boundingRect();
    return path.translated(Stage.width() / 2.0 - box.center().x(), 150 - box.center().y());
}

// A five-pointed star around the origin.
QPainterPath star()
{
    QPolygonF points;
    for (int i = 0; i < 10; ++i) {
        const qreal radius = i % 2 ? 16 : 40;
        const qreal angle = M_PI * i / 5 - M_PI / 2;
        points << QPointF(radius * qCos(angle), radius * qSin(angle));
    }
    QPainterPath path;
    path.addPolygon(points);
    path.closeSubpath();
    return path;
}

// A sine with a quiet octave above it, rising in 5 ms and dying away. The pitch climbs two
// octaves from the first row to the last.
QList<qint16> chime(int index)
{
    const qreal frequency = 330 * qPow(2, index / 75.0);
    const int count = int(SampleRate * ChimeSeconds);
    QList<qint16> samples(count);
    for (int i = 0; i < count; ++i) {
        const qreal t = qreal(i) / SampleRate;
        const qreal envelope = qMin(1.0, t / 0.005) * qExp(-t * 12);
        const qreal wave = qSin(2 * M_PI * frequency * t) + 0.3 * qSin(4 * M_PI * frequency * t);
        samples[i] = qint16(qRound(8000 * envelope * wave));
    }
    return samples;
}

} // namespace

QByteArray DemoMovie::build(int index, const QFont &font)
{
    const QColor colour = MovieColour::of(index);
    SwfWriter swf(Stage, FramesPerSecond, colour);

    QPainterPath stage;
    stage.addRect(QRectF(QPointF(0, 0), Stage));
    const QPainterPath text = titlePath(title(MovieTable::rows().at(index)), font);
    const QPainterPath starPath = star();

    swf.place(swf.defineShape(stage, colour), Background);
    swf.place(swf.defineShape(text, Shadow), TitleShadow, ShadowOffset);
    swf.place(swf.defineShape(text, Qt::white), Title);
    const int starShadow = swf.defineShape(starPath, Shadow);
    const int starShape = swf.defineShape(starPath, Qt::white);
    swf.startSound(swf.defineSound(chime(index), SampleRate));

    // The star goes once round an ellipse below the title and turns two fifths of a turn, which
    // brings it back to where it started.
    for (int frame = 0; frame < FrameCount; ++frame) {
        const qreal angle = 2 * M_PI * frame / FrameCount;
        QTransform matrix;
        matrix.translate(Stage.width() / 2.0 + 180 * qCos(angle), 290 + 50 * qSin(angle));
        matrix.rotate(144.0 * frame / FrameCount);
        const QTransform shadow = matrix * ShadowOffset;
        if (frame == 0) {
            swf.place(starShadow, StarShadow, shadow);
            swf.place(starShape, Star, matrix);
        } else {
            swf.move(StarShadow, shadow);
            swf.move(Star, matrix);
        }
        swf.showFrame();
    }
    return swf.bytes();
}
