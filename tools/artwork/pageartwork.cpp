/*
 * Draws one page of the movie strip: sky, page number, then a thumbnail and title for each table
 * row on that page. The painter's scale is set once, so everything after it uses page units
 * whatever the picture's size. Tile positions come from the same TilePlacement and MovieTable that
 * define the strip, shifted so that the page's corner is the origin. A row's index in the whole
 * table picks its colour and motif.
 */
#include "pageartwork.h"

#include "motif.h"
#include "moviecolour.h"
#include "movies/movietable.h"
#include "movies/tileplacement.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace
{

// The cache file's name without its folder and extension.
QString titleOf(const MovieEntry &entry)
{
    // Takes what follows the last backslash. The chop removes four characters whatever they are,
    // so names need a three-letter extension.
    QString name = entry.LocalName.section(QLatin1Char('\\'), -1);
    name.chop(4); // ".swf"
    return name;
}

} // namespace

PageArtwork::PageArtwork(const QFont &font)
    : m_font(font)
{
}

QImage PageArtwork::render(int page, const QSize &size) const
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The two factors differ for the stored size: 610 / 576 is about 1.06 and 659 / 663 about
    // 0.99. Showing the picture at the page's size undoes the distortion.
    painter.scale(qreal(size.width()) / TilePlacement::PageWidth,
                  qreal(size.height()) / TilePlacement::PageHeight);

    drawBackground(painter, page);
    const QPoint origin = TilePlacement::pageRect(page).topLeft();
    const QList<MovieEntry> &rows = MovieTable::rows();
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].Page != page)
            continue;
        const QRectF tile = TilePlacement::tileRect(rows[i]).translated(-origin);
        // The index passed on counts all rows, not those of this page. MovieColour::of must get
        // the same row number elsewhere for the colours to agree.
        drawThumbnail(painter, tile, i);
        drawTitle(painter, tile, titleOf(rows[i]));
    }
    return image;
}

void PageArtwork::drawBackground(QPainter &painter, int page) const
{
    const QRectF area(0, 0, TilePlacement::PageWidth, TilePlacement::PageHeight);
    QLinearGradient sky(0, 0, 0, area.height());
    sky.setColorAt(0, QColor(0xe8, 0xf5, 0xff));
    sky.setColorAt(1, QColor(0xff, 0xf6, 0xe0));
    painter.fillRect(area, sky);

    // The page number sits in a small badge in the right margin.
    const QRectF badge(area.right() - 28, area.center().y() - 11, 22, 22);
    // On a page 576 wide the badge spans x 548..570, leaving 6 units to the edge.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xd6, 0xe6, 0xf2));
    painter.drawEllipse(badge);
    // A copy, because the title uses the same font at another size. Pixel sizes are page units
    // here, as the painter scales them.
    QFont font = m_font;
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(QColor(0x6a, 0x80, 0x94));
    painter.drawText(badge, Qt::AlignCenter, QString::number(page));
}

void PageArtwork::drawThumbnail(QPainter &painter, const QRectF &rect, int index) const
{
    const QColor colour = MovieColour::of(index);
    constexpr qreal Radius = 12;

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 40));
    // Drawn before the card, which covers all but the part showing at the right and below.
    painter.drawRoundedRect(rect.translated(1.5, 2.5), Radius, Radius);

    QPainterPath card;
    card.addRoundedRect(rect, Radius, Radius);
    painter.fillPath(card, colour);

    // A rolling hill along the bottom, kept clear of the middle so the plain colour shows there.
    QPainterPath hill(QPointF(rect.left(), rect.top() + rect.height() * 0.8));
    hill.cubicTo(rect.left() + rect.width() * 0.3, rect.top() + rect.height() * 0.66,
                 rect.left() + rect.width() * 0.6, rect.top() + rect.height() * 0.9, rect.right(),
                 rect.top() + rect.height() * 0.72);
    hill.lineTo(rect.bottomRight());
    hill.lineTo(rect.bottomLeft());
    hill.closeSubpath();
    // The hill's lower corners are square; the intersection trims them to the card's rounded ones.
    painter.fillPath(hill.intersected(card), colour.darker(125));

    const QPointF motifCentre(rect.left() + rect.width() * 0.24, rect.top() + rect.height() * 0.33);
    // The motifs repeat every six rows, so row 14 gets kind 2.
    Motif::draw(painter, index % Motif::KindCount, motifCentre, rect.height() * 0.2,
                QColor(255, 255, 255, 225));

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255, 170), 2));
    painter.drawRoundedRect(rect.adjusted(1, 1, -1, -1), Radius - 1, Radius - 1);
}

void PageArtwork::drawTitle(QPainter &painter, const QRectF &tile, const QString &title) const
{
    // Room beneath the tile, and sideways up to halfway to the next column.
    const QRectF box(tile.center().x() - 95, tile.bottom() + 1, 190, 21);
    QFont font = m_font;
    font.setPixelSize(15);
    painter.setFont(font);
    painter.setPen(QColor(0x33, 0x3d, 0x55));
    // The metrics are those of the painter's current font, so the font must be set first. A title
    // wider than 190 units ends in an ellipsis.
    const QString text = painter.fontMetrics().elidedText(title, Qt::ElideRight, int(box.width()));
    painter.drawText(box, Qt::AlignHCenter | Qt::AlignVCenter, text);
}
