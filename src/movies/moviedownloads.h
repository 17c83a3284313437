#pragma once

#include "movies/movieentry.h"

#include <QObject>
#include <QString>

class CacheFolder;
class FileDownload;
class MovieVerdicts;
class QNetworkAccessManager;

// Where a movie comes from and goes to: its address on the movie server and its file in the
// cache folder, and the download from one to the other, alike for a click and for keeping every
// movie.
class MovieDownloads : public QObject
{
    Q_OBJECT
public:
    // serverBase: scheme and host of the movie server.
    MovieDownloads(QNetworkAccessManager *network, MovieVerdicts *verdicts,
                   const QString &serverBase, CacheFolder *folder, QObject *parent = nullptr);

    QString source(const MovieEntry &entry) const;
    QString destination(const MovieEntry &entry) const;
    // The movie's download, not started, owned by `owner`; the user's cache folder is made first
    // when it is missing. It deletes itself once finished, and a whole file then counts as a whole
    // movie without being read again.
    FileDownload *make(const MovieEntry &entry, QObject *owner) const;

    // For tests, which cannot wait for the usual stall time-out.
    void setStallTimeout(int milliseconds) { m_stallTimeoutMs = milliseconds; }

private:
    QNetworkAccessManager *m_network;
    MovieVerdicts *m_verdicts;
    QString m_serverBase;
    CacheFolder *m_folder;
    int m_stallTimeoutMs;
};
