#pragma once

#include <QByteArray>

// Packs bit fields the way SWF stores them: most significant bit first, with no padding between
// fields until align() is called.
class SwfBitWriter
{
public:
    void writeUnsigned(quint32 value, int bits);
    void writeSigned(qint32 value, int bits);
    // Fills the rest of the current byte with zero bits.
    void align();
    // Everything written so far, aligned.
    QByteArray bytes();

    // The fewest bits that hold value as a signed field.
    static int signedBits(qint32 value);

private:
    QByteArray m_bytes;
    int m_bitsInLastByte = 0; // 0 when the next field starts a new byte
};
