/*
 * Lays the page pictures and the movie tiles on one wide panel and scrolls it sideways; clicks on
 * them leave as signals. Keys and wheel turns both end in the horizontal scroll bar's value, which
 * the bar itself keeps within its range. Keys arrive as the strip's own events, wheel turns
 * through a filter on the whole application.
 */
#include "window/cataloguestrip.h"

#include "movies/movietable.h"
#include "movies/tileplacement.h"
#include "window/movietile.h"
#include "window/pagepicture.h"
#include "window/screenfit.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <array>

namespace
{

constexpr QRect StripGeometry(1, 1, 1005, 682); // in its panel
constexpr int StripWidth = 5750;
constexpr int WheelStep = 10;

// The picture object names, page 1 to page 10 from left to right.
constexpr std::array<const char *, TilePlacement::PageCount> PageNames = {
    "Image9", "Image8", "Image7", "Image6",  "Image5",
    "Image4", "Image3", "Image2", "Image11", "Image10"};

} // namespace

CatalogueStrip::CatalogueStrip(double factor, QWidget *parent)
    : QScrollArea(parent)
    , m_wheelStep(ScreenFit::scaled(WheelStep, factor))
{
    setObjectName(QStringLiteral("ScrollBox1"));
    setGeometry(ScreenFit::scaled(StripGeometry, factor));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QScrollBar *bar = horizontalScrollBar();
    bar->setSingleStep(ScreenFit::scaled(8, factor));
    bar->setTracking(false); // the strip follows the thumb when it is released

    m_panel2 = new QFrame;
    m_panel2->setObjectName(QStringLiteral("Panel2"));
    m_panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_panel2->setLineWidth(1);
    m_panel2->setAutoFillBackground(true);
    // The scroll bar is always shown and takes its height from the strip, so the panel is made
    // that much lower and fits without vertical scrolling.
    m_panel2->resize(ScreenFit::scaled(StripWidth, factor), height() - bar->sizeHint().height());

    for (int page = 1; page <= TilePlacement::PageCount; ++page) {
        auto *picture = new PagePicture(m_panel2);
        picture->setObjectName(QLatin1String(PageNames[page - 1]));
        picture->setGeometry(ScreenFit::scaled(TilePlacement::pageRect(page), factor));
        picture->setPicture(page);
        connect(picture, &PagePicture::clicked, this, &CatalogueStrip::pageClicked);
    }
    // Made after the pictures, as later siblings lie on top: the tiles are seen and clicked over
    // the pages.
    for (const MovieEntry &entry : MovieTable::rows()) {
        auto *tile = new MovieTile(factor, m_panel2);
        tile->setObjectName(entry.Tile);
        m_tiles.insert(entry.Tile, tile);
        tile->setGeometry(ScreenFit::scaled(TilePlacement::tileRect(entry), factor));
        // A click on a tile must not take the focus from the strip, which needs it for keys and
        // the wheel.
        tile->setFocusPolicy(Qt::NoFocus);
        // The row is captured by reference, so the table's rows must outlive the tiles.
        connect(tile, &QToolButton::clicked, this, [this, &entry] { emit tileClicked(entry); });
    }

    setWidget(m_panel2);
    setWidgetResizable(false);
    bar->setPageStep(viewport()->width());
    qApp->installEventFilter(this); // for the wheel anywhere in the window
}

void CatalogueStrip::setOffline(const QString &tile, bool offline)
{
    // A name without a tile gives null here and is passed over.
    if (MovieTile *button = m_tiles.value(tile))
        button->setOffline(offline);
}

void CatalogueStrip::ScrollBox1MouseWheel(int wheelDelta)
{
    // Only the sign of the turn counts: at factor 1, -240 moves the strip 10 pixels to the right,
    // just as -120 does.
    const int step = wheelDelta < 0 ? m_wheelStep : -m_wheelStep;
    QScrollBar *bar = horizontalScrollBar();
    bar->setValue(bar->value() + step);
}

void CatalogueStrip::keyPressEvent(QKeyEvent *event)
{
    // Keys the strip has no use for keep the scroll area's own handling.
    if (!ScrollBox1KeyDown(event->key()))
        QScrollArea::keyPressEvent(event);
}

bool CatalogueStrip::ScrollBox1KeyDown(int key)
{
    QScrollBar *bar = horizontalScrollBar();
    // Taken at each press, so a page is as wide as what the strip shows at that moment.
    const int page = viewport()->width();
    switch (key) {
    case Qt::Key_Left:
        bar->setValue(bar->value() - m_wheelStep);
        return true;
    case Qt::Key_Right:
        bar->setValue(bar->value() + m_wheelStep);
        return true;
    case Qt::Key_PageUp:
        bar->setValue(bar->value() - page);
        return true;
    case Qt::Key_PageDown:
        bar->setValue(bar->value() + page);
        return true;
    case Qt::Key_Home:
        bar->setValue(bar->minimum());
        return true;
    case Qt::Key_End:
        bar->setValue(bar->maximum());
        return true;
    default:
        return false;
    }
}

bool CatalogueStrip::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees the events of all the application's objects, windows as well as widgets; the
    // cast below is valid only after this check.
    if (event->type() != QEvent::Wheel || !watched->isWidgetType())
        return false;
    auto *target = static_cast<QWidget *>(watched);
    // Other windows of the application keep their wheel turns.
    if (target->window() != window())
        return false;
    const auto *wheel = static_cast<QWheelEvent *>(event);
    const QPoint delta = wheel->angleDelta();
    // Begin and end markers of a touchpad gesture carry no movement; sideways-only wheels are
    // left to the scroll bar's own handling.
    if (delta.isNull() && wheel->phase() != Qt::NoScrollPhase)
        return true;
    if (delta.y() == 0 && delta.x() != 0)
        return false;
    // Like keys, the wheel goes to the focused control: the strip scrolls only while it has the
    // focus, wherever the pointer is in the window. Without it, wheel turns over it do nothing.
    if (window()->focusWidget() == this) {
        // The event ends here, so the widget under the pointer does not act on the same turn.
        ScrollBox1MouseWheel(delta.y());
        return true;
    }
    // True swallows a turn over the strip's children; for widgets elsewhere, false lets the turn
    // through to them.
    return isAncestorOf(target);
}
