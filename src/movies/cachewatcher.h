#pragma once

#include "movies/movieentry.h"

#include <QFileSystemWatcher>
#include <QList>
#include <QObject>
#include <QTimer>

class CacheFolder;
class MovieVerdicts;

// Follows which movies are in the cache folder while the program runs, by the same verdicts a
// click uses. The file system reports changes; nothing polls, and no file is read on this thread.
class CacheWatcher : public QObject
{
    Q_OBJECT
public:
    CacheWatcher(CacheFolder *folder, MovieVerdicts *verdicts, QObject *parent = nullptr);

    static constexpr int RescanMs = 100;

    // Reports every movie already in the cache, then follows the folder; later calls do nothing.
    void start();

signals:
    void cachedChanged(const MovieEntry &entry, bool cached);

private:
    void rescan();
    void judged(qsizetype index, bool cached);

    CacheFolder *m_cacheFolder;
    MovieVerdicts *m_verdicts;
    QList<QString> m_paths;
    QList<bool> m_cached;
    QFileSystemWatcher m_watcher;
    QTimer m_rescan;
};
