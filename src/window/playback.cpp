#include "window/playback.h"

#include "movies/cachefolder.h"
#include "movies/filedownload.h"
#include "movies/movieverdicts.h"
#include "player/player.h"

#include <QNetworkAccessManager>

Playback::Playback(Player *player, MovieVerdicts *verdicts, const QString &serverBase,
                   CacheFolder *folder, QObject *parent)
    : QObject(parent)
    , m_player(player)
    , m_verdicts(verdicts)
    , m_serverBase(serverBase)
    , m_folder(folder)
    , m_network(new QNetworkAccessManager(this))
    , m_stallTimeoutMs(FileDownload::DefaultStallTimeoutMs)
{
}

void Playback::PlayMovie(const MovieEntry &entry)
{
    m_sourceFile = m_serverBase + entry.RemotePath;
    m_destFile = m_folder->filePath(entry);

    // Only the movie clicked last is fed to the player; an earlier download goes on, for the cache.
    if (m_feeding) {
        disconnect(m_feeding, nullptr, m_player, nullptr);
        disconnect(m_feeding, &FileDownload::progress, this, &Playback::arriving);
    }

    m_player->wake();
    m_player->setGeometry(m_player->parentWidget()->contentsRect());
    // Known at once for a file seen before; a new one is read first, off this thread.
    const int click = ++m_clicks;
    m_verdicts->ask(
        m_destFile, this,
        [this, click](bool cached) {
            if (click != m_clicks || !m_player->isShowing())
                return; // another click came, or the movie was left meanwhile
            cached ? playFromCache() : playFromServer();
        },
        true);
}

void Playback::playFromCache()
{
    // It came from the movie server: what it loads is judged as from there, and its saves are
    // those of its address there.
    m_player->playFile(m_destFile, QUrl(m_sourceFile));
    m_player->update();
}

void Playback::playFromServer()
{
    if (!m_player->playFed(QUrl(m_sourceFile))) {
        emit downloadFailed();
        return;
    }
    m_player->update();
    emit arriving(0, -1);
    // One transfer: the player starts on the bytes as they arrive, while they fill the cache
    // file. The window goes on drawing and playing meanwhile. Without a folder to keep it in, the
    // download fails at once.
    m_folder->make();
    auto *download = new FileDownload(m_network, m_sourceFile, m_destFile, this);
    download->setStallTimeout(m_stallTimeoutMs);
    m_feeding = download;
    connect(download, &FileDownload::received, m_player, &Player::feed);
    connect(download, &FileDownload::finished, m_player, &Player::endFeed);
    connect(download, &FileDownload::progress, this, &Playback::arriving);
    connect(download, &FileDownload::finished, this,
            [this, download](bool ok) { downloadFinished(download, ok); });
    download->start();
}

void Playback::downloadFinished(FileDownload *download, bool ok)
{
    download->deleteLater();
    if (ok)
        m_verdicts->vouch(download->destFile());
    else
        emit downloadFailed();
}
