#pragma once

#include "movies/movieentry.h"

#include <QRect>

// Where each tile lies on the strip, and where the pages lie under them.
class TilePlacement
{
public:
    static constexpr int PageWidth = 576;
    static constexpr int PageHeight = 663;
    static constexpr int PageCount = 10;

    // Page 1..10 in strip coordinates.
    static QRect pageRect(int page);
    // The tile's rectangle in strip coordinates.
    static QRect tileRect(const MovieEntry &entry);
};
