#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

// Packs square images into a Windows .ico file, all 32 bits with alpha: 256 x 256 ones as PNG,
// smaller ones as bottom-up BGRA bitmaps with their AND mask.
class IcoWriter
{
public:
    static QByteArray encode(const QList<QImage> &images);
};
