#include "window/windowoutline.h"

#include <QRect>

#include <cmath>

namespace
{

constexpr int Left = 5;
constexpr int Top = 4;
constexpr int Right = 1195; // exclusive
constexpr int Bottom = 845; // exclusive
constexpr double Radius = 40.0;

// The pixels of one row whose centres lie inside the rounded rectangle.
QRect rowSpan(int y)
{
    const double centreY = y + 0.5;
    double dy = 0.0;
    if (centreY < Top + Radius)
        dy = Top + Radius - centreY;
    else if (centreY > Bottom - Radius)
        dy = centreY - (Bottom - Radius);
    const double dx = Radius * std::sqrt(std::max(0.0, 1.0 - (dy / Radius) * (dy / Radius)));
    const int first = int(std::ceil(Left + Radius - dx - 0.5));
    const int last = int(std::floor(Right - Radius + dx - 0.5));
    return QRect(first, y, last - first + 1, 1);
}

} // namespace

QRegion WindowOutline::region()
{
    static const QRegion outline = [] {
        QRegion r(QRect(Left, Top + int(Radius), Right - Left, Bottom - Top - 2 * int(Radius)));
        for (int i = 0; i < int(Radius); ++i) {
            r += rowSpan(Top + i);
            r += rowSpan(Bottom - 1 - i);
        }
        return r;
    }();
    return outline;
}
