#pragma once

#include <QString>

// The cache folder "cygs" beside the executable: one file per movie, under its local name.
class MovieCache
{
public:
    // The cache path of a movie: the executable's folder followed by the movie's local name,
    // written with this platform's separators.
    static QString cachePath(const QString &executablePath, const QString &localName);
    // A movie is cached when a file stands at its path (a folder does not count; a symbolic
    // link counts when its target does) and that file is a whole movie: a broken one, cut short
    // or never a movie, would otherwise play as nothing on every click, for ever.
    static bool isCached(const QString &path);
    // Whether the file holds a whole movie: the SWF signature, at least the length its header
    // gives, and a zlib body that inflates. An LZMA body is checked by its stored length only.
    static bool isWholeMovie(const QString &path);
};
