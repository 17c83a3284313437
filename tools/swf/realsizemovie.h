#pragma once

#include "swfwriter.h"

#include <QByteArray>

// A stand-in for a real cartoon of a given size, compressed as such files are: a 550 x 400
// stage filled with the row's colour from the first frame on, a white disc crossing it, 12
// frames a second, and a sound streamed over the frames, one block in each, that makes up the
// bulk of the file. The sound is quiet noise: inaudible, yet compressed about as badly as real
// sound is. The same arguments give the same bytes.
class RealSizeMovie
{
public:
    // A real cartoon's size, uncompressed.
    static constexpr qint64 CartoonBytes = 6000000;

    // row: the position in MovieTable::rows(), for the colour. inflatedBytes: the size of the
    // movie uncompressed, as its header gives it; met within a few bytes, from the smallest
    // movie, about 200 bytes, up to 400 MB. Empty if compressing fails.
    static QByteArray build(int row, qint64 inflatedBytes, SwfWriter::Compression compression);
};
