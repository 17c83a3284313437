// Writes one stand-in for a real cartoon:
//   realsizemovies <file> <row> <inflated bytes> cws|zws
// in the colour of the movie table's row, about the given size uncompressed, compressed with
// zlib (cws) or LZMA (zws). The same arguments give the same bytes.

#include "realsizemovie.h"

#include <QSaveFile>

#include <cstdio>
#include <cstring>

namespace
{

// Well below where the frame count would overflow its 16 bits (about 480 MB).
constexpr qint64 MaxInflatedBytes = 400'000'000;

} // namespace

int main(int argc, char **argv)
{
    bool rowOk = false, sizeOk = false;
    const int row = argc == 5 ? QByteArray(argv[2]).toInt(&rowOk) : -1;
    const qint64 inflated = argc == 5 ? QByteArray(argv[3]).toLongLong(&sizeOk) : 0;
    const bool cws = argc == 5 && std::strcmp(argv[4], "cws") == 0;
    const bool zws = argc == 5 && std::strcmp(argv[4], "zws") == 0;
    if (!rowOk || row < 0 || !sizeOk || inflated <= 0 || inflated > MaxInflatedBytes ||
        !(cws || zws)) {
        std::fprintf(stderr, "usage: realsizemovies <file> <row> <inflated bytes> cws|zws\n");
        return 2;
    }
    const QByteArray movie = RealSizeMovie::build(
        row, inflated, cws ? SwfWriter::Compression::Zlib : SwfWriter::Compression::Lzma);
    QSaveFile out(QString::fromLocal8Bit(argv[1]));
    if (movie.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(movie) < 0 ||
        !out.commit()) {
        std::fprintf(stderr, "realsizemovies: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
