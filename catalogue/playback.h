#pragma once

#include "movieentry.h"

#include <QObject>
#include <QString>

class FileDownload;
class Player;
class QNetworkAccessManager;

// What a tile click does: play the movie from the cache folder when its file is there,
// otherwise from the movie server while the same file downloads into the cache, so that the
// next click is local.
class Playback : public QObject
{
    Q_OBJECT
public:
    static QString downloadErrorText() { return QString::fromUtf8("下载出错，请确保网络正常"); }

    Playback(Player *player, const QString &serverBase, const QString &executablePath,
             QWidget *window);

    void PlayMovie(const MovieEntry &entry);

    // The remote address and the cache path of the movie clicked last.
    QString SourceFile() const { return m_sourceFile; }
    QString DestFile() const { return m_destFile; }

    // For tests, which cannot wait for the usual stall time-out.
    void setStallTimeout(int milliseconds) { m_stallTimeoutMs = milliseconds; }

    // The cache path of a movie: the executable's folder followed by the movie's local name,
    // written with this platform's separators.
    static QString cachePath(const QString &executablePath, const QString &localName);
    // Only existence counts: an empty or damaged file is present, a folder is not.
    static bool isCached(const QString &path);

signals:
    // A download started by a click has ended; tests and benchmarks wait for this.
    void downloadEnded(const QString &destFile, bool ok);

private:
    void downloadFinished(FileDownload *download, bool ok);
    void showDownloadError();

    Player *m_player;
    QWidget *m_window;
    QString m_serverBase;
    QString m_executablePath;
    QString m_sourceFile;
    QString m_destFile;
    QNetworkAccessManager *m_network;
    int m_stallTimeoutMs;
};
