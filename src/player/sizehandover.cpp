#include "player/sizehandover.h"

#include "player/heldpicture.h"
#include "player/playerview.h"

#include <QImage>

namespace
{

// The view may have rendered the page's frame at a new size before the page said it has drawn
// it, and a still movie draws nothing after it: if no rendering has shown the frame this long
// after the page's word, the view is asked for one.
constexpr int NewSizeShownMs = 100;
// How long the view's renderings are looked at for the page's frame at a new size once the page
// has drawn it; the window has its own limit for a page that never draws it.
constexpr qint64 LookForNewSizeMs = 1000;
// The most a picture is held: a page that never draws at the new size leaves the view as it is.
constexpr int HoldPictureMs = 1000;

} // namespace

SizeHandover::SizeHandover(PlayerView *view)
    : QObject(view)
    , m_view(view)
{
    m_newSizeShown.setSingleShot(true);
    m_newSizeShown.setInterval(NewSizeShownMs);
    connect(&m_newSizeShown, &QTimer::timeout, m_view, &QQuickWindow::update);
    m_heldLimit.setSingleShot(true);
    m_heldLimit.setInterval(HoldPictureMs);
    connect(&m_heldLimit, &QTimer::timeout, this, &SizeHandover::release);
}

void SizeHandover::setStage(QSizeF stage, QColor background)
{
    m_stage = stage;
    m_stageBackground = background;
}

bool SizeHandover::holdPicture()
{
    if (m_stage.isEmpty() || !m_stageBackground.isValid())
        return false;
    m_view->heldPicture()->hold(m_view->grabWindow(), m_stage, m_stageBackground);
    m_heldLimit.start();
    watchNextSize();
    return true;
}

void SizeHandover::release()
{
    m_heldLimit.stop();
    m_view->heldPicture()->release();
}

void SizeHandover::pageResized()
{
    if (!m_nextSizeWatched) {
        release();
        emit markSeen();
        return;
    }
    m_sinceNewSize.start();
    m_newSizeShown.start();
    disconnect(m_frameWatch);
    // Each rendering is looked at once it is on screen; queued, so the looking, which renders
    // the scene once more to read it, comes after the frame.
    m_frameWatch = connect(m_view, &QQuickWindow::frameSwapped, this, &SizeHandover::lookForNewSize,
                           Qt::QueuedConnection);
    // Rendered now: the frame at the new size is often in already, and the scene would render
    // it only with the engine's next frame, up to a movie frame's time later.
    m_view->update();
}

void SizeHandover::lookForNewSize()
{
    if (!m_frameWatch)
        return; // a rendering queued before the mark was found
    // The page marks its frames at a new size with a column at their right edge whose colour's
    // two lowest bits of red, green and blue are 1, 2 and 3 (page/handover.js, showMark). The held
    // picture is over it: the page alone is read.
    HeldPicture *held = m_view->heldPicture();
    const bool holding = held->isVisible();
    held->setVisible(false);
    const QImage frame = m_view->grabWindow();
    held->setVisible(holding);
    const QColor colour =
        frame.isNull() ? QColor() : frame.pixelColor(frame.width() - 1, frame.height() / 2);
    const bool marked = colour.isValid() && (colour.red() & 3) == 1 && (colour.green() & 3) == 2 &&
                        (colour.blue() & 3) == 3;
    if (!marked && m_sinceNewSize.elapsed() < LookForNewSizeMs)
        return;
    stopLooking();
    release();
    emit markSeen();
    if (marked)
        emit drawnAtNewSize();
}

void SizeHandover::stopLooking()
{
    m_nextSizeWatched = false;
    m_newSizeShown.stop();
    disconnect(m_frameWatch);
    m_frameWatch = {};
}
