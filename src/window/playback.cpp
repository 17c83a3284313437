#include "window/playback.h"

#include "movies/filedownload.h"
#include "movies/moviecache.h"
#include "player/player.h"

#include <QNetworkAccessManager>

Playback::Playback(Player *player, const QString &serverBase, const QString &executablePath,
                   QObject *parent)
    : QObject(parent)
    , m_player(player)
    , m_serverBase(serverBase)
    , m_executablePath(executablePath)
    , m_network(new QNetworkAccessManager(this))
    , m_stallTimeoutMs(FileDownload::DefaultStallTimeoutMs)
{
}

void Playback::PlayMovie(const MovieEntry &entry)
{
    m_sourceFile = m_serverBase + entry.RemotePath;
    m_destFile = MovieCache::cachePath(m_executablePath, entry.LocalName);

    // Only the movie clicked last is fed to the player; an earlier download goes on, for the cache.
    if (m_feeding)
        disconnect(m_feeding, nullptr, m_player, nullptr);

    m_player->show();
    m_player->setGeometry(m_player->parentWidget()->contentsRect());
    if (MovieCache::isCached(m_destFile)) {
        // It came from the movie server, and what it loads is judged as from there.
        m_player->playFile(m_destFile, QUrl(m_serverBase));
        m_player->update();
        return;
    }

    if (!m_player->playFed(QUrl(m_sourceFile))) {
        emit downloadFailed();
        return;
    }
    m_player->update();
    // One transfer: the player starts on the bytes as they arrive, while they fill the cache
    // file. The window goes on drawing and playing meanwhile.
    auto *download = new FileDownload(m_network, m_sourceFile, m_destFile, this);
    download->setStallTimeout(m_stallTimeoutMs);
    m_feeding = download;
    connect(download, &FileDownload::received, m_player, &Player::feed);
    connect(download, &FileDownload::finished, m_player, &Player::endFeed);
    connect(download, &FileDownload::finished, this,
            [this, download](bool ok) { downloadFinished(download, ok); });
    download->start();
}

void Playback::downloadFinished(FileDownload *download, bool ok)
{
    download->deleteLater();
    if (!ok)
        emit downloadFailed();
}
