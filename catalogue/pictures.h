#pragma once

#include <QImage>

// The pictures the window shows first: the frame and the two pages in view at the start.
// Decoding them takes about as long as starting the windowing system, so the program starts
// them on a worker thread first thing and the two run side by side.
class Pictures
{
public:
    static constexpr int PagesInView = 2;

    // Starts decoding on a worker thread; call once, before the window is created.
    static void preload();
    // The frame picture, waiting for the worker if it was started, else decoded now.
    static QImage background();
    // Page 1..10 decoded and stretched to the given size; pages in view at the start come
    // from the worker when it was started and the size matches.
    static QImage page(int page, const QSize &size);
};
