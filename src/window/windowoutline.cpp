/*
 * Builds the window's shape as one full-width rectangle for the middle plus, for each row that the
 * corners cut, the run of pixels that rowSpan() finds inside the rounded outline.
 */
#include "window/windowoutline.h"

#include "window/screenfit.h"

#include <QRect>

#include <cmath>

namespace
{

constexpr QRect Outline(5, 4, 1190, 841);
constexpr double Radius = 40.0;

// The pixels of one row whose centres lie inside the rounded rectangle.
QRect rowSpan(const QRect &outline, double radius, int y)
{
    const double top = outline.top();
    const double bottom = outline.top() + outline.height(); // exclusive
    const double left = outline.left();
    const double right = outline.left() + outline.width();
    const double centreY = y + 0.5;
    double dy = 0.0;
    if (centreY < top + radius)
        dy = top + radius - centreY;
    else if (centreY > bottom - radius)
        dy = centreY - (bottom - radius);
    const double dx = radius * std::sqrt(std::max(0.0, 1.0 - (dy / radius) * (dy / radius)));
    // The top row at factor 1: y = 4 gives dy = 39.5 and dx of about 6.3, so the run goes from 39
    // to 1160, 34 pixels in from either edge.
    const int first = int(std::ceil(left + radius - dx - 0.5));
    const int last = int(std::floor(right - radius + dx - 0.5));
    return QRect(first, y, last - first + 1, 1);
}

QRegion makeRegion(double factor)
{
    const QRect outline = ScreenFit::scaled(Outline, factor);
    const double radius = Radius * factor;
    const int corner = int(radius);
    QRegion r(outline.adjusted(0, corner, 0, -corner));
    for (int i = 0; i < corner; ++i) {
        r += rowSpan(outline, radius, outline.top() + i);
        r += rowSpan(outline, radius, outline.bottom() - i);
    }
    return r;
}

} // namespace

QRegion WindowOutline::region(double factor)
{
    // The shape at factor 1 is built once, on the first call; for another factor it is built anew
    // each time.
    static const QRegion atOne = makeRegion(1.0);
    return factor == 1.0 ? atOne : makeRegion(factor);
}
