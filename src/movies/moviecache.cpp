/*
 * Judges from a file's bytes whether a movie is complete, and builds the path it has beside the
 * executable. isCached wants a regular file and passes it to isWholeMovie, which checks the
 * signature and branches on its first letter: a 'C' body is inflated to its end, while for 'F' and
 * 'Z' the file's size is compared with the length fileLength works out. No result is kept, so each
 * call reads the file afresh.
 */
#include "movies/moviecache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <zlib.h>

namespace
{

constexpr qint64 PlainHeaderSize = 8; // signature, version, little-endian length of the whole movie

// Whether the rest of the file is one zlib stream of exactly `expected` bytes. Inflated a piece
// at a time, so a damaged header's huge length costs no memory.
bool inflatesTo(QFile &file, qint64 expected)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    QByteArray in(64 * 1024, Qt::Uninitialized);
    QByteArray out(64 * 1024, Qt::Uninitialized);
    qint64 inflated = 0;
    int status = Z_OK;
    // Going past `expected` ends the loop, so a stream that inflates to far more than its header
    // says costs at most one extra buffer of output.
    while (status == Z_OK && inflated <= expected) {
        if (stream.avail_in == 0) {
            const qint64 n = file.read(in.data(), in.size());
            if (n <= 0)
                break; // the stream ends before its end
            stream.next_in = reinterpret_cast<Bytef *>(in.data());
            stream.avail_in = uInt(n);
        }
        stream.next_out = reinterpret_cast<Bytef *>(out.data());
        stream.avail_out = uInt(out.size());
        status = inflate(&stream, Z_NO_FLUSH);
        inflated += out.size() - stream.avail_out;
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END && inflated == expected;
}

} // namespace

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
    // With no separator `cut` is -1 and the folder part is empty; otherwise the separator stays,
    // so "/opt/app/run" and "cygs\a.swf" give "/opt/app/cygs/a.swf".
    return executablePath.left(cut + 1) + name;
}

bool MovieCache::isCached(const QString &path)
{
    return QFileInfo(path).isFile() && isWholeMovie(path); // a broken link is absent
}

bool MovieCache::isWholeMovie(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray start = file.read(HeaderSize);
    if (!hasSignature(start))
        return false;
    if (start.at(0) == 'C') {
        // The read above went past the 8 plain bytes, where the zlib stream begins. The header's
        // length counts those 8, so 1000 there means 992 inflated bytes.
        file.seek(PlainHeaderSize);
        return inflatesTo(file,
                          qFromLittleEndian<quint32>(start.constData() + 4) - PlainHeaderSize);
    }
    const qint64 length = fileLength(start);
    return length >= 0 && file.size() >= length;
}

bool MovieCache::hasSignature(const QByteArray &start)
{
    return start.size() >= PlainHeaderSize && start.mid(1, 2) == "WS" &&
           QByteArrayView("FCZ").contains(start.at(0));
}

qint64 MovieCache::fileLength(const QByteArray &start)
{
    if (!hasSignature(start))
        return -1;
    switch (start.at(0)) {
    case 'F':
        return qFromLittleEndian<quint32>(start.constData() + 4);
    case 'Z':
        if (start.size() < HeaderSize)
            return -1;
        // The stored length leaves out the header: 1000 there means a file of 1017 bytes.
        return HeaderSize + qFromLittleEndian<quint32>(start.constData() + PlainHeaderSize);
    default:
        return -1;
    }
}
