#include "movies/tileplacement.h"

#include <array>

namespace
{

struct Adjustment {
    const char *tile;
    int left; // from the page's left edge, -1 keeps the column's usual edge
    int top;  // strip coordinates, -1 keeps the row's usual top
    int width;
    int height;
};

// The hand-placed tiles that depart from their column's or row's usual edge, so that each one
// still sits over its thumbnail as drawn.
constexpr std::array<Adjustment, 18> Adjustments = {{
    {"SpeedButton141", -1, 21, 120, 100},
    {"SpeedButton142", -1, 19, 120, 101},
    {"SpeedButton143", -1, 19, 120, 101},
    {"SpeedButton153", -1, 544, 120, 99},
    {"SpeedButton154", -1, 544, 120, 101},
    {"SpeedButton92", -1, 544, 120, 101},
    {"SpeedButton97", -1, 16, 120, 101},
    {"SpeedButton66", -1, 147, 120, 101},
    {"SpeedButton67", -1, 540, 120, 101},
    {"SpeedButton26", -1, 15, 123, 101},
    {"SpeedButton27", -1, 15, 120, 101},
    {"SpeedButton21", -1, 15, 123, 101},
    {"SpeedButton6", 33, -1, 123, 101},
    {"SpeedButton8", 424, -1, 120, 101},
    {"SpeedButton9", 423, -1, 120, 101},
    {"SpeedButton14", 424, -1, 120, 101},
    {"SpeedButton17", 424, -1, 120, 101},
    {"SpeedButton20", 424, -1, 120, 101},
}};

constexpr std::array<int, 3> ColumnLeft = {34, 229, 422};
constexpr std::array<int, 3> ColumnLeftNarrow = {31, 226, 419}; // pages 4 and 7
constexpr std::array<int, 5> RowTop = {17, 148, 280, 409, 541};

} // namespace

QRect TilePlacement::pageRect(int page)
{
    return QRect(1 + PageWidth * (page - 1), 1, PageWidth, PageHeight);
}

QRect TilePlacement::tileRect(const MovieEntry &entry)
{
    const bool narrow = entry.Page == 4 || entry.Page == 7;
    int left = (narrow ? ColumnLeftNarrow : ColumnLeft)[entry.Column - 1];
    int top = RowTop[entry.Row - 1];
    int width = 120;
    int height = 101;
    for (const Adjustment &a : Adjustments) {
        if (entry.Tile == QLatin1String(a.tile)) {
            if (a.left >= 0)
                left = a.left;
            if (a.top >= 0)
                top = a.top;
            width = a.width;
            height = a.height;
            break;
        }
    }
    return QRect(pageRect(entry.Page).left() + left, top, width, height);
}
