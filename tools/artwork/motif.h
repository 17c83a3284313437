#pragma once

#include <QColor>
#include <QPainterPath>

class QPainter;

// Small flat pictures for the thumbnails; the star also decorates the icon.
class Motif
{
public:
    static constexpr int KindCount = 6;

    // Fills motif kind 0..KindCount-1 in colour, fitting a circle of radius around centre.
    static void draw(QPainter &painter, int kind, const QPointF &centre, qreal radius,
                     const QColor &colour);
    // A five-pointed star, point up.
    static QPainterPath star(const QPointF &centre, qreal radius);
};
