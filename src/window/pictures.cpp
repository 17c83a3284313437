#include "window/pictures.h"

#include "movies/tileplacement.h"
#include "window/rawpicture.h"

#include <QResource>

#include <array>
#include <future>

namespace
{

// The size the pages are stretched to on the strip.
const QSize PageSize = TilePlacement::pageRect(1).size();

// Decoded on a thread of their own, and waited for only at the window's first paint.
std::future<std::array<QImage, Pictures::PagesInView>> &pendingPages()
{
    static std::future<std::array<QImage, Pictures::PagesInView>> future;
    return future;
}

QImage decodePage(int page, const QSize &size)
{
    const QImage image(QStringLiteral(":/pictures/page%1.jpg").arg(page, 2, 10, QLatin1Char('0')));
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

void Pictures::preload()
{
    pendingPages() = std::async(std::launch::async, [] {
        std::array<QImage, PagesInView> pages;
        for (int page = 1; page <= PagesInView; ++page)
            pages[page - 1] = decodePage(page, PageSize);
        return pages;
    });
}

QImage Pictures::background()
{
    const QResource raw(QStringLiteral(":/pictures/background.argb"));
    return RawPicture::decode(raw.data(), raw.size());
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
