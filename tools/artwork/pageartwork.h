#pragma once

#include <QFont>
#include <QImage>

class QPainter;

// One page of the strip: a thumbnail under each movie's tile and the movie's title beneath it.
// Stored at 610 x 659 and shown stretched to the page's 576 x 663, and at twice the page's size
// for high-density screens; so it is drawn in page coordinates and scaled on the way.
class PageArtwork
{
public:
    static constexpr QSize StoredSize{610, 659};
    static constexpr QSize DoubleSize{2 * 576, 2 * 663};

    explicit PageArtwork(const QFont &font);

    // Page 1..10, drawn into a picture of `size` pixels.
    QImage render(int page, const QSize &size) const;

private:
    void drawBackground(QPainter &painter, int page) const;
    void drawThumbnail(QPainter &painter, const QRectF &rect, int index) const;
    void drawTitle(QPainter &painter, const QRectF &tile, const QString &title) const;

    QFont m_font;
};
