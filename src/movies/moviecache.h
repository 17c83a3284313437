#pragma once

#include <QByteArray>
#include <QString>

// The files of the cache folder (CacheFolder says which folder): one per movie, and whether each
// is a whole movie.
class MovieCache
{
public:
    // A path beside the executable: its folder followed by `localName` (a movie's local name, or
    // the folder's own), written with this platform's separators.
    static QString cachePath(const QString &executablePath, const QString &localName);
    // A movie is cached when a file stands at its path (a folder does not count; a symbolic
    // link counts when its target does) and that file is a whole movie: a broken one, cut short
    // or never a movie, would otherwise play as nothing on every click, for ever.
    static bool isCached(const QString &path);
    // Whether the file holds a whole movie: the SWF signature, at least the length its header
    // gives, and a zlib body that inflates. An LZMA body is checked by its stored length only.
    // Reads the whole of a compressed movie: not for the user-interface thread.
    static bool isWholeMovie(const QString &path);

    // How many of a movie's first bytes tell its signature and its file length: an LZMA movie's
    // header, which after the 8 common bytes has the compressed length and 5 bytes of properties.
    static constexpr qint64 HeaderSize = 17;
    // Whether `start`, a file's first bytes, begins as a movie does.
    static bool hasSignature(const QByteArray &start);
    // The length of the file that `start` begins, as its header gives it; -1 when the header does
    // not tell (a zlib-compressed movie gives only its inflated length) or is not all there.
    static qint64 fileLength(const QByteArray &start);
};
