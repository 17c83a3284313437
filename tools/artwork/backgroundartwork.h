#pragma once

#include <QImage>

// The window's 1200 x 850 background: a rounded dark frame around the black movie screen, with
// the round back button on the right. Outside the outline it is fully transparent.
class BackgroundArtwork
{
public:
    // `scale` times the window's pixels: 1, or 2 for high-density screens.
    static QImage render(int scale);
    // The 50 x 50 full-screen button, drawn as the frame's own buttons are. It is a picture of its
    // own because it shows only while a movie plays.
    static QImage fullScreenButton(int scale);
};
