#pragma once

#include "movies/movieentry.h"

#include <QFileSystemWatcher>
#include <QList>
#include <QObject>
#include <QTimer>

// Follows which movies are in the cache folder while the program runs, by the same test a click
// uses. The file system reports changes; nothing polls.
class CacheWatcher : public QObject
{
    Q_OBJECT
public:
    explicit CacheWatcher(const QString &executablePath, QObject *parent = nullptr);

    // Reports every movie already in the cache, then follows the folder; called once.
    void start();

signals:
    void cachedChanged(const MovieEntry &entry, bool cached);

private:
    void rescan();

    QString m_executablePath;
    QString m_folder;
    QList<QString> m_paths;
    QList<bool> m_cached;
    QFileSystemWatcher m_watcher;
    QTimer m_rescan;
};
