#include "window/pagepicture.h"

#include "window/pictures.h"

#include <QMouseEvent>
#include <QPainter>

PagePicture::PagePicture(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PagePicture::setPicture(int page)
{
    m_page = page;
    m_pixmap = QPixmap();
    update();
}

void PagePicture::paintEvent(QPaintEvent *event)
{
    const qreal ratio = devicePixelRatio();
    if (m_pixmap.isNull() || m_pixmap.devicePixelRatio() != ratio) {
        // At the screen's pixels, so that painting only copies them.
        m_pixmap = QPixmap::fromImage(Pictures::page(m_page, (QSizeF(size()) * ratio).toSize()));
        m_pixmap.setDevicePixelRatio(ratio);
    }
    QPainter painter(this);
    const QRectF exposed = event->rect();
    painter.drawPixmap(exposed, m_pixmap,
                       QRectF(exposed.topLeft() * ratio, exposed.size() * ratio));
}

void PagePicture::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

void PagePicture::mouseReleaseEvent(QMouseEvent *event)
{
    // A click is a press and a release of the left button, both on the picture.
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        emit clicked();
}
