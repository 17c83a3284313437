#include "player/heldpicture.h"

#include <QPainter>

namespace
{

double fit(const QSizeF &stage, const QSizeF &box)
{
    return qMin(box.width() / stage.width(), box.height() / stage.height());
}

} // namespace

HeldPicture::HeldPicture(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents); // clicks go on to the movie
    hide();
}

void HeldPicture::hold(const QImage &picture, const QSizeF &stage, const QColor &background)
{
    m_picture = picture;
    m_pictureSize = size(); // in the widget's units: on a scaled screen it has more pixels
    m_stage = stage;
    m_background = background;
    update();
}

void HeldPicture::release()
{
    hide();
    m_picture = QImage();
}

void HeldPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    if (m_picture.isNull() || m_stage.isEmpty())
        return;
    // The stage sits at the centre of the picture as of the centre of the widget; only its
    // scale changes with the size.
    const double scale = fit(m_stage, size()) / fit(m_stage, m_pictureSize);
    QRectF place(QPointF(), QSizeF(m_pictureSize) * scale);
    place.moveCenter(QRectF(rect()).center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(place, m_picture);
}
