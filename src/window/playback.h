#pragma once

#include "movies/movieentry.h"

#include <QObject>
#include <QPointer>
#include <QString>

class CacheFolder;
class FileDownload;
class MovieVerdicts;
class Player;
class QNetworkAccessManager;

// What a tile click does: play the movie from the cache folder when its file is there,
// otherwise from the movie server while the same file downloads into the cache, so that the
// next click is local.
class Playback : public QObject
{
    Q_OBJECT
public:
    Playback(Player *player, MovieVerdicts *verdicts, const QString &serverBase,
             CacheFolder *folder, QObject *parent = nullptr);

    void PlayMovie(const MovieEntry &entry);

    // The remote address and the cache path of the movie clicked last.
    QString SourceFile() const { return m_sourceFile; }
    QString DestFile() const { return m_destFile; }

    // For tests, which cannot wait for the usual stall time-out.
    void setStallTimeout(int milliseconds) { m_stallTimeoutMs = milliseconds; }

signals:
    // The movie could not be fetched: the player refused its address or the download failed.
    void downloadFailed();
    // A movie not in the cache is on its way: bytes received so far, of `total` (-1 while that is
    // not known). The first report comes with the click.
    void arriving(qint64 received, qint64 total);

private:
    void playFromCache();
    void playFromServer();
    void downloadFinished(FileDownload *download, bool ok);

    Player *m_player;
    MovieVerdicts *m_verdicts;
    QString m_serverBase;
    CacheFolder *m_folder;
    QString m_sourceFile;
    QString m_destFile;
    QNetworkAccessManager *m_network;
    QPointer<FileDownload> m_feeding;
    int m_stallTimeoutMs;
    int m_clicks = 0;
};
