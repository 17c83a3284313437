/*
 * Encodes each image as a complete PNG or bitmap, then writes the icon file's header, one 16-byte
 * directory entry per image, and the encoded data. Encoding comes first because the directory
 * states each entry's length and position. The data must follow in directory order, or the offsets
 * point at the wrong image.
 */
#include "icowriter.h"

#include <QBuffer>
#include <QDataStream>

namespace
{

QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray dib(const QImage &source)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    // The width serves as the height too, so the image must be square.
    const int size = image.width();
    // One bit per pixel, padded to whole 32-bit words: 24 pixels take 4 bytes, 48 take 8.
    const int maskStride = (size + 31) / 32 * 4;

    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // BITMAPINFOHEADER; the height counts the colour rows and the mask rows.
    out << quint32(40) << qint32(size) << qint32(2 * size) << quint16(1) << quint16(32)
        << quint32(0) << quint32((size * 4 + maskStride) * size) << qint32(0) << qint32(0)
        << quint32(0) << quint32(0);
    for (int y = size - 1; y >= 0; --y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < size; ++x)
            out << quint8(qBlue(line[x])) << quint8(qGreen(line[x])) << quint8(qRed(line[x]))
                << quint8(qAlpha(line[x]));
    }
    // The mask marks fully transparent pixels, leftmost pixel in the highest bit.
    for (int y = size - 1; y >= 0; --y) {
        QByteArray row(maskStride, '\0');
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < size; ++x) {
            // Pixel 10, for example, sets bit 0x20 of byte 1. Partly transparent pixels stay
            // unmarked and rely on their alpha.
            if (qAlpha(line[x]) == 0)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        }
        // Streaming the QByteArray with << would put a length in front of it.
        out.writeRawData(row.constData(), row.size());
    }
    return bytes;
}

} // namespace

QByteArray IcoWriter::encode(const QList<QImage> &images)
{
    QList<QByteArray> entries;
    for (const QImage &image : images)
        entries.append(image.width() >= 256 ? png(image) : dib(image));

    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(1) << quint16(images.size());
    // The data starts after the 6-byte header and the whole directory: five images give 6 + 16 * 5
    // = 86.
    quint32 offset = 6 + 16 * images.size();
    for (int i = 0; i < images.size(); ++i) {
        // A size of 256 is written as 0.
        const quint8 size = quint8(images[i].width() & 0xff);
        out << size << size << quint8(0) << quint8(0) << quint16(1) << quint16(32)
            << quint32(entries[i].size()) << offset;
        offset += entries[i].size();
    }
    for (const QByteArray &entry : entries)
        out.writeRawData(entry.constData(), entry.size());
    return bytes;
}
