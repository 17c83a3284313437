#include "movies/cachewatcher.h"

#include "movies/moviecache.h"
#include "movies/movietable.h"

#include <QFileInfo>

CacheWatcher::CacheWatcher(const QString &executablePath, QObject *parent)
    : QObject(parent)
    , m_executablePath(executablePath)
{
    // A burst of changes (a download's temporary file, then its rename) is looked at once.
    m_rescan.setSingleShot(true);
    m_rescan.setInterval(0);
    connect(&m_rescan, &QTimer::timeout, this, &CacheWatcher::rescan);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_rescan,
            qOverload<>(&QTimer::start));
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, &m_rescan, qOverload<>(&QTimer::start));
}

void CacheWatcher::start()
{
    for (const MovieEntry &entry : MovieTable::rows())
        m_paths.append(MovieCache::cachePath(m_executablePath, entry.LocalName));
    m_cached = QList<bool>(m_paths.size(), false);
    m_folder = QFileInfo(m_paths.constFirst()).absolutePath();
    // The program's own folder too, so that a cache folder copied in while it runs is noticed.
    m_watcher.addPath(QFileInfo(m_folder).absolutePath());
    rescan();
}

void CacheWatcher::rescan()
{
    // Watched before it is read, so that nothing added in between is missed.
    if (!m_watcher.directories().contains(m_folder) && QFileInfo(m_folder).isDir())
        m_watcher.addPath(m_folder);
    const QStringList watchedFiles = m_watcher.files();
    for (qsizetype i = 0; i < m_paths.size(); ++i) {
        const QString &path = m_paths.at(i);
        const bool cached = MovieCache::isCached(path);
        // A file that is there but does not count yet may be still being written; its folder
        // reports no writes, the file itself does.
        if (!cached && QFileInfo(path).isFile() && !watchedFiles.contains(path))
            m_watcher.addPath(path);
        if (cached != m_cached.at(i)) {
            m_cached[i] = cached;
            emit cachedChanged(MovieTable::rows().at(i), cached);
        }
    }
}
