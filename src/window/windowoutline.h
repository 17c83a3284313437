#pragma once

#include <QRegion>

// The window's visible shape: a rectangle from (5, 4) to (1194, 844) whose corners are cut by
// ellipses 80 pixels wide and 80 tall, all scaled by the window's factor (ScreenFit). Outside it
// nothing is drawn and clicks fall through.
class WindowOutline
{
public:
    static QRegion region(double factor);
};
