#pragma once

#include "movies/movieentry.h"

#include <QList>
#include <QObject>
#include <QString>

class CacheFolder;
class FileDownload;
class MovieDownloads;
class MovieVerdicts;

// Keeps the whole collection in the cache folder for playing without a network: downloads every
// movie not in it yet, two at a time, each as a click's download does.
class OfflineKeeper : public QObject
{
    Q_OBJECT
public:
    static constexpr int Parallel = 2;

    OfflineKeeper(MovieVerdicts *verdicts, MovieDownloads *downloads, CacheFolder *folder,
                  QObject *parent = nullptr);
    ~OfflineKeeper() override;

    bool isRunning() const { return m_running; }
    // Does nothing while running. When the cache folder is not there and cannot be made, nothing
    // starts: folderMissing.
    void start();
    // Abandons the running downloads, which leave nothing; the movies already kept stay.
    void cancel();

signals:
    void folderMissing();
    // done of the total movies missing at the start have ended, kept or not; bytes received.
    void progress(int done, int total, qint64 bytes);
    // Every missing movie has been tried.
    void finished(int failed, int total);

private:
    void begin();
    void startMore();
    void download(const MovieEntry &entry);
    void downloadFinished(FileDownload *download, bool ok);
    void movieEnded();

    MovieVerdicts *m_verdicts;
    MovieDownloads *m_movieDownloads;
    CacheFolder *m_folder;
    QList<const MovieEntry *> m_queue;
    qsizetype m_next = 0;
    QList<FileDownload *> m_downloads;
    int m_asking = 0; // files being read before the run or a movie's turn can go on
    int m_run = 0;    // which run a late answer belongs to
    bool m_running = false;
    int m_done = 0;
    int m_failed = 0;
    qint64 m_bytes = 0;
};
