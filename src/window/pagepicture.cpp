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
    if (m_pixmap.isNull()) {
        m_pixmap = QPixmap::fromImage(Pictures::page(m_page, size()));
    }
    QPainter painter(this);
    painter.drawPixmap(event->rect(), m_pixmap, event->rect());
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
