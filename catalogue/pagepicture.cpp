/*
 * Shows one page from a pixmap scaled ahead of painting, and emits clicked() when a left press
 * ends over the picture.
 */
#include "pagepicture.h"

#include <QMouseEvent>
#include <QPainter>

PagePicture::PagePicture(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PagePicture::setPicture(const QImage &image)
{
    // Scaled to the size at this moment, so the widget must have its final size first.
    m_pixmap =
        QPixmap::fromImage(image.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    update();
}

void PagePicture::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.drawPixmap(event->rect(), m_pixmap, event->rect());
}

void PagePicture::mousePressEvent(QMouseEvent *event)
{
    // Pressing another button meanwhile cancels the click.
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
