#include "player/heldpicture.h"

#include <QPainter>

namespace
{

double fit(const QSizeF &stage, const QSizeF &box)
{
    return qMin(box.width() / stage.width(), box.height() / stage.height());
}

} // namespace

HeldPicture::HeldPicture(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setOpaquePainting(true);
    setZ(1); // over the web view; clicks go on to the movie, as the item takes none
    setVisible(false);
    connect(parent, &QQuickItem::widthChanged, this, [this, parent] { setWidth(parent->width()); });
    connect(parent, &QQuickItem::heightChanged, this,
            [this, parent] { setHeight(parent->height()); });
    setSize(parent->size());
}

void HeldPicture::hold(const QImage &picture, const QSizeF &stage, const QColor &background)
{
    m_picture = picture;
    m_pictureSize = size(); // in the item's units: on a scaled screen it has more pixels
    m_stage = stage;
    m_background = background;
    setVisible(true);
    update();
}

void HeldPicture::release()
{
    setVisible(false);
    m_picture = QImage();
}

void HeldPicture::paint(QPainter *painter)
{
    painter->fillRect(boundingRect(), m_background);
    if (m_picture.isNull() || m_stage.isEmpty())
        return;
    // The stage sits at the centre of the picture as of the centre of the item; only its scale
    // changes with the size.
    const double scale = fit(m_stage, size()) / fit(m_stage, m_pictureSize);
    QRectF place(QPointF(), m_pictureSize * scale);
    place.moveCenter(boundingRect().center());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(place, m_picture);
}
