#include "player/player.h"

#include "player/devicefonts.h"
#include "player/enginesetup.h"
#include "player/hangwatchdog.h"
#include "player/memorytuning.h"
#include "player/pagecall.h"
#include "player/playerpage.h"
#include "player/playerscheme.h"
#include "player/playerview.h"
#include "player/requestblocker.h"
#include "player/sizehandover.h"
#include "player/streamdevice.h"
#include "player/webaddress.h"
#include "saves/savestore.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QPalette>
#include <QQuickWebEngineProfile>

#include <utility>

namespace
{

constexpr qint64 InlineMovieBytes = 1024 * 1024;

const char *terminationName(QWebEnginePage::RenderProcessTerminationStatus status)
{
    switch (status) {
    case QWebEnginePage::NormalTerminationStatus:
        return "ended";
    case QWebEnginePage::AbnormalTerminationStatus:
        return "failed";
    case QWebEnginePage::CrashedTerminationStatus:
        return "crashed";
    case QWebEnginePage::KilledTerminationStatus:
        return "was killed";
    }
    return "ended";
}

} // namespace

Player::Player(QWidget *parent)
    : QWidget(parent)
{
    // A resting view still draws what its page draws, out of sight; hidden, it draws nothing,
    // but then a movie waits for it to come back. So it is hidden only once no movie has been
    // chosen for a while. Its page is never hidden: the engine then crashed when its renderer
    // ended (docs/performance.md, "A playing movie's cost").
    m_sleep.setSingleShot(true);
    m_sleep.setInterval(SleepAfterMs);
    connect(&m_sleep, &QTimer::timeout, this, [this] { m_container->hide(); });

    setAutoFillBackground(true);
    setPalette(QPalette(Qt::black));
}

Player::~Player()
{
    // The view and its page must go before the profile they use; their renderer ends with them.
    if (m_page)
        disconnect(m_page, nullptr, this, nullptr);
    delete m_page;
    delete m_container; // and the view in it
}

void Player::startEngine()
{
    if (m_engine != EngineState::Off)
        return;
    moveTo(EngineState::Loading);
    {
        const MemoryTuning::ForChildren engineProcesses; // they start with the first profile
        m_profile = EngineSetup::makeProfile(this); // off the record: nothing is written to disk
    }
    m_scheme = new PlayerScheme(m_network, this);
    m_profile->installUrlSchemeHandler(PlayerScheme::name(), m_scheme);
    m_profile->setUrlRequestInterceptor(new RequestBlocker(this));
    m_profile->setHttpCacheType(QQuickWebEngineProfile::MemoryHttpCache);
    m_profile->setPersistentCookiesPolicy(QQuickWebEngineProfile::NoPersistentCookies);

    // The view lies in a window of its own inside the player (playerview.h); its settings are
    // in playerview.qml.
    auto *view = new PlayerView(m_profile, PlayerPage::address());
    m_container = QWidget::createWindowContainer(view, this);
    m_container->setGeometry(rect());
    m_container->setFocusPolicy(Qt::StrongFocus);
    m_container->show(); // with the player, which may be showing already
    setFocusProxy(m_container);
    m_page = new PlayerPage(view->webView(), this);
    m_watchdog = new HangWatchdog(m_page, this);
    if (static bool told = false; !std::exchange(told, true)) {
        if (const QStringList missing = DeviceFonts::missingFamilies(); !missing.isEmpty())
            qWarning().noquote() << "Fonts missing for movies' text, drawn in another font:"
                                 << missing.join(QLatin1String(", "));
    }
    connect(m_page, &PlayerPage::linkRequested, this, &Player::openLink);
    connect(m_page, &PlayerPage::ready, this, &Player::pageReady);
    connect(m_page, &PlayerPage::prepared, this, [this] {
        MemoryTuning::trim(); // what the last movie used
        emit prepared();
    });
    connect(m_page, &PlayerPage::started, this, [this](int movie) {
        if (isPlaying(movie))
            m_watchdog->movieStarted();
    });
    connect(m_page, &PlayerPage::firstFrame, this, &Player::pageFirstFrame);
    connect(m_page, &PlayerPage::movieFailed, this, [this](int movie, const QString &reason) {
        if (isPlaying(movie))
            emit movieFailed(reason);
    });
    connect(m_page, &PlayerPage::loadFinished, this, [this](bool ok) {
        if (!ok || (m_engine != EngineState::Loading && m_engine != EngineState::Down))
            return;
        moveTo(EngineState::WarmingUp);
        runPending();
    });
    connect(m_page, &PlayerPage::renderProcessTerminated, this, &Player::rendererEnded);
    connect(m_page, &PlayerPage::saved, this,
            [this](int movie, const QString &key, const QByteArray &value) {
                keepSave(movie, key, &value);
            });
    connect(m_page, &PlayerPage::saveRemoved, this,
            [this](int movie, const QString &key) { keepSave(movie, key, nullptr); });

    // A movie may open a browser page only in answer to the user: the view tells of clicks and
    // keys.
    connect(view, &PlayerView::userAction, this, [this] { m_sinceUserAction.start(); });
    m_handover = new SizeHandover(view);
    connect(m_handover, &SizeHandover::drawnAtNewSize, this, &Player::drawnAtNewSize);
    // Not a call of run(): it is no movie's, and nothing is made again of it after a restart.
    connect(m_handover, &SizeHandover::markSeen, this,
            [this] { m_page->runJavaScript(PageCall::sizeShown().script()); });
    connect(m_page, &PlayerPage::resized, m_handover, &SizeHandover::pageResized);
    m_page->load();
}

void Player::warmUp()
{
    if (m_engine != EngineState::Off)
        return;
    queueWarmUp();
    startEngine();
    if (!isVisible())
        lieUnder();
}

void Player::queueWarmUp()
{
    QFile file(QStringLiteral(":/page/warmup.swf"));
    file.open(QIODevice::ReadOnly);
    m_warmUpMovie = ++m_movies;
    m_warmUp = PageCall::warmUp(m_warmUpMovie, file.readAll());
}

void Player::wake()
{
    const bool wasShowing = isShowing();
    if (m_resting) {
        m_resting = false;
        m_sleep.stop();
        m_container->show(); // if asleep
        setUpdatesEnabled(true);
        raise();
        placeView();
    }
    show();
    if (isShowing() != wasShowing)
        emit showingChanged(isShowing());
}

void Player::rest()
{
    const bool wasShowing = isShowing();
    if (m_engine != EngineState::Off)
        lieUnder();
    else
        hide();
    if (isShowing() != wasShowing)
        emit showingChanged(isShowing());
}

void Player::lieUnder()
{
    // A hidden page draws nothing, and showing it again costs a movie more than its first
    // frame; so once the engine runs, the player "hides" under its siblings, still shown.
    if (QWidget *focus = QApplication::focusWidget(); focus && isAncestorOf(focus))
        focus->clearFocus(); // keys go to what lies on top
    m_resting = true;
    lower();
    placeView();
    // The player's own widget lies under the strip meanwhile: nothing of it is seen.
    setUpdatesEnabled(false);
    QWidget::setVisible(true);
    if (m_engine == EngineState::Ready)
        m_sleep.start();
}

void Player::playFile(const QString &path, const QUrl &address)
{
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isFile()) {
        stop();
        return;
    }
    startEngine();
    m_movie = ++m_movies;
    m_scheme->setMovie(m_movie, address, file.absolutePath());
    m_source = QUrl::fromLocalFile(file.absoluteFilePath());
    const MovieSaves saves = savesOfNewMovie(address);
    // A small movie's bytes go along with the call, as text. A big one's text would cost far
    // more than the page's own read of the file through the scheme, which costs a small movie
    // more than its text (docs/performance.md, "The player and its engine").
    QFile movie(file.absoluteFilePath());
    if (file.size() > InlineMovieBytes || !movie.open(QIODevice::ReadOnly)) {
        run(PageCall::loadFile(m_movie, m_source, saves));
        return;
    }
    run(PageCall::loadBytes(m_movie, movie.readAll(), m_source, saves));
}

bool Player::playFed(const QUrl &address)
{
    if (!isWebAddress(address) || !address.isValid() || address.host().isEmpty())
        return false;
    startEngine();
    m_movie = ++m_movies;
    m_scheme->setMovie(m_movie, address, QString());
    m_feed = new StreamDevice;
    m_scheme->expect(address, m_feed);
    m_source = address;
    run(PageCall::load(m_movie, address, savesOfNewMovie(address)));
    return true;
}

MovieSaves Player::savesOfNewMovie(const QUrl &address)
{
    m_saveAddresses.insert(m_movie, address);
    while (m_saveAddresses.size() > 2)
        m_saveAddresses.erase(m_saveAddresses.begin());
    if (!m_saveStore)
        return {address, {}, 0};
    // The saves as they are now: a movie left before was dropped, and its saves told, when the
    // player stopped, which a click on the next one comes well after.
    return m_saveStore->savesFor(address);
}

void Player::keepSave(int movie, const QString &key, const QByteArray *value)
{
    const auto address = m_saveAddresses.constFind(movie);
    if (address == m_saveAddresses.cend() || !m_saveStore) {
        qWarning().noquote() << "Refused a save of movie" << movie << "(none kept for it):" << key;
        return;
    }
    if (value)
        m_saveStore->put(*address, key, *value);
    else
        m_saveStore->remove(*address, key);
}

void Player::feed(const QByteArray &bytes)
{
    if (m_feed)
        m_feed->append(bytes);
}

void Player::endFeed()
{
    if (m_feed)
        m_feed->finish();
    m_feed = nullptr;
}

void Player::stop()
{
    m_source.clear();
    m_movie = 0;
    m_feed = nullptr;
    if (m_engine == EngineState::Off)
        return; // there is no movie to drop
    m_scheme->setMovie(0, QUrl(), QString());
    // With no movie playing, the next movie's instance is built ahead.
    run(PageCall::stopAndPrepare());
}

void Player::openLink(const QUrl &url)
{
    if (!isWebAddress(url)) {
        qWarning().noquote() << "Refused to open" << url.toString()
                             << "for a movie: not a web page";
        return;
    }
    if (!m_sinceUserAction.isValid() || m_sinceUserAction.elapsed() > UserActionMs) {
        qWarning().noquote() << "Refused to open" << url.toString()
                             << "for a movie: no click or key press in the player just before";
        return;
    }
    QDesktopServices::openUrl(url);
}

void Player::moveTo(EngineState next)
{
    Q_ASSERT_X(mayMove(m_engine, next), "Player::moveTo", "a move the engine never makes");
    m_engine = next;
}

void Player::run(const PageCall &call)
{
    // Whatever the call, what the player knew and held of the last movie is past.
    if (m_handover) {
        m_handover->release();
        m_handover->setStage(QSizeF(), QColor());
    }
    m_lastCall = m_pending = call;
    if (m_engine == EngineState::Down)
        restartEngine();
    else if (!m_watchdog->admit())
        return; // the call is made in the new renderer
    runPending();
}

void Player::runPending()
{
    if (m_engine != EngineState::WarmingUp && m_engine != EngineState::Ready)
        return; // the page is not there yet
    // A movie asked for before the page was there goes first; the warm-up then has nothing to do.
    const PageCall call = std::exchange(m_pending, {}).then(std::exchange(m_warmUp, {}));
    if (!call.isEmpty())
        m_watchdog->run(call);
}

void Player::rendererEnded(QWebEnginePage::RenderProcessTerminationStatus status, int exitCode)
{
    const bool endedStuck = m_watchdog->rendererEnded();
    if (endedStuck) {
        // The call that found it stuck never ran: it is made again in the new renderer.
        m_pending = m_lastCall;
        restartEngine();
        return;
    }
    qWarning().noquote() << "The movie engine's renderer" << terminationName(status)
                         << "with exit code" << exitCode;
    m_pending = {};
    emit engineLost();
    if (m_sinceRestart.isValid() && m_sinceRestart.elapsed() < RestartPauseMs) {
        qWarning().noquote() << "It ended again right after a restart: the next movie starts it";
        moveTo(EngineState::Down);
        return;
    }
    restartEngine();
}

void Player::restartEngine()
{
    moveTo(EngineState::Loading);
    m_sinceRestart.start();
    queueWarmUp();
    // A sleeping page draws nothing, and its warm-up would wait for a frame.
    m_sleep.stop();
    m_container->show();
    m_page->load();
}

void Player::watchNextSize()
{
    if (m_handover)
        m_handover->watchNextSize();
}

bool Player::holdPicture()
{
    return m_handover && isShowing() && m_handover->holdPicture();
}

void Player::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeView();
}

void Player::placeView()
{
    if (!m_container)
        return;
    // The view is a window of its own, over everything drawn in the catalogue's window; resting,
    // it keeps its size and goes on drawing, only outside the window, to the left.
    const int left = m_resting ? -mapTo(window(), QPoint()).x() - width() : 0;
    m_container->setGeometry(QRect(QPoint(left, 0), size()));
}

bool Player::isPlaying(int movie) const
{
    // What a left movie still says, such as a first frame after the next movie was chosen, is
    // not the playing one's.
    return movie != 0 && movie == m_movie;
}

void Player::pageReady(int movie)
{
    if (movie != m_warmUpMovie || m_engine != EngineState::WarmingUp)
        return;
    moveTo(EngineState::Ready);
    if (m_resting)
        m_sleep.start();
    emit engineReady();
}

void Player::pageFirstFrame(int movie, const QSizeF &stage, const QColor &background)
{
    if (!isPlaying(movie))
        return;
    m_handover->setStage(stage, background);
    emit firstFrame();
}
