/*
 * Builds small pictures as painter paths from a centre and a radius, and fills the chosen one in a
 * single colour. All measures are fractions of the radius, so a motif keeps its shape at any size.
 * Details such as the fish's eye are holes rather than a second colour, which lets the surface
 * beneath show through.
 */
#include "motif.h"

#include <QPainter>
#include <QtMath>

namespace
{

QPainterPath sun(const QPointF &c, qreal r)
{
    QPainterPath path;
    path.addEllipse(c, r * 0.55, r * 0.55);
    for (int i = 0; i < 8; ++i) {
        QPainterPath ray;
        ray.addRoundedRect(QRectF(r * 0.68, -r * 0.09, r * 0.32, r * 0.18), r * 0.09, r * 0.09);
        // QTransform applies the last operation first, so the ray, built along the x axis at the
        // origin, is turned and then moved to the centre. It starts at 0.68 r, clear of the disc's
        // 0.55 r.
        path.addPath(QTransform().translate(c.x(), c.y()).rotate(i * 45).map(ray));
    }
    return path;
}

QPainterPath heart(const QPointF &c, qreal r)
{
    // Starts at the bottom tip, climbs the left side to the notch, and returns down the right side
    // with the same offsets mirrored.
    QPainterPath path(QPointF(c.x(), c.y() + r * 0.85));
    path.cubicTo(c.x() - r * 1.3, c.y() - r * 0.1, c.x() - r * 0.6, c.y() - r * 1.1, c.x(),
                 c.y() - r * 0.45);
    path.cubicTo(c.x() + r * 0.6, c.y() - r * 1.1, c.x() + r * 1.3, c.y() - r * 0.1, c.x(),
                 c.y() + r * 0.85);
    return path;
}

QPainterPath flower(const QPointF &c, qreal r)
{
    QPainterPath path;
    // Neighbouring petals overlap, their centres being about 0.65 r apart with radii of 0.42 r.
    // The default odd-even rule would turn the overlaps into holes.
    path.setFillRule(Qt::WindingFill);
    for (int i = 0; i < 5; ++i) {
        const qreal angle = qDegreesToRadians(i * 72.0 - 90.0);
        const QPointF petal(c.x() + r * 0.55 * qCos(angle), c.y() + r * 0.55 * qSin(angle));
        path.addEllipse(petal, r * 0.42, r * 0.42);
    }
    QPainterPath middle;
    middle.addEllipse(c, r * 0.28, r * 0.28);
    // Leave the middle as a hole so the thumbnail colour shows through.
    return path.simplified().subtracted(middle);
}

QPainterPath moon(const QPointF &c, qreal r)
{
    QPainterPath disc;
    disc.addEllipse(c, r * 0.85, r * 0.85);
    QPainterPath bite;
    // The bite is shifted right and up, which leaves a crescent that is thickest at the lower
    // left.
    bite.addEllipse(QPointF(c.x() + r * 0.45, c.y() - r * 0.3), r * 0.75, r * 0.75);
    return disc.subtracted(bite);
}

QPainterPath fish(const QPointF &c, qreal r)
{
    QPainterPath path;
    path.addEllipse(QPointF(c.x() - r * 0.15, c.y()), r * 0.7, r * 0.45);
    QPainterPath tail;
    // The tail's point lies inside the body, which ends at 0.55 r, so the union is one outline.
    tail.moveTo(c.x() + r * 0.4, c.y());
    tail.lineTo(c.x() + r * 0.95, c.y() - r * 0.45);
    tail.lineTo(c.x() + r * 0.95, c.y() + r * 0.45);
    tail.closeSubpath();
    QPainterPath eye;
    eye.addEllipse(QPointF(c.x() - r * 0.5, c.y() - r * 0.08), r * 0.1, r * 0.1);
    return path.united(tail).subtracted(eye);
}

} // namespace

void Motif::draw(QPainter &painter, int kind, const QPointF &centre, qreal radius,
                 const QColor &colour)
{
    QPainterPath path;
    switch (kind) {
    case 0:
        path = star(centre, radius);
        break;
    case 1:
        path = sun(centre, radius);
        break;
    case 2:
        path = heart(centre, radius);
        break;
    case 3:
        path = flower(centre, radius);
        break;
    case 4:
        path = moon(centre, radius);
        break;
    // Any kind outside 0..4 lands here and becomes a fish.
    default:
        path = fish(centre, radius);
        break;
    }
    painter.fillPath(path, colour);
}

QPainterPath Motif::star(const QPointF &centre, qreal radius)
{
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        // Even steps are the points and odd ones the notches. Step 0 is at -90 degrees, which is
        // up because y grows downwards.
        const qreal r = i % 2 == 0 ? radius : radius * 0.45;
        const qreal angle = qDegreesToRadians(i * 36.0 - 90.0);
        const QPointF point(centre.x() + r * qCos(angle), centre.y() + r * qSin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}
