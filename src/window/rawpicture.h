#pragma once

#include <QByteArray>
#include <QImage>

// A picture stored as the very pixels the window draws: premultiplied ARGB, 32 bits each in
// this machine's byte order, after a 16-byte header ("ARGB", then width, height and bytes per
// line). Kept uncompressed in the program, it needs no decoding: the frame picture lies on the
// path to the window's first paint (docs/performance.md, "The background picture").
class RawPicture
{
public:
    static QByteArray encode(const QImage &image);
    // The picture over the given bytes, which must outlive it; a null image if they do not hold
    // a whole raw picture.
    static QImage decode(const uchar *data, qsizetype size);
};
