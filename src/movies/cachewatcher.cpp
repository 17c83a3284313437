#include "movies/cachewatcher.h"

#include "movies/cachefolder.h"
#include "movies/movietable.h"
#include "movies/movieverdicts.h"

#include <QFileInfo>

CacheWatcher::CacheWatcher(CacheFolder *folder, MovieVerdicts *verdicts, QObject *parent)
    : QObject(parent)
    , m_cacheFolder(folder)
    , m_verdicts(verdicts)
{
    // The folder reports every write into a file in it, and a download writes thousands of
    // pieces: the changes are looked at together, at most every RescanMs.
    m_rescan.setSingleShot(true);
    m_rescan.setInterval(RescanMs);
    connect(&m_rescan, &QTimer::timeout, this, &CacheWatcher::rescan);
    const auto changed = [this] {
        if (!m_rescan.isActive())
            m_rescan.start();
    };
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, changed);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, changed);
    // The user's folder may be made only once the program runs, where nothing watched it.
    connect(m_cacheFolder, &CacheFolder::made, this, &CacheWatcher::rescan);
}

void CacheWatcher::start()
{
    if (!m_paths.isEmpty())
        return;
    for (const MovieEntry &entry : MovieTable::rows())
        m_paths.append(m_cacheFolder->filePath(entry));
    m_cached = QList<bool>(m_paths.size(), false);
    // The folder it lies in too (a portable copy's own), so that a cache folder copied in while
    // it runs is noticed.
    m_watcher.addPath(QFileInfo(m_cacheFolder->path()).absolutePath());
    rescan();
}

void CacheWatcher::rescan()
{
    // Watched before it is read, so that nothing added in between is missed.
    const QString folder = m_cacheFolder->path();
    if (!m_watcher.directories().contains(folder) && QFileInfo(folder).isDir())
        m_watcher.addPath(folder);
    for (qsizetype i = 0; i < m_paths.size(); ++i)
        m_verdicts->ask(m_paths.at(i), this, [this, i](bool cached) { judged(i, cached); });
}

void CacheWatcher::judged(qsizetype index, bool cached)
{
    const QString &path = m_paths.at(index);
    // A file that is there but does not count yet may be still being written; its folder
    // reports no writes, the file itself does.
    if (!cached && QFileInfo(path).isFile() && !m_watcher.files().contains(path))
        m_watcher.addPath(path);
    if (cached != m_cached.at(index)) {
        m_cached[index] = cached;
        emit cachedChanged(MovieTable::rows().at(index), cached);
    }
}
