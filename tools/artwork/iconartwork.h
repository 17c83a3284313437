#pragma once

#include <QImage>

// The application icon: a green rounded square with a white play triangle and a small star.
class IconArtwork
{
public:
    // Square, with alpha, drawn afresh at each size so small ones stay crisp.
    static QImage render(int size);
};
