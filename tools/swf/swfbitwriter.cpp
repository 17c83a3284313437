#include "swfbitwriter.h"

void SwfBitWriter::writeUnsigned(quint32 value, int bits)
{
    for (int bit = bits - 1; bit >= 0; --bit) {
        if (m_bitsInLastByte == 0)
            m_bytes.append('\0');
        if (value >> bit & 1)
            m_bytes.back() = char(m_bytes.back() | 0x80 >> m_bitsInLastByte);
        m_bitsInLastByte = (m_bitsInLastByte + 1) % 8;
    }
}

void SwfBitWriter::writeSigned(qint32 value, int bits)
{
    writeUnsigned(quint32(value), bits);
}

void SwfBitWriter::align()
{
    m_bitsInLastByte = 0;
}

QByteArray SwfBitWriter::bytes()
{
    align();
    return m_bytes;
}

int SwfBitWriter::signedBits(qint32 value)
{
    // One sign bit plus the magnitude bits of the value, or of its complement when negative.
    quint32 magnitude = quint32(value < 0 ? ~value : value);
    int bits = 1;
    for (; magnitude != 0; magnitude >>= 1)
        ++bits;
    return bits;
}
