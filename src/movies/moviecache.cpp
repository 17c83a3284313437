#include "movies/moviecache.h"

#include <QDir>
#include <QFileInfo>

QString MovieCache::cachePath(const QString &executablePath, const QString &localName)
{
#ifdef Q_OS_WIN
    const qsizetype cut = qMax(qMax(executablePath.lastIndexOf(QLatin1Char('\\')),
                                    executablePath.lastIndexOf(QLatin1Char('/'))),
                               executablePath.lastIndexOf(QLatin1Char(':')));
#else
    const qsizetype cut = executablePath.lastIndexOf(QLatin1Char('/'));
#endif
    QString name = localName;
    name.replace(QLatin1Char('\\'), QDir::separator());
    return executablePath.left(cut + 1) + name;
}

bool MovieCache::isCached(const QString &path)
{
    return QFileInfo(path).isFile(); // follows symbolic links; a broken one is absent
}
