#include "window/rawpicture.h"

#include <cstring>

namespace
{

struct Header {
    char magic[4];
    quint32 width;
    quint32 height;
    quint32 bytesPerLine;
};
static_assert(sizeof(Header) == 16);

constexpr char Magic[4] = {'A', 'R', 'G', 'B'};
constexpr QImage::Format Format = QImage::Format_ARGB32_Premultiplied;

} // namespace

QByteArray RawPicture::encode(const QImage &image)
{
    const QImage pixels = image.convertToFormat(Format);
    Header header{
        {}, quint32(pixels.width()), quint32(pixels.height()), quint32(pixels.bytesPerLine())};
    std::memcpy(header.magic, Magic, sizeof Magic);
    QByteArray bytes(reinterpret_cast<const char *>(&header), sizeof header);
    bytes.append(reinterpret_cast<const char *>(pixels.constBits()), pixels.sizeInBytes());
    return bytes;
}

QImage RawPicture::decode(const uchar *data, qsizetype size)
{
    Header header;
    if (!data || size < qsizetype(sizeof header))
        return {};
    std::memcpy(&header, data, sizeof header);
    if (std::memcmp(header.magic, Magic, sizeof Magic) != 0 || header.width == 0 ||
        header.bytesPerLine / 4 < header.width ||
        size - qsizetype(sizeof header) != qsizetype(header.bytesPerLine) * header.height)
        return {};
    const uchar *bits = data + sizeof header;
    const QImage image(bits, int(header.width), int(header.height), int(header.bytesPerLine),
                       Format);
    // QImage reads its pixels as 32-bit words.
    return reinterpret_cast<quintptr>(bits) % alignof(quint32) ? image.copy() : image;
}
