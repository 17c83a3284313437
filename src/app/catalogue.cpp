#include "app/catalogue.h"

#include "app/playback.h"
#include "movies/cachefolder.h"
#include "movies/cachewatcher.h"
#include "movies/moviedownloads.h"
#include "movies/movieverdicts.h"
#include "movies/offlinekeeper.h"
#include "player/player.h"
#include "saves/savestore.h"
#include "window/cataloguestrip.h"
#include "window/form21.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QStandardPaths>
#include <QTimer>

namespace
{

// The offline marks show by then even if the movie engine never gets ready.
constexpr int MarksLatestMs = 10000;
// The engine's first frame of a movie takes this long at most to reach the screen without a GPU.
constexpr int FirstFrameShownMs = 1000;

} // namespace

std::unique_ptr<Form21> Catalogue::build(const QString &serverBase, const QString &executablePath,
                                         quint32 seed, ExitLink::Opener opener)
{
    auto window = std::make_unique<Form21>(seed, std::move(opener));
    new Catalogue(window.get(), serverBase, executablePath);
    return window;
}

Catalogue::Catalogue(Form21 *window, const QString &serverBase, const QString &executablePath)
    : QObject(window)
    , m_window(window)
    // The window's child, made after this object: it goes after the parts that use it.
    , m_network(new QNetworkAccessManager(window))
    , m_cacheFolder(new CacheFolder(executablePath, this))
    , m_verdicts(new MovieVerdicts(this))
    , m_downloads(new MovieDownloads(m_network, m_verdicts, serverBase, m_cacheFolder, this))
    , m_playback(new Playback(window->player(), m_verdicts, m_downloads, executablePath, this))
    , m_cacheWatcher(new CacheWatcher(m_cacheFolder, m_verdicts, this))
    , m_offlineKeeper(new OfflineKeeper(m_verdicts, m_downloads, m_cacheFolder, this))
    , m_saves(
          new SaveStore(QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
                            .filePath(QStringLiteral("saves.json")),
                        this))
{
    window->player()->setNetwork(m_network);
    window->player()->setSaveStore(m_saves);
    connect(window->strip(), &CatalogueStrip::tileClicked, m_playback, &Playback::PlayMovie);
    connect(window, &Form21::movieLeft, m_playback, &Playback::leaveMovie);
    connect(m_playback, &Playback::downloadFailed, window, &Form21::showDownloadError);
    connect(m_playback, &Playback::arriving, window, &Form21::showArriving);

    connect(m_cacheWatcher, &CacheWatcher::cachedChanged, window, &Form21::setOffline);
    connect(window, &Form21::firstPainted, this, &Catalogue::startMarks);

    connect(window, &Form21::keepOfflineClicked, this, &Catalogue::keepOffline);
    connect(window, &Form21::keepOfflineCancelled, this, [this] {
        m_offlineKeeper->cancel();
        m_transfers.reset();
    });
    connect(m_offlineKeeper, &OfflineKeeper::progress, window, &Form21::showOfflineProgress);
    connect(m_offlineKeeper, &OfflineKeeper::finished, this, [this](int failed) {
        m_transfers.reset();
        m_window->showOfflineSummary(failed);
    });
    connect(m_offlineKeeper, &OfflineKeeper::folderMissing, this, [this] {
        m_transfers.reset();
        m_window->showCacheFolderMissing(m_cacheFolder->path());
    });
}

void Catalogue::startMarks()
{
    // The offline marks wait until the engine has warmed up, or has shown the movie chosen
    // meanwhile, and then until that movie is on screen: telling them reads every cached movie
    // whole, hundreds of MB in a full cache, and repaints the strip as they come, which would
    // hold up the first movie (docs/performance.md, "The cache and its verdicts"). A click reads
    // its own movie at once.
    const Player *player = m_window->player();
    connect(player, &Player::engineReady, m_cacheWatcher, [this, player] {
        if (!player->isShowing())
            m_cacheWatcher->start();
    });
    connect(
        player, &Player::firstFrame, m_cacheWatcher,
        [this] { QTimer::singleShot(FirstFrameShownMs, m_cacheWatcher, &CacheWatcher::start); },
        Qt::SingleShotConnection);
    QTimer::singleShot(MarksLatestMs, m_cacheWatcher, &CacheWatcher::start);
}

void Catalogue::keepOffline()
{
    if (m_offlineKeeper->isRunning())
        return;
    m_transfers.emplace();
    m_offlineKeeper->start();
}
