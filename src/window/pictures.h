#pragma once

#include <QImage>

// The pictures the window shows first: the frame and the two pages in view at the start. The
// frame is stored as the pixels drawn; decoding the pages takes longer than building the window,
// so the program starts them on a worker thread while it sets the window up.
class Pictures
{
public:
    static constexpr int PagesInView = 2;

    // Starts decoding on a worker thread; call once, after the application object exists (image
    // decoding reads plug-ins, which must not race its set-up) and before the window is created.
    static void preload();
    // The frame picture, over the program's own copy of its pixels.
    static QImage background();
    // Page 1..10 decoded and stretched to the given size; pages in view at the start come
    // from the worker when it was started and the size matches.
    static QImage page(int page, const QSize &size);
};
