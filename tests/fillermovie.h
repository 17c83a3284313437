#pragma once

#include <QByteArray>
#include <QtEndian>

// An uncompressed movie file of `size` bytes whose header gives that length: whole, as far as
// the cache can tell, though it shows nothing.
inline QByteArray fillerMovie(int size)
{
    QByteArray movie("FWS\x0a", 4);
    movie.resize(8);
    qToLittleEndian<quint32>(quint32(size), movie.data() + 4);
    return movie.leftJustified(size, 'm');
}
