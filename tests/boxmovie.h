#pragma once

#include "swfwriter.h"

#include <QPainterPath>

// A 400 x 300 movie of one colour with a centred 200 x 150 box of another: small, and easy to
// recognise on screen.
inline QByteArray boxMovie(QColor background, QColor box)
{
    SwfWriter swf(QSize(400, 300), 12, background);
    QPainterPath path;
    path.addRect(100, 75, 200, 150);
    swf.place(swf.defineShape(path, box), 1);
    swf.showFrame();
    return swf.bytes();
}
