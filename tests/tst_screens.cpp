// The window on the screen it opens on, run once per virtual screen (onscreen.sh): it fits the
// work area, scaled down as one whole where it must be, and a user's clicks, wheel and keys land
// where they should. Clicks, wheel turns and screen reads go through the X server in its own
// pixels, as a user's do.
#include "app/catalogue.h"
#include "boxmovie.h"
#include "catalogueuser.h"
#include "movies/movietable.h"
#include "movies/tileplacement.h"
#include "player/player.h"
#include "testmain.h"
#include "window/form21.h"
#include "window/metropolisstyle.h"
#include "window/screenfit.h"
#include "window/stylecatalogue.h"
#include "window/windowoutline.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace
{

// Where the strip's view lies in the window at factor 1: Panel1, then ScrollBox1 in it.
constexpr QPoint StripOrigin(93 + 1, 78 + 1);

const MovieEntry &firstOnPage(int page)
{
    for (const MovieEntry &entry : MovieTable::rows())
        if (entry.Page == page)
            return entry;
    qFatal("no tile on page %d", page);
}

} // namespace

class TestScreens : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void theWholeWindowIsOnTheScreen();
    void cutCornersFollowTheFrame();
    void clickAtTheScaledPlacePlaysThatMovie_data();
    void clickAtTheScaledPlacePlaysThatMovie();
    void wheelMovesByTheScaledStep();
    void fullScreenAndBack();
    void pagesAreDrawnFromPicturesWithTheScreensPixels();

private:
    QScreen *screen() const { return m_form->screen(); }
    qreal ratio() const { return screen()->devicePixelRatio(); }
    double factor() const { return m_form->width() / double(ScreenFit::WindowSize.width()); }
    QScrollBar *bar() const
    {
        return m_form->findChild<QScrollArea *>(QStringLiteral("ScrollBox1"))
            ->horizontalScrollBar();
    }
    // A point of the window at factor 1, in the X server's pixels.
    QPoint devicePoint(QPointF windowPoint) const
    {
        const QPointF global = QPointF(m_form->geometry().topLeft()) + windowPoint * factor();
        return (global * ratio()).toPoint();
    }
    QColor deviceColour(QPoint device) const
    {
        // The screen is read in its scaled pixels, from one at or before the point.
        const QPoint logical(qFloor(device.x() / ratio()), qFloor(device.y() / ratio()));
        const QImage grab = screen()->grabWindow(0, logical.x(), logical.y(), 3, 3).toImage();
        const QPoint inGrab =
            device - QPoint(qFloor(logical.x() * ratio()), qFloor(logical.y() * ratio()));
        return grab.pixelColor(inGrab.x(), inGrab.y());
    }
    void xdotool(const QStringList &arguments)
    {
        QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), arguments), 0);
    }
    void clickAt(QPoint device)
    {
        xdotool({"mousemove", "--sync", QString::number(device.x()), QString::number(device.y()),
                 "click", "1"});
    }
    QString cacheFile(const MovieEntry &entry) const
    {
        return m_folder->filePath(QString(entry.LocalName).replace(QLatin1Char('\\'), '/'));
    }

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<Form21> m_form;
};

void TestScreens::init()
{
    StyleCatalogue::trySetStyle(MetropolisStyle::styleName());
    makeProgramFolder(m_folder);
    // The tiles clicked play from the cache, each a movie of its own colour.
    for (const auto &[page, colour] : {std::pair(1, Qt::red), std::pair(10, Qt::blue)}) {
        QFile movie(cacheFile(firstOnPage(page)));
        QVERIFY(movie.open(QIODevice::WriteOnly));
        movie.write(boxMovie(colour, Qt::white));
    }
    openCatalogue(m_form, QStringLiteral("http://127.0.0.1:9"),
                  m_folder->filePath(QStringLiteral("catalogue")), Opened::Active);
}

void TestScreens::cleanup()
{
    m_form.reset();
}

void TestScreens::theWholeWindowIsOnTheScreen()
{
    const QRect available = screen()->availableGeometry();
    const QRect window = m_form->geometry();
    qInfo("screen %dx%d at %.2f, window %dx%d at (%d, %d), factor %.3f",
          screen()->geometry().width(), screen()->geometry().height(), ratio(), window.width(),
          window.height(), window.x(), window.y(), factor());
    QVERIFY(available.contains(window));
    if (available.width() >= ScreenFit::WindowSize.width() &&
        available.height() >= ScreenFit::WindowSize.height()) {
        // Where it fits, today's window exactly.
        QCOMPARE(window.size(), ScreenFit::WindowSize);
        QCOMPARE(m_form->mask(), WindowOutline::region(1.0));
        QCOMPARE(window.topLeft(), Form21::screenCentre(ScreenFit::WindowSize, available,
                                                        screen()->virtualGeometry()));
        return;
    }
    // Scaled as one whole, keeping its proportions, and clear of the screen's edges.
    QVERIFY(factor() < 1.0);
    QCOMPARE(window.height(), qRound(ScreenFit::WindowSize.height() * factor()));
    const bool clearSideways =
        window.left() - available.left() >= 9 && available.right() - window.right() >= 9;
    const bool clearUpright =
        window.top() - available.top() >= 9 && available.bottom() - window.bottom() >= 9;
    QVERIFY(clearSideways || clearUpright);
}

void TestScreens::cutCornersFollowTheFrame()
{
    const QColor desktop = deviceColour(devicePoint(QPointF(600, 1)));
    // Once the window is drawn, the frame shows below the outline's top edge.
    QTRY_VERIFY(deviceColour(devicePoint(QPointF(600, 30))) != desktop);
    // In the cut corners the desktop shows; just inside their curve, the frame.
    for (const QPointF corner :
         {QPointF(7, 6), QPointF(1192, 6), QPointF(7, 842), QPointF(1192, 842)})
        QCOMPARE(deviceColour(devicePoint(corner)), desktop);
    for (const QPointF inside :
         {QPointF(22, 20), QPointF(1177, 20), QPointF(22, 828), QPointF(1177, 828)})
        QVERIFY(deviceColour(devicePoint(inside)) != desktop);
}

void TestScreens::clickAtTheScaledPlacePlaysThatMovie_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("page 1") << 1 << QColor(Qt::red);
    QTest::newRow("page 10, after End") << 10 << QColor(Qt::blue);
}

void TestScreens::clickAtTheScaledPlacePlaysThatMovie()
{
    QFETCH(int, page);
    QFETCH(QColor, colour);
    const MovieEntry &entry = firstOnPage(page);
    const QPoint overStrip = devicePoint(QPointF(StripOrigin) + QPointF(300, 300));
    xdotool(
        {"mousemove", "--sync", QString::number(overStrip.x()), QString::number(overStrip.y())});
    if (page == TilePlacement::PageCount) {
        QTest::keyClick(m_form->windowHandle(), Qt::Key_End);
        QCOMPARE(bar()->value(), bar()->maximum());
    }
    auto *player = m_form->findChild<Player *>();
    QSignalSpy firstFrame(player, &Player::firstFrame);
    // The tile's centre at factor 1, less what the strip has moved, in the window's own pixels.
    const QPointF tile = QPointF(StripOrigin) + TilePlacement::tileRect(entry).center() -
                         QPointF(bar()->value() / factor(), 0);
    clickAt(devicePoint(tile));
    QVERIFY(firstFrame.wait(20000));
    QCOMPARE(player->source(), QUrl::fromLocalFile(cacheFile(entry)));
    // Above the movie's box, its background.
    QTRY_COMPARE_WITH_TIMEOUT(deviceColour(devicePoint(QPointF(600, 150))), colour, 10000);
}

void TestScreens::wheelMovesByTheScaledStep()
{
    const QPoint overStrip = devicePoint(QPointF(StripOrigin) + QPointF(300, 300));
    xdotool(
        {"mousemove", "--sync", QString::number(overStrip.x()), QString::number(overStrip.y())});
    const int step = qRound(10 * factor());
    for (int turn = 1; turn <= 3; ++turn) {
        xdotool({"click", "5"}); // a notch toward the user
        QTRY_COMPARE(bar()->value(), turn * step);
    }
    xdotool({"click", "4"});
    QTRY_COMPARE(bar()->value(), 2 * step);
    // The scroll range ends where the strip's right end meets the view's, as at factor 1.
    bar()->setValue(bar()->maximum());
    auto *strip = m_form->findChild<QScrollArea *>(QStringLiteral("ScrollBox1"));
    QCOMPARE(strip->widget()->mapTo(strip->viewport(), QPoint(strip->widget()->width(), 0)).x(),
             strip->viewport()->width());
    QVERIFY(qAbs(strip->widget()->width() / 5750.0 - factor()) < 0.001);
}

void TestScreens::fullScreenAndBack()
{
    clickAt(devicePoint(QPointF(StripOrigin) + TilePlacement::tileRect(firstOnPage(1)).center()));
    auto *player = m_form->findChild<Player *>();
    QTRY_VERIFY_WITH_TIMEOUT(player->isShowing(), 20000);
    const QRect place = m_form->geometry();
    const QRegion outline = m_form->mask();
    QTest::keyClick(m_form->windowHandle(), Qt::Key_F11);
    QVERIFY(m_form->isFullScreen());
    QTRY_COMPARE(m_form->geometry(), screen()->geometry());
    QCOMPARE(player->size(), m_form->size());
    QTest::keyClick(m_form->windowHandle(), Qt::Key_F11);
    QVERIFY(!m_form->isFullScreen());
    QTRY_COMPARE_WITH_TIMEOUT(m_form->geometry(), place, 10000);
    QCOMPARE(m_form->mask(), outline);
    QVERIFY(player->isShowing());
}

void TestScreens::pagesAreDrawnFromPicturesWithTheScreensPixels()
{
    if (ratio() * factor() < 2.0)
        QSKIP("the screen has less than twice the pixels of the pictures at 96 dpi");
    // Page 1's thumbnails as the screen shows them, against the page's pictures at 96 dpi and at
    // twice that, each brought to the screen's pixels.
    const QRect page = TilePlacement::pageRect(1);
    const QPoint topLeft = devicePoint(QPointF(StripOrigin) + page.topLeft());
    const QSize pixels = (QSizeF(page.size()) * factor() * ratio()).toSize();
    const QImage shown =
        screen()
            ->grabWindow(0, qRound(topLeft.x() / ratio()), qRound(topLeft.y() / ratio()),
                         qRound(pixels.width() / ratio()), qRound(pixels.height() / ratio()))
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    const auto difference = [](const QImage &a, const QImage &b) {
        qint64 sum = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y);
                const QRgb q = b.pixel(x, y);
                sum += qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) +
                       qAbs(qBlue(p) - qBlue(q));
            }
        return double(sum) / (a.width() * a.height());
    };
    // The detail a picture loses when brought down to the page's pixels at 96 dpi and back.
    const auto finerThan96Dpi = [&](const QImage &image) {
        const QImage down =
            image.scaled(page.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return difference(image,
                          down.scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_RGB32));
    };
    // The 96-dpi picture stretched up to the screen's pixels: what the screen would show without
    // the pictures at twice them.
    const QImage stretched =
        QImage(QStringLiteral(":/pictures/page01.jpg"))
            .scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    const double onScreen = finerThan96Dpi(shown);
    const double fromStretched = finerThan96Dpi(stretched);
    qInfo("detail finer than 96 dpi: on screen %.2f, in the stretched 96-dpi picture %.2f",
          onScreen, fromStretched);
    QVERIFY(onScreen > 1.5 * fromStretched);
}

CATALOGUE_TEST_MAIN(TestScreens)
#include "tst_screens.moc"
