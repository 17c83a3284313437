#pragma once

#include <QImage>

// The pictures the window shows first: the frame and the two pages in view at the start.
// Decoding them takes longer than building the window, so the program starts them on worker
// threads while it sets the window up.
class Pictures
{
public:
    static constexpr int PagesInView = 2;

    // Starts decoding on worker threads; call once, after the application object exists (image
    // decoding reads plug-ins, which must not race its set-up) and before the window is created.
    static void preload();
    // The frame picture, waiting for its worker if it was started, else decoded now.
    static QImage background();
    // Page 1..10 decoded and stretched to the given size; pages in view at the start come
    // from the worker when it was started and the size matches.
    static QImage page(int page, const QSize &size);
};
