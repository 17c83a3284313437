#include "app/playback.h"

#include "movies/filedownload.h"
#include "movies/moviedownloads.h"
#include "movies/movieverdicts.h"
#include "player/player.h"

namespace
{

// Appended to the executable's path, this names a file the program never writes: played, it
// leaves the player with no movie.
constexpr QLatin1String NoMovieFile("A123.swf");

} // namespace

Playback::Playback(Player *player, MovieVerdicts *verdicts, MovieDownloads *downloads,
                   const QString &executablePath, QObject *parent)
    : QObject(parent)
    , m_player(player)
    , m_verdicts(verdicts)
    , m_downloads(downloads)
    , m_executablePath(executablePath)
{
}

void Playback::PlayMovie(const MovieEntry &entry)
{
    m_entry = entry;
    m_sourceFile = m_downloads->source(entry);
    m_destFile = m_downloads->destination(entry);

    // Only the movie clicked last is fed to the player; an earlier download goes on, for the cache.
    if (m_feeding) {
        disconnect(m_feeding, nullptr, m_player, nullptr);
        disconnect(m_feeding, &FileDownload::progress, this, &Playback::arriving);
    }

    m_player->wake();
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

void Playback::leaveMovie()
{
    m_player->playFile(m_executablePath + NoMovieFile);
}

void Playback::playFromCache()
{
    // It came from the movie server: what it loads is judged as from there, and its saves are
    // those of its address there.
    m_player->playFile(m_destFile, QUrl(m_sourceFile));
}

void Playback::playFromServer()
{
    if (!m_player->playFed(QUrl(m_sourceFile))) {
        emit downloadFailed();
        return;
    }
    emit arriving(0, -1);
    // One transfer: the player starts on the bytes as they arrive, while they fill the cache
    // file. The window goes on drawing and playing meanwhile.
    FileDownload *download = m_downloads->make(m_entry, this);
    m_feeding = download;
    connect(download, &FileDownload::received, m_player, &Player::feed);
    connect(download, &FileDownload::finished, m_player, &Player::endFeed);
    connect(download, &FileDownload::progress, this, &Playback::arriving);
    connect(download, &FileDownload::finished, this, [this](bool ok) {
        if (!ok)
            emit downloadFailed();
    });
    download->start();
}
