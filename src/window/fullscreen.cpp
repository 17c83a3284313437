#include "window/fullscreen.h"

#include "player/player.h"

#include <QEvent>
#include <QFrame>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace
{

// A page stuck in a movie's script never says it has drawn.
constexpr int RedrawWaitMs = 500;

} // namespace

FullScreen::FullScreen(QWidget *window, QFrame *panel, Player *player, QWidget *above)
    : QObject(window)
    , m_window(window)
    , m_panel(panel)
    , m_player(player)
    , m_above(above)
{
    m_redrawWait.setSingleShot(true);
    m_redrawWait.setInterval(RedrawWaitMs);
    connect(&m_redrawWait, &QTimer::timeout, this, &FullScreen::showResized);
    connect(m_player, &Player::drawnAtNewSize, this, &FullScreen::showResized);
    connect(m_player, &Player::showingChanged, this, [this](bool showing) {
        if (!showing)
            set(false);
    });
}

void FullScreen::set(bool on)
{
    if (on == m_window->isFullScreen() || (on && !m_player->isShowing()))
        return;
    const QRect screenArea = m_window->screen()->geometry();
    if (on) {
        // Composed before the page has drawn at the screen's size, the window would show the
        // movie's last picture in a corner of the screen, the rest empty. So the player holds
        // that picture laid out at the screen's size, and the window shows it once the window
        // system has the window over the screen: composed sooner, it would be composed again,
        // and without a GPU each composition holds the engine up too. With no picture to hold,
        // the screen keeps what it showed until the page has drawn at the screen's size.
        m_window->setUpdatesEnabled(false);
        m_redrawWait.start();
        if (m_player->holdPicture()) {
            m_placeAwaited = screenArea;
            // The window system's word on the window's place comes to its window, not to the
            // widget, which takes a new geometry at once.
            m_window->windowHandle()->installEventFilter(this);
        } else {
            m_player->watchNextSize();
        }
        m_windowBefore = m_window->geometry();
        m_maskBefore = m_window->mask();
        m_panelBefore = m_panel->geometry();
        m_window->clearMask();
        m_window->setMinimumSize(0, 0);
        m_window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        // Placed by hand too, where no window manager takes the state up; before the state, as
        // placing a window takes it out of full screen.
        m_window->setGeometry(screenArea);
        m_window->setWindowState(m_window->windowState() | Qt::WindowFullScreen);
    } else {
        // Back at once. Until the page draws at the window's size the view shows the top-left
        // part of its full-screen frame: docs/performance.md ("Full screen") says why no picture
        // is held here.
        showResized();
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowFullScreen);
        m_window->setFixedSize(m_windowBefore.size());
        m_window->move(m_windowBefore.topLeft());
        m_window->setMask(m_maskBefore);
    }
    // The player's panel covers the window, frame and buttons, with no edge of its own.
    m_panel->setFrameShape(on ? QFrame::NoFrame : QFrame::Panel);
    m_panel->setGeometry(on ? QRect(QPoint(), screenArea.size()) : m_panelBefore);
    if (on)
        m_panel->raise();
    else
        m_panel->stackUnder(m_above);
    m_player->setGeometry(m_panel->contentsRect());
}

void FullScreen::showResized()
{
    if (!m_placeAwaited.isNull())
        m_window->windowHandle()->removeEventFilter(this);
    m_placeAwaited = QRect();
    m_redrawWait.stop();
    m_window->setUpdatesEnabled(true);
}

bool FullScreen::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::Resize || type == QEvent::Move) && !m_placeAwaited.isNull() &&
        watched == m_window->windowHandle() &&
        m_window->windowHandle()->geometry() == m_placeAwaited)
        showResized();
    return false;
}
