#pragma once

#include <QFont>
#include <QImage>

class QPainter;

// One page of the strip: a thumbnail under each movie's tile and the movie's title beneath it.
// Stored at 610 x 659 and shown stretched to the page's 576 x 663, so it is drawn in page
// coordinates and scaled on the way.
class PageArtwork
{
public:
    static constexpr int StoredWidth = 610;
    static constexpr int StoredHeight = 659;

    explicit PageArtwork(const QFont &font);

    // Page 1..10.
    QImage render(int page) const;

private:
    void drawBackground(QPainter &painter, int page) const;
    void drawThumbnail(QPainter &painter, const QRectF &rect, int index) const;
    void drawTitle(QPainter &painter, const QRectF &tile, const QString &title) const;

    QFont m_font;
};
