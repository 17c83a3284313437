#pragma once

#include <QString>

// The cache folder "cygs" beside the executable: one file per movie, under its local name.
class MovieCache
{
public:
    // The cache path of a movie: the executable's folder followed by the movie's local name,
    // written with this platform's separators.
    static QString cachePath(const QString &executablePath, const QString &localName);
    // Only existence counts: an empty or damaged file is present, a folder is not.
    static bool isCached(const QString &path);
};
