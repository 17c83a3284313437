#include "window/pictures.h"

#include "movies/tileplacement.h"

#include <array>
#include <future>

namespace
{

// The size the pages are stretched to on the strip.
const QSize PageSize = TilePlacement::pageRect(1).size();

// Each is decoded on a thread of its own, and waited for only where it is first drawn: the
// background as the window is built, the pages at its first paint.
std::future<QImage> &pendingBackground()
{
    static std::future<QImage> future;
    return future;
}

std::future<std::array<QImage, Pictures::PagesInView>> &pendingPages()
{
    static std::future<std::array<QImage, Pictures::PagesInView>> future;
    return future;
}

QImage decodeBackground()
{
    QImage image(QStringLiteral(":/pictures/background.png"));
    image.convertTo(QImage::Format_ARGB32_Premultiplied); // in place: no second 4 MB buffer
    return image;
}

QImage decodePage(int page, const QSize &size)
{
    const QImage image(QStringLiteral(":/pictures/page%1.jpg").arg(page, 2, 10, QLatin1Char('0')));
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

void Pictures::preload()
{
    pendingBackground() = std::async(std::launch::async, decodeBackground);
    pendingPages() = std::async(std::launch::async, [] {
        std::array<QImage, PagesInView> pages;
        for (int page = 1; page <= PagesInView; ++page)
            pages[page - 1] = decodePage(page, PageSize);
        return pages;
    });
}

QImage Pictures::background()
{
    const QImage image = pendingBackground().valid() ? pendingBackground().get() : QImage();
    return image.isNull() ? decodeBackground() : image;
}

QImage Pictures::page(int page, const QSize &size)
{
    static std::array<QImage, PagesInView> decoded;
    if (page <= PagesInView && size == PageSize) {
        if (pendingPages().valid())
            decoded = pendingPages().get();
        QImage &image = decoded[page - 1];
        if (!image.isNull())
            return std::exchange(image, QImage());
    }
    return decodePage(page, size);
}
