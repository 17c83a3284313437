#include "window/pictures.h"

#include "movies/tileplacement.h"
#include "window/rawpicture.h"
#include "window/screenfit.h"

#include <QGuiApplication>
#include <QResource>
#include <QScreen>

#include <array>
#include <future>

namespace
{

using PreloadedPages = std::array<QImage, Pictures::PagesInView>;

// Decoded on a thread of their own, and waited for only at the window's first paint.
std::future<PreloadedPages> &pendingPages()
{
    static std::future<PreloadedPages> future;
    return future;
}

QImage decodePage(int page, const QSize &pixels)
{
    // Past the page's own size, the picture drawn at twice it is the source.
    const QSize shown = TilePlacement::pageRect(page).size();
    const bool twice = pixels.width() > shown.width() || pixels.height() > shown.height();
    const QImage image(QStringLiteral(":/pictures/page%1%2.jpg")
                           .arg(page, 2, 10, QLatin1Char('0'))
                           .arg(twice ? QStringLiteral("@2x") : QString()));
    return image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The pixels the window's pictures of `page` take on the primary screen.
QSize pagePixels(int page)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    const QSize size =
        ScreenFit::scaled(TilePlacement::pageRect(page), ScreenFit::primaryFactor()).size();
    return (QSizeF(size) * ratio).toSize();
}

} // namespace

void Pictures::preload()
{
    std::array<QSize, PagesInView> sizes;
    for (int page = 1; page <= PagesInView; ++page)
        sizes[page - 1] = pagePixels(page);
    pendingPages() = std::async(std::launch::async, [sizes] {
        PreloadedPages pages;
        for (int page = 1; page <= PagesInView; ++page)
            pages[page - 1] = decodePage(page, sizes[page - 1]);
        return pages;
    });
}

QImage Pictures::background(const QSize &pixels)
{
    QImage image;
    if (pixels.width() > ScreenFit::WindowSize.width() ||
        pixels.height() > ScreenFit::WindowSize.height()) {
        image.load(QStringLiteral(":/pictures/background@2x.png"));
    } else {
        const QResource raw(QStringLiteral(":/pictures/background.argb"));
        image = RawPicture::decode(raw.data(), raw.size());
    }
    if (image.size() == pixels)
        return image;
    return image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage Pictures::page(int page, const QSize &pixels)
{
    static PreloadedPages decoded;
    if (page <= PagesInView) {
        if (pendingPages().valid())
            decoded = pendingPages().get();
        QImage &image = decoded[page - 1];
        if (!image.isNull() && image.size() == pixels)
            return std::exchange(image, QImage());
    }
    return decodePage(page, pixels);
}
