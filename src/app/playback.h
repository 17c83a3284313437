#pragma once

#include "movies/movieentry.h"

#include <QObject>
#include <QPointer>
#include <QString>

class FileDownload;
class MovieDownloads;
class MovieVerdicts;
class Player;

// What a tile click does: play the movie from the cache folder when its file is there,
// otherwise from the movie server while the same file downloads into the cache, so that the
// next click is local. And what leaving a movie does.
class Playback : public QObject
{
    Q_OBJECT
public:
    // executablePath: the program's file, beside which leaving a movie finds no movie file.
    Playback(Player *player, MovieVerdicts *verdicts, MovieDownloads *downloads,
             const QString &executablePath, QObject *parent = nullptr);

    void PlayMovie(const MovieEntry &entry);
    // The player is left with no movie.
    void leaveMovie();

    // The remote address and the cache path of the movie clicked last.
    QString SourceFile() const { return m_sourceFile; }
    QString DestFile() const { return m_destFile; }

signals:
    // The movie could not be fetched: the player refused its address or the download failed.
    void downloadFailed();
    // A movie not in the cache is on its way: bytes received so far, of `total` (-1 while that is
    // not known). The first report comes with the click.
    void arriving(qint64 received, qint64 total);

private:
    void playFromCache();
    void playFromServer();

    Player *m_player;
    MovieVerdicts *m_verdicts;
    MovieDownloads *m_downloads;
    QString m_executablePath;
    MovieEntry m_entry;
    QString m_sourceFile;
    QString m_destFile;
    QPointer<FileDownload> m_feeding;
    int m_clicks = 0;
};
