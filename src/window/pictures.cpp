#include "window/pictures.h"

#include "movies/tileplacement.h"

#include <array>
#include <future>

namespace
{

// The size the pages are stretched to on the strip.
const QSize PageSize = TilePlacement::pageRect(1).size();

struct Decoded {
    QImage background;
    std::array<QImage, Pictures::PagesInView> pages;
};

std::future<Decoded> &pending()
{
    static std::future<Decoded> future;
    return future;
}

Decoded &decoded()
{
    static Decoded pictures;
    if (pending().valid())
        pictures = pending().get();
    return pictures;
}

QImage decodeBackground()
{
    return QImage(QStringLiteral(":/pictures/background.png"))
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage decodePage(int page, const QSize &size)
{
    const QImage image(QStringLiteral(":/pictures/page%1.jpg").arg(page, 2, 10, QLatin1Char('0')));
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

void Pictures::preload()
{
    pending() = std::async(std::launch::async, [] {
        Decoded pictures{decodeBackground(), {}};
        for (int page = 1; page <= PagesInView; ++page)
            pictures.pages[page - 1] = decodePage(page, PageSize);
        return pictures;
    });
}

QImage Pictures::background()
{
    QImage &image = decoded().background;
    return image.isNull() ? decodeBackground() : std::exchange(image, QImage());
}

QImage Pictures::page(int page, const QSize &size)
{
    if (page <= PagesInView && size == PageSize) {
        QImage &image = decoded().pages[page - 1];
        if (!image.isNull())
            return std::exchange(image, QImage());
    }
    return decodePage(page, size);
}
