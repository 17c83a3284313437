#pragma once

#include <QImage>

// The window's pictures: the frame, and the pages of the strip. Each is stored at 96 dpi and at
// twice that, and given at the pixels asked for, drawn from the one with at least that many. The
// frame at 96 dpi is stored as the pixels drawn; decoding the pages takes longer than building
// the window, so the program starts those in view at the start on a worker thread while it sets
// the window up.
class Pictures
{
public:
    static constexpr int PagesInView = 2;

    // Starts decoding on a worker thread, at the pixels the primary screen needs; call once,
    // after the application object exists (image decoding reads plug-ins, which must not race its
    // set-up) and before the window is created.
    static void preload();
    // The frame picture at `pixels`; at the window's own size, over the program's own copy of
    // its pixels.
    static QImage background(const QSize &pixels);
    // Page 1..10 at `pixels`; pages in view at the start come from the worker when it was
    // started and the size matches.
    static QImage page(int page, const QSize &pixels);
};
