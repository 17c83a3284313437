#include "window/movietile.h"

#include "window/screenfit.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace
{

constexpr int MarkSize = 20;
// From the tile's top right corner to the mark's, inside the thumbnail's rounded corner.
constexpr int MarkInset = 6;

// A green ball with a white rim and tick, like the frame's button; drawn once, then only copied.
// An image, not a pixmap, as it outlives the application object.
QImage markImage(int size, qreal ratio)
{
    QImage image(QSize(size, size) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(qreal(size) / MarkSize, qreal(size) / MarkSize);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 70));
    painter.drawEllipse(QRectF(1, 2, MarkSize - 2, MarkSize - 2));
    painter.setBrush(QColor(0x2e, 0x9e, 0x4f));
    painter.setPen(QPen(Qt::white, 1.6));
    painter.drawEllipse(QRectF(1, 0.8, MarkSize - 2.6, MarkSize - 2.6));
    QPainterPath tick(QPointF(5.3, 9.6));
    tick.lineTo(8.3, 12.6);
    tick.lineTo(13.6, 6.3);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(tick);
    return image;
}

} // namespace

MovieTile::MovieTile(double factor, QWidget *parent)
    : QToolButton(parent)
    , m_markSize(ScreenFit::scaled(MarkSize, factor))
    , m_markInset(ScreenFit::scaled(MarkInset, factor))
{
}

void MovieTile::setOffline(bool offline)
{
    if (offline == m_offline)
        return;
    m_offline = offline;
    update(width() - m_markInset - m_markSize, m_markInset, m_markSize, m_markSize);
}

void MovieTile::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);
    if (!m_offline)
        return;
    static QImage mark;
    if (mark.isNull() || mark.devicePixelRatio() != devicePixelRatio() ||
        mark.deviceIndependentSize() != QSizeF(m_markSize, m_markSize))
        mark = markImage(m_markSize, devicePixelRatio());
    QPainter painter(this);
    painter.drawImage(width() - m_markInset - m_markSize, m_markInset, mark);
}

bool MovieTile::event(QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return QToolButton::event(event);
    setUpdatesEnabled(false);
    const bool handled = QToolButton::event(event);
    setUpdatesEnabled(true); // schedules the repaint
    return handled;
}
