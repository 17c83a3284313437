#include "movies/moviecache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <zlib.h>

namespace
{

constexpr qint64 HeaderSize = 8;      // signature, version, little-endian length of the whole movie
constexpr qint64 LzmaHeaderSize = 17; // then the compressed length and 5 bytes of properties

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
    const QByteArray header = file.read(HeaderSize);
    if (header.size() < HeaderSize || header.mid(1, 2) != "WS")
        return false;
    const quint32 length = qFromLittleEndian<quint32>(header.constData() + 4);
    switch (header.at(0)) {
    case 'F':
        return file.size() >= length;
    case 'C':
        return inflatesTo(file, length - qint64(HeaderSize));
    case 'Z': {
        const QByteArray lengths = file.read(LzmaHeaderSize - HeaderSize);
        return lengths.size() == LzmaHeaderSize - HeaderSize &&
               file.size() >= LzmaHeaderSize + qFromLittleEndian<quint32>(lengths.constData());
    }
    default:
        return false;
    }
}
