#pragma once

#include <QRect>

// How the catalogue window fits the screen it opens on: at its own size (WindowSize) when that
// fits the work area, and otherwise scaled down as one whole, with a margin around. Every place
// and size in the window goes through scaled().
class ScreenFit
{
public:
    // The window's size in the platform's scaled pixels, where it fits the screen.
    static constexpr QSize WindowSize{1200, 850};
    static constexpr int Margin = 10; // around a scaled-down window, in the screen's pixels

    // The factor for a work area of `available` scaled pixels; 1 where the window fits.
    static double factor(const QSize &available);
    // The factor for the primary screen.
    static double primaryFactor();

    static int scaled(int length, double factor) { return qRound(length * factor); }
    static QSize scaled(const QSize &size, double factor);
    // Each edge scaled on its own, so that what touches at 1 touches at every factor.
    static QRect scaled(const QRect &rect, double factor);
};
