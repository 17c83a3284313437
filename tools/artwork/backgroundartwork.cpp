/*
 * Paints the window's background and the separate full-screen button from plain shapes and
 * gradients, with no picture files as input. Both entry points work alike: they clear a
 * transparent image, scale the painter once and call the helpers, which draw in unscaled window
 * coordinates. The helpers share one painter and leave their pen and brush behind, so each sets
 * what it needs before drawing. Paint order matters, since later shapes cover earlier ones.
 */
#include "backgroundartwork.h"

#include "motif.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace
{

// Pixels x 6..1194 and y 4..843, corners rounded with radius 40.
const QRectF Outline(6, 4, 1189, 840);
constexpr qreal OutlineRadius = 40;
const QRectF Panel(93, 78, 1007, 684);
const QRectF Screen(111, 86, 978, 674);
// The buttons stand in the strip between the panel's right edge, 93 + 1007 = 1100, and the
// outline's at 1195. This one spans x 1112..1168; moving it also means moving the widget laid over
// it.
const QPointF ButtonCentre(1140, 423);
constexpr qreal ButtonRadius = 28;
// Under it, the button that keeps every movie offline. Form21 lays a flat button over each.
const QPointF KeepButtonCentre(1140, 498);
constexpr qreal KeepButtonRadius = 20;

void drawFrame(QPainter &painter)
{
    QPainterPath outline;
    outline.addRoundedRect(Outline, OutlineRadius, OutlineRadius);
    QLinearGradient body(0, Outline.top(), 0, Outline.bottom());
    body.setColorAt(0, QColor(0x42, 0x52, 0x4a));
    body.setColorAt(1, QColor(0x23, 0x2d, 0x28));
    painter.fillPath(outline, body);

    // A soft light rim just inside the outline and a dark groove a little further in.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255, 45), 2));
    // The radius shrinks by the same amount as the inset, which keeps the corners concentric with
    // the outline: 38 here, and 28 for the groove.
    painter.drawRoundedRect(Outline.adjusted(2, 2, -2, -2), OutlineRadius - 2, OutlineRadius - 2);
    painter.setPen(QPen(QColor(0, 0, 0, 70), 2));
    painter.drawRoundedRect(Outline.adjusted(12, 12, -12, -12), OutlineRadius - 12,
                            OutlineRadius - 12);
}

void drawTopStars(QPainter &painter)
{
    constexpr int Count = 7;
    constexpr qreal Spacing = 34;
    // Centres the row on the frame: 600.5 - 34 * 6 / 2 = 498.5 for the first star, 702.5 for the
    // last.
    const qreal left = Outline.center().x() - Spacing * (Count - 1) / 2;
    for (int i = 0; i < Count; ++i) {
        // Hues step by 50 from 0 to 300. Stopping short of 360 keeps the last star from repeating
        // the first one's red.
        const QColor colour = QColor::fromHsv(i * 300 / (Count - 1), 190, 255);
        painter.fillPath(Motif::star(QPointF(left + i * Spacing, 42), 11), colour);
    }
}

void drawScreen(QPainter &painter)
{
    // The panel sits a little below the frame: darker, with light on its lower edge.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x16, 0x1c, 0x19));
    painter.drawRoundedRect(Panel, 10, 10);
    // Without this the edge's rounded rectangle would be filled as well and paint over the panel.
    painter.setBrush(Qt::NoBrush);
    QLinearGradient edge(0, Panel.top(), 0, Panel.bottom());
    edge.setColorAt(0, QColor(0, 0, 0, 120));
    edge.setColorAt(1, QColor(255, 255, 255, 50));
    painter.setPen(QPen(QBrush(edge), 1.5));
    // The inset is half the pen's width, so the whole stroke stays within the panel.
    painter.drawRoundedRect(Panel.adjusted(0.75, 0.75, -0.75, -0.75), 10, 10);

    painter.fillRect(Screen, Qt::black);
    painter.setPen(QPen(QColor(255, 255, 255, 28), 1));
    // A pen is centred on its path; the half-unit inset puts this line squarely on the screen's
    // outermost pixels instead of blurring it across two.
    painter.drawRect(Screen.adjusted(0.5, 0.5, -0.5, -0.5));
}

// A green ball with a white rim, lit from the upper left, on a soft shadow.
void drawBall(QPainter &painter, QPointF centre, qreal radius)
{
    // The shadow is one unit larger and two lower than the ball, so it shows 3 units below it and
    // is hidden at the top.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 90));
    painter.drawEllipse(centre + QPointF(0, 2), radius + 1, radius + 1);

    // The highlight's offset follows the radius: for 28 it lies 8 left of and 10 above the centre,
    // and the gradient reaches 44.8.
    QRadialGradient ball(centre - QPointF(radius * 2 / 7, radius * 5 / 14), radius * 1.6);
    ball.setColorAt(0, QColor(0x8c, 0xe0, 0x6a));
    ball.setColorAt(1, QColor(0x2f, 0x9a, 0x3c));
    painter.setBrush(ball);
    painter.setPen(QPen(Qt::white, 2.5));
    // Half of the 2.5 pen is taken off, so the rim's outer edge falls exactly on the radius.
    painter.drawEllipse(centre, radius - 1.25, radius - 1.25);
}

void drawButton(QPainter &painter)
{
    drawBall(painter, ButtonCentre, ButtonRadius);

    // A hooked arrow pointing back to the left.
    const qreal x = ButtonCentre.x();
    const qreal y = ButtonCentre.y();
    // The shaft starts at x - 9, inside the head, which spans x - 15 to x - 6, so no gap shows
    // between them.
    QPainterPath hook(QPointF(x - 9, y - 5));
    hook.lineTo(x + 4, y - 5);
    // The arc starts at the top of its box, (x + 5, y - 5), and the negative sweep takes it
    // clockwise down the right side to (x + 5, y + 9).
    hook.arcTo(QRectF(x - 2, y - 5, 14, 14), 90, -180);
    hook.lineTo(x - 4, y + 9);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(hook);
    QPainterPath head(QPointF(x - 15, y - 5));
    head.lineTo(x - 6, y - 13);
    head.lineTo(x - 6, y + 3);
    head.closeSubpath();
    // The thin round-joined pen softens the corners of the filled head.
    painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::white);
    painter.drawPath(head);
}

void drawKeepButton(QPainter &painter)
{
    drawBall(painter, KeepButtonCentre, KeepButtonRadius);

    // An arrow down onto a tray: bring every movie to this computer.
    const qreal x = KeepButtonCentre.x();
    const qreal y = KeepButtonCentre.y();
    // The ball's gradient brush is still set, and drawPath would fill even the open head and tray
    // with it.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(QPointF(x, y - 9), QPointF(x, y + 3));
    QPainterPath head(QPointF(x - 5.5, y - 2.5));
    head.lineTo(x, y + 3);
    head.lineTo(x + 5.5, y - 2.5);
    painter.drawPath(head);
    QPainterPath tray(QPointF(x - 8.5, y + 4));
    tray.lineTo(x - 8.5, y + 8.5);
    tray.lineTo(x + 8.5, y + 8.5);
    tray.lineTo(x + 8.5, y + 4);
    painter.drawPath(tray);
}

void drawFullScreenMark(QPainter &painter, QPointF centre)
{
    // Four corners pointing outwards: the picture grows to the screen's edges.
    constexpr qreal Reach = 8.5;
    // The corners lie 8.5 * √2, about 12, from the centre, which keeps the strokes inside the rim
    // of a ball of radius 20.
    constexpr qreal Arm = 5.5;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const QPointF direction :
         {QPointF(-1, -1), QPointF(1, -1), QPointF(1, 1), QPointF(-1, 1)}) {
        // For centre (25, 25) and direction (-1, -1) the corner is (16.5, 16.5), with arms back to
        // (22, 16.5) and (16.5, 22).
        const QPointF corner = centre + direction * Reach;
        QPainterPath mark(corner - QPointF(direction.x() * Arm, 0));
        mark.lineTo(corner);
        mark.lineTo(corner - QPointF(0, direction.y() * Arm));
        painter.drawPath(mark);
    }
}

} // namespace

QImage BackgroundArtwork::fullScreenButton(int scale)
{
    QImage image(50 * scale, 50 * scale, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels, so it must be cleared before anything is blended
    // onto it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(25, 25);
    // The ball covers 5..45 of the 50 units and its shadow reaches 48, so nothing is cut off.
    drawBall(painter, centre, KeepButtonRadius);
    drawFullScreenMark(painter, centre);
    return image;
}

QImage BackgroundArtwork::render(int scale)
{
    QImage image(1200 * scale, 850 * scale, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing);
    drawFrame(painter);
    drawTopStars(painter);
    drawScreen(painter);
    drawButton(painter);
    drawKeepButton(painter);
    return image;
}
