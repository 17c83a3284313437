#include "movies/cachefolder.h"

#include "movies/moviecache.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace
{

constexpr QLatin1String FolderName("cygs");

} // namespace

CacheFolder::CacheFolder(const QString &executablePath, QObject *parent)
    : QObject(parent)
    , m_path(MovieCache::cachePath(executablePath, FolderName))
    , m_besideProgram(QFileInfo(m_path).isDir())
{
    // The local data folder: on Windows the roaming one would carry every movie between the
    // computers a user logs on to.
    if (!m_besideProgram)
        m_path = QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
                     .filePath(FolderName);
}

QString CacheFolder::filePath(const MovieEntry &entry) const
{
    // The table names each file as "cygs\<name>.swf", beside the program.
    return QDir(m_path).filePath(entry.LocalName.section(QLatin1Char('\\'), -1));
}

bool CacheFolder::make()
{
    if (QFileInfo(m_path).isDir())
        return true;
    if (m_besideProgram || !QDir().mkpath(m_path))
        return false;
    emit made();
    return true;
}
