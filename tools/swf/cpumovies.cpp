#include "cpumovies.h"

#include "swfactions.h"
#include "swfwriter.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QtMath>

namespace
{

constexpr QColor Square{250, 180, 40};
constexpr int SquareSize = 80;
constexpr int SquareDepth = 1, PanelDepth = 1, MorphDepth = 2;
constexpr int StarPoints = 10;
constexpr QPointF StarCentre{380, 200};
// Wide enough for a soft edge, and the cost of a blur the player has to redraw every frame.
constexpr QSizeF Blur{10, 10};
constexpr int BlurPasses = 2;

// A closed outline through StarPoints points around StarCentre, the odd ones pulled in to
// `inner` of the way, the first at `turn` radians from the top.
QPainterPath star(qreal inner, qreal turn)
{
    QPainterPath path;
    for (int i = 0; i < StarPoints; ++i) {
        const qreal angle = turn + i * 2 * M_PI / StarPoints;
        const qreal reach = i % 2 ? inner : 1;
        const QPointF point =
            StarCentre + QPointF(150 * reach * qSin(angle), -125 * reach * qCos(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

QLinearGradient gradient(QPointF from, QPointF to, const QGradientStops &stops)
{
    QLinearGradient fill(from, to);
    fill.setStops(stops);
    return fill;
}

// 0 at the first frame, 65535 halfway, back down by the last.
quint16 ratioAt(int frame, int frames)
{
    return quint16(qRound(65535 * (1 - qAbs(1 - 2.0 * frame / frames))));
}

// Defines and places the still panel; returns the morph shape's id, defined but not placed.
int addPicture(SwfWriter &swf)
{
    QPainterPath panel;
    panel.addRoundedRect(20, 60, 180, 280, 24, 24);
    const QLinearGradient diagonal = gradient(
        {20, 60}, {200, 340},
        {{0, QColor(230, 60, 80)}, {0.5, QColor(250, 230, 90)}, {1, QColor(60, 190, 230)}});
    swf.place(swf.defineShape(panel, diagonal), PanelDepth);
    // A decagon that turns into a star a tenth of a turn on, its gradient turning from
    // across to down.
    const QLinearGradient across =
        gradient({230, 200}, {530, 200}, {{0, QColor(255, 70, 60)}, {1, QColor(255, 220, 60)}});
    const QLinearGradient down =
        gradient({380, 75}, {380, 325}, {{0.2, QColor(40, 120, 255)}, {0.8, QColor(40, 230, 140)}});
    return swf.defineMorphShape(star(1, 0), star(0.4, M_PI / StarPoints), across, down);
}

} // namespace

namespace CpuMovies
{

QByteArray moving(int framesPerSecond)
{
    SwfWriter swf(Stage, framesPerSecond, Background);
    QPainterPath square;
    square.addRect(0, 0, SquareSize, SquareSize);
    const int id = swf.defineShape(square, Square);
    const int frames = 2 * framesPerSecond;
    const qreal farthest = Stage.width() - SquareSize;
    for (int i = 0; i < frames; ++i) {
        const QTransform at = QTransform::fromTranslate(farthest * (1 - qAbs(1 - 2.0 * i / frames)),
                                                        ChangingRow - SquareSize / 2);
        if (i == 0)
            swf.place(id, SquareDepth, at);
        else
            swf.move(SquareDepth, at);
        swf.showFrame();
    }
    return swf.bytes();
}

QByteArray morphing(int framesPerSecond)
{
    SwfWriter swf(Stage, framesPerSecond, Background);
    const int morph = addPicture(swf);
    const int frames = 2 * framesPerSecond;
    for (int i = 0; i < frames; ++i) {
        if (i == 0)
            swf.placeBlurred(morph, MorphDepth, {}, Blur, BlurPasses, ratioAt(i, frames));
        else
            swf.moveRatio(MorphDepth, ratioAt(i, frames));
        swf.showFrame();
    }
    return swf.bytes();
}

QByteArray still(int framesPerSecond)
{
    SwfWriter swf(Stage, framesPerSecond, Background);
    swf.placeBlurred(addPicture(swf), MorphDepth, {}, Blur, BlurPasses, 32768);
    swf.doAction(SwfActions().stop());
    swf.showFrame();
    return swf.bytes();
}

} // namespace CpuMovies
