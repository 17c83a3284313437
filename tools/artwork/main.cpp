// Writes the catalogue's pictures and icons into the folder given as the only argument:
// pictures/background.png, pictures/fullscreen.png, pictures/page01.jpg .. page10.jpg, each also
// at twice the pixels for high-density screens (background@2x.png ...), and icon/catalogue.ico
// with icon/catalogue-<size>.png. The same input gives the same bytes on every run.

#include "backgroundartwork.h"
#include "iconartwork.h"
#include "icowriter.h"
#include "movies/tileplacement.h"
#include "pageartwork.h"
#include "titlefont.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>

namespace
{

constexpr int DotsPerMeter = 3780; // 96 dpi; pictures at twice the pixels are at twice that
constexpr int JpegQuality = 90;

// Fixes the density written into the files rather than taking the screen's.
QImage atDensity(QImage image, int scale = 1)
{
    image.setDotsPerMeterX(DotsPerMeter * scale);
    image.setDotsPerMeterY(DotsPerMeter * scale);
    return image;
}

bool save(const QImage &image, const QString &path, const QByteArray &format, int scale = 1)
{
    QImageWriter writer(path, format);
    if (format == "jpeg")
        writer.setQuality(JpegQuality);
    if (writer.write(atDensity(image, scale)))
        return true;
    qCritical("%s: %s", qPrintable(path), qPrintable(writer.errorString()));
    return false;
}

bool saveBytes(const QByteArray &bytes, const QString &path)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        return true;
    qCritical("%s: %s", qPrintable(path), qPrintable(file.errorString()));
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    // No screen is needed, and none should change the output.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    if (argc != 2) {
        qCritical("usage: artwork <src folder>");
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    if (!root.mkpath(QStringLiteral("window/pictures")) ||
        !root.mkpath(QStringLiteral("app/icon"))) {
        qCritical("cannot create folders in %s", argv[1]);
        return 1;
    }

    const std::optional<QFont> loaded = TitleFont::load();
    if (!loaded)
        return 1;
    const QFont font = *loaded;

    bool ok = true;
    for (int scale : {1, 2}) {
        const QString suffix = scale == 1 ? QString() : QStringLiteral("@2x");
        ok = save(BackgroundArtwork::render(scale),
                  root.filePath("window/pictures/background" + suffix + ".png"), "png", scale) &&
             ok;
        ok = save(BackgroundArtwork::fullScreenButton(scale),
                  root.filePath("window/pictures/fullscreen" + suffix + ".png"), "png", scale) &&
             ok;
    }

    const PageArtwork pages(font);
    for (int page = 1; page <= TilePlacement::PageCount; ++page) {
        const QString name =
            QStringLiteral("window/pictures/page%1").arg(page, 2, 10, QLatin1Char('0'));
        ok = save(pages.render(page, PageArtwork::StoredSize), root.filePath(name + ".jpg"),
                  "jpeg") &&
             ok;
        ok = save(pages.render(page, PageArtwork::DoubleSize), root.filePath(name + "@2x.jpg"),
                  "jpeg", 2) &&
             ok;
    }

    QList<QImage> icons;
    for (int size : {256, 48, 32, 24, 16}) {
        const QImage icon = atDensity(IconArtwork::render(size));
        const QString name = QStringLiteral("app/icon/catalogue-%1.png").arg(size);
        ok = save(icon, root.filePath(name), "png") && ok;
        icons.append(icon);
    }
    ok = saveBytes(IcoWriter::encode(icons), root.filePath("app/icon/catalogue.ico")) && ok;

    return ok ? 0 : 1;
}
