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

    m_player->show();
    m_player->setGeometry(m_player->parentWidget()->contentsRect());
    if (MovieCache::isCached(m_destFile)) {
        m_player->playFile(m_destFile);
        m_player->update();
        return;
    }

    if (!m_player->playAddress(QUrl(m_sourceFile))) {
        emit downloadFailed();
        return;
    }
    m_player->update();
    // The player streams the movie by itself; this second fetch fills the cache. The window
    // goes on drawing and playing meanwhile, and the click's work ends when the download does.
    auto *download = new FileDownload(m_network, m_sourceFile, m_destFile, this);
    download->setStallTimeout(m_stallTimeoutMs);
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
