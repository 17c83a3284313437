/*
 * Decides from a movie's address and a save's key which saves the movie may touch, what each one
 * costs and which origin it counts toward. No state is held here.
 */
#include "saves/saverules.h"

namespace
{

QString trimmedSlashes(QString path)
{
    if (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

} // namespace

bool SaveRules::keepsSaves(const QUrl &movie)
{
    return (movie.scheme() == QLatin1String("http") || movie.scheme() == QLatin1String("https")) &&
           !movie.host().isEmpty();
}

bool SaveRules::mayUse(const QUrl &movie, const QString &key)
{
    if (!keepsSaves(movie))
        return false;
    const QString host = movie.host(QUrl::FullyEncoded) + QLatin1Char('/');
    if (!key.startsWith(host))
        return false;
    const QString rest = key.mid(host.size()); // "<local path>/<name>"
    // The first "/#" ends the path, as a name after it may hold slashes: "games/a/#x/y" has the
    // path "games/a". Otherwise the last slash does.
    const qsizetype hashedName = rest.indexOf(QLatin1String("/#"));
    const qsizetype nameAt = hashedName >= 0 ? hashedName : rest.lastIndexOf(QLatin1Char('/'));
    if (nameAt < 0 || nameAt + 1 == rest.size())
        return false;
    const QString localPath = rest.left(nameAt);
    const QString moviePath = trimmedSlashes(movie.path(QUrl::FullyEncoded));
    // The added slash keeps to whole segments: "games" covers "games/a", but "game" does not.
    return localPath.isEmpty() || localPath == moviePath ||
           moviePath.startsWith(localPath + QLatin1Char('/'));
}

qint64 SaveRules::sizeOf(const QString &key, const QByteArray &value)
{
    return key.toUtf8().size() + value.size();
}

QString SaveRules::originOf(const QUrl &movie)
{
    // The port is always written out, so an address with and without its scheme's default port
    // shares one origin.
    const int defaultPort = movie.scheme() == QLatin1String("https") ? 443 : 80;
    return movie.scheme() + QLatin1String("://") + movie.host(QUrl::FullyEncoded) +
           QLatin1Char(':') + QString::number(movie.port(defaultPort));
}
