#pragma once

#include <QImage>

// The window's 1200 x 850 background: a rounded dark frame around the black movie screen, with
// the round back button on the right. Outside the outline it is fully transparent.
class BackgroundArtwork
{
public:
    static QImage render();
};
