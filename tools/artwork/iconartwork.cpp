/*
 * Draws the application icon at the requested size, with shapes laid out on a fixed grid that the
 * painter scales down or up. Pen widths scale too: the 6 unit border is 6 pixels at size 256 but
 * 0.375 at 16.
 */
#include "iconartwork.h"

#include "motif.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

QImage IconArtwork::render(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 256 x 256 grid.
    painter.scale(size / 256.0, size / 256.0);

    const QRectF square(12, 12, 232, 232);
    QLinearGradient green(0, square.top(), 0, square.bottom());
    green.setColorAt(0, QColor(0x74, 0xd6, 0x5c));
    green.setColorAt(1, QColor(0x27, 0x92, 0x46));
    painter.setPen(QPen(QColor(0x1d, 0x6e, 0x35), 6));
    painter.setBrush(green);
    // The inset of 3, half the pen's width, puts the border's outer edge on the square itself.
    painter.drawRoundedRect(square.adjusted(3, 3, -3, -3), 48, 48);

    QPainterPath play(QPointF(88, 66));
    play.lineTo(196, 134);
    play.lineTo(88, 202);
    play.closeSubpath();
    // The wide pen in the fill's colour grows the triangle by 8 units all round and rounds its
    // corners.
    painter.setPen(QPen(Qt::white, 16, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::white);
    painter.drawPath(play);

    painter.setPen(QPen(QColor(0xc2, 0x7c, 0x0e), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(QColor(0xff, 0xd2, 0x3c));
    painter.drawPath(Motif::star(QPointF(196, 62), 40));
    return image;
}
