#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// Flash's rules for a movie's local saves. The engine names each save
// "<host>/<local path>/<name>", the local path being the movie's own path or, if the movie asks,
// a prefix of it, whole segments only; a name with a slash in it starts with "#".
namespace SaveRules
{

// What all the saves of one origin (scheme, host and port) may take together: the plug-in's
// default for a site.
inline constexpr qint64 OriginLimit = 100 * 1024;

// Whether a movie at `movie` keeps saves at all: one at an http or https address.
bool keepsSaves(const QUrl &movie);
// Whether the movie at `movie` may read and write the save `key`:
// one of its own host, under its own path or a prefix of it.
bool mayUse(const QUrl &movie, const QString &key);
// What a save takes of its origin's limit.
qint64 sizeOf(const QString &key, const QByteArray &value);
// scheme://host:port, which a movie's saves are kept under.
QString originOf(const QUrl &movie);

} // namespace SaveRules
