#include "window/screenfit.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

double ScreenFit::factor(const QSize &available)
{
    const QSize window = WindowSize;
    if (available.width() >= window.width() && available.height() >= window.height())
        return 1.0;
    return std::min(double(available.width() - 2 * Margin) / window.width(),
                    double(available.height() - 2 * Margin) / window.height());
}

double ScreenFit::primaryFactor()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? factor(screen->availableGeometry().size()) : 1.0;
}

QSize ScreenFit::scaled(const QSize &size, double factor)
{
    return QSize(scaled(size.width(), factor), scaled(size.height(), factor));
}

QRect ScreenFit::scaled(const QRect &rect, double factor)
{
    const int left = scaled(rect.left(), factor);
    const int top = scaled(rect.top(), factor);
    return QRect(left, top, scaled(rect.left() + rect.width(), factor) - left,
                 scaled(rect.top() + rect.height(), factor) - top);
}
