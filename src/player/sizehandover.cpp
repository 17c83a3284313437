#include "player/sizehandover.h"

#include "player/heldpicture.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QWebEngineView>

#include <array>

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

SizeHandover::SizeHandover(QWidget *player, QWebEngineView *view)
    : QObject(player)
    , m_player(player)
    , m_view(view)
    , m_held(new HeldPicture(player))
{
    m_newSizeShown.setSingleShot(true);
    m_newSizeShown.setInterval(NewSizeShownMs);
    connect(&m_newSizeShown, &QTimer::timeout, this, [this] {
        if (m_scene)
            m_scene->update();
    });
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
    auto *scene = m_view->findChild<QQuickWidget *>();
    if (!scene || m_stage.isEmpty() || !m_stageBackground.isValid())
        return false;
    m_held->setGeometry(m_player->rect());
    m_held->hold(scene->grabFramebuffer(), m_stage, m_stageBackground);
    m_held->raise();
    m_held->show();
    // Without a GPU each composition of the window is the engine's drawing time too: none for
    // the view's frames under the picture.
    m_view->setUpdatesEnabled(false);
    m_heldLimit.start();
    watchNextSize();
    return true;
}

void SizeHandover::release()
{
    m_heldLimit.stop();
    if (m_held->isHidden())
        return; // nothing held: every movie's call comes here
    m_held->release();
    m_view->setUpdatesEnabled(true);
}

void SizeHandover::fit()
{
    m_held->setGeometry(m_player->rect());
}

void SizeHandover::pageResized()
{
    // The web view draws the page in a Qt Quick scene of its own.
    auto *scene = m_nextSizeWatched ? m_view->findChild<QQuickWidget *>() : nullptr;
    if (!scene) {
        release();
        emit markSeen();
        return;
    }
    m_sinceNewSize.start();
    m_newSizeShown.start();
    // Watched afresh each time, on the scene the view has now.
    disconnect(m_sceneWatch);
    m_scene = scene->quickWindow();
    m_sceneWatch =
        connect(m_scene, &QQuickWindow::afterRendering, this, &SizeHandover::lookForNewSize);
    // Rendered now: the frame at the new size is often in already, and the scene would render
    // it only with the engine's next frame, up to a movie frame's time later.
    m_scene->update();
}

void SizeHandover::lookForNewSize()
{
    // Called by the scene's own signal: the scene exists.
    QQuickWindow *scene = m_scene;
    // The page marks its frames at a new size with a column at their right edge whose colour's
    // two lowest bits of red, green and blue are 1, 2 and 3 (player.js, showMark).
    const QSize size = scene->size() * scene->devicePixelRatio();
    std::array<uchar, 4> rgba{};
    scene->beginExternalCommands(); // the scene's drawing so far is done, into its framebuffer
    if (QOpenGLContext *gl = QOpenGLContext::currentContext()) {
        QOpenGLFunctions *f = gl->functions();
        if (f->glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
            f->glReadPixels(size.width() - 1, size.height() / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                            rgba.data());
    }
    scene->endExternalCommands();
    const bool marked = (rgba[0] & 3) == 1 && (rgba[1] & 3) == 2 && (rgba[2] & 3) == 3;
    if (!marked && m_sinceNewSize.elapsed() < LookForNewSizeMs)
        return;
    m_nextSizeWatched = false;
    m_newSizeShown.stop();
    disconnect(m_sceneWatch);
    release();
    emit markSeen();
    if (marked)
        emit drawnAtNewSize();
}
