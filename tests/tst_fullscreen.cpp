// Full-screen viewing in a real window: F11 or the frame's button puts the playing movie over the
// whole screen, Esc or F11 brings it back, and the movie plays on throughout.
#include "app/catalogue.h"
#include "boxmovie.h"
#include "catalogueuser.h"
#include "movies/movietable.h"
#include "pagescript.h"
#include "player/heldpicture.h"
#include "player/player.h"
#include "probemovie.h"
#include "screencolour.h"
#include "swfactions.h"
#include "swfwriter.h"
#include "testmain.h"
#include "window/form21.h"
#include "window/windowoutline.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <csignal>
#include <memory>

class TestFullScreen : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void theMoviePlaysOnInFullScreen_data();
    void theMoviePlaysOnInFullScreen();
    void theHeldPictureShowsTheMovieWhereThePageWill();
    void nothingWithoutAMovie();
    void leavingTheMovieLeavesFullScreen();
    void aMovieCannotTakeTheScreen();

private:
    Player *player() const { return m_form->findChild<Player *>(); }
    QToolButton *fullScreenButton() const
    {
        return m_form->findChild<QToolButton *>(QStringLiteral("FullScreenButton"));
    }
    QScrollBar *stripBar() const
    {
        return m_form->findChild<QScrollArea *>()->horizontalScrollBar();
    }
    void press(Qt::Key key) { QTest::keyClick(m_form->windowHandle(), key); }
    // The size of the playing movie's drawing, in the page.
    QSize drawnSize()
    {
        const QVariantList size =
            pageScript(player(), QStringLiteral("(() => { const c = document.querySelector("
                                                "'ruffle-player:not(.prepared)')?.shadowRoot"
                                                ".querySelector('canvas'); return c ? [c.width, "
                                                "c.height] : []; })()"))
                .toList();
        return size.size() == 2 ? QSize(size.at(0).toInt(), size.at(1).toInt()) : QSize();
    }
    void cache(const QByteArray &movie);
    // Clicks the cached movie's tile and waits until the player's centre shows `colour`.
    bool play(QColor colour);
    QColor playerCentre() const
    {
        return screenColour(player()->mapToGlobal(player()->rect().center()));
    }
    bool screenCornersAre(QColor colour) const;

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<Form21> m_form;
};

namespace
{

const QString Tile = QStringLiteral("SpeedButton20");
const QColor Early(200, 40, 40);
const QColor Later(40, 60, 200);

// A movie that shows Early over its stage for its first second, then only its background, Later,
// and stops there: a movie started again would show Early once more.
QByteArray movingMovie()
{
    constexpr int FramesPerSecond = 12;
    SwfWriter swf(QSize(400, 300), FramesPerSecond, Later);
    QPainterPath stage;
    stage.addRect(0, 0, 400, 300);
    swf.place(swf.defineShape(stage, Early), 1);
    for (int frame = 0; frame < FramesPerSecond; ++frame)
        swf.showFrame();
    swf.remove(1);
    swf.doAction(SwfActions().stop());
    swf.showFrame();
    return swf.bytes();
}

// Where the box movie's box shows in a picture: the bounds of the pixels of its colour.
QRect boxIn(const QImage &picture)
{
    QRect box;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (qAbs(c.red() - Early.red()) + qAbs(c.green() - Early.green()) +
                    qAbs(c.blue() - Early.blue()) <
                60)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// Where the box shows in a player of `size`: the 400 x 300 stage fitted in and centred, the box
// half its size at its centre.
QRect boxPlace(QSize size)
{
    QRectF box(QPointF(), QSizeF(400, 300).scaled(size, Qt::KeepAspectRatio) / 2);
    box.moveCenter(QRectF(QPointF(), size).center());
    return box.toRect();
}

bool nearlyAt(const QRect &seen, const QRect &expected)
{
    constexpr int Px = 2; // smoothed edges, rounding
    const QMargins off(seen.left() - expected.left(), seen.top() - expected.top(),
                       seen.right() - expected.right(), seen.bottom() - expected.bottom());
    for (int edge : {off.left(), off.top(), off.right(), off.bottom()}) {
        if (qAbs(edge) > Px) {
            qWarning() << "seen at" << seen << "rather than" << expected;
            return false;
        }
    }
    return true;
}

} // namespace

void TestFullScreen::init()
{
    makeProgramFolder(m_folder);
    openCatalogue(m_form, QStringLiteral("http://127.0.0.1:9/"),
                  m_folder->filePath(QStringLiteral("catalogue")), Opened::WarmedUp);
}

void TestFullScreen::cleanup()
{
    m_form.reset();
}

void TestFullScreen::cache(const QByteArray &movie)
{
    QString name = MovieTable::find(Tile)->LocalName;
    QFile file(m_folder->filePath(name.replace(QLatin1Char('\\'), QLatin1Char('/'))));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(movie);
}

bool TestFullScreen::play(QColor colour)
{
    auto *tile = m_form->findChild<QToolButton *>(Tile);
    m_form->findChild<QScrollArea *>()->ensureWidgetVisible(tile);
    QTest::mouseClick(tile, Qt::LeftButton);
    return QTest::qWaitFor([&] { return playerCentre() == colour; }, 20000);
}

bool TestFullScreen::screenCornersAre(QColor colour) const
{
    const QRect screen = m_form->screen()->geometry();
    for (const QPoint corner :
         {screen.topLeft(), screen.topRight(), screen.bottomLeft(), screen.bottomRight()}) {
        if (screenColour(corner) != colour)
            return false;
    }
    return true;
}

void TestFullScreen::theMoviePlaysOnInFullScreen_data()
{
    QTest::addColumn<bool>("byButton");
    QTest::addColumn<Qt::Key>("leaveKey");
    QTest::newRow("F11, then Esc") << false << Qt::Key_Escape;
    QTest::newRow("F11, then F11") << false << Qt::Key_F11;
    QTest::newRow("button, then Esc") << true << Qt::Key_Escape;
}

void TestFullScreen::theMoviePlaysOnInFullScreen()
{
    QFETCH(bool, byButton);
    QFETCH(Qt::Key, leaveKey);
    cache(movingMovie());
    QVERIFY(play(Later));
    const QRect place = m_form->geometry();
    const QRegion outline = m_form->mask();
    QCOMPARE(outline, WindowOutline::region(1.0));
    // Outside the window: the desktop, which full screen covers.
    const QPoint outside = place.topLeft() - QPoint(5, 5);
    QVERIFY(m_form->screen()->geometry().contains(outside));
    const QColor desktop = screenColour(outside);
    QVERIFY(desktop != Later);

    auto *page = player()->findChild<PlayerPage *>();
    PlayerView *view = playerView();
    const qint64 renderer = page->renderProcessPid();
    const QUrl source = player()->source();
    QSignalSpy firstFrames(player(), &Player::firstFrame);
    QSignalSpy loads(page, &PlayerPage::loadFinished);
    QSignalSpy drawnAtNewSize(player(), &Player::drawnAtNewSize);

    QVERIFY(fullScreenButton()->isVisible());
    if (byButton)
        QTest::mouseClick(fullScreenButton(), Qt::LeftButton);
    else
        press(Qt::Key_F11);
    QVERIFY(m_form->isFullScreen());
    QTRY_VERIFY_WITH_TIMEOUT(screenCornersAre(Later), 10000);
    // The page's frame at the screen's size reaches the view: no limit ended the wait for it.
    QTRY_VERIFY_WITH_TIMEOUT(!drawnAtNewSize.isEmpty(), 10000);
    QCOMPARE(m_form->geometry(), m_form->screen()->geometry());
    QCOMPARE(player()->size(), m_form->size());
    QCOMPARE(playerCentre(), Later);
    // The picture first shown scaled gives way to one drawn at the screen's size.
    QTRY_COMPARE_WITH_TIMEOUT(drawnSize(), m_form->size(), 10000);

    press(leaveKey);
    QVERIFY(!m_form->isFullScreen());
    QVERIFY(player()->isShowing());
    QTRY_COMPARE_WITH_TIMEOUT(m_form->geometry(), place, 10000);
    QCOMPARE(m_form->mask(), outline);
    QTRY_COMPARE_WITH_TIMEOUT(screenColour(outside), desktop, 10000);
    QTRY_COMPARE(playerCentre(), Later);
    QTRY_COMPARE_WITH_TIMEOUT(drawnSize(), player()->size(), 10000);

    // The same movie went on in the same page and renderer: never loaded or started again.
    QCOMPARE(player()->source(), source);
    QCOMPARE(playerView(), view);
    QCOMPARE(page->renderProcessPid(), renderer);
    QCOMPARE(firstFrames.count(), 0);
    QCOMPARE(loads.count(), 0);

    // The keys work as before: Esc leaves the movie, then the strip moves.
    press(Qt::Key_Escape);
    QVERIFY(!player()->isShowing());
    QVERIFY(!fullScreenButton()->isVisible());
    stripBar()->setValue(100);
    press(Qt::Key_Right);
    QCOMPARE(stripBar()->value(), 110);
}

void TestFullScreen::theHeldPictureShowsTheMovieWhereThePageWill()
{
    cache(boxMovie(Later, Early));
    QSignalSpy firstFrame(player(), &Player::firstFrame); // with the stage's size and colour
    QVERIFY(play(Early));
    QTRY_VERIFY(!firstFrame.isEmpty());
    QSignalSpy drawnAtNewSize(player(), &Player::drawnAtNewSize);

    // Sent, not posted: nothing else runs before the picture is looked at.
    QKeyEvent f11(QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier);
    QCoreApplication::sendEvent(m_form.get(), &f11);
    QVERIFY(m_form->isFullScreen());
    HeldPicture *held = playerView()->heldPicture();
    QVERIFY(held->isVisible());
    // The view is a window of its own, which takes its new size from the window system.
    QTRY_COMPARE(QRectF(held->position(), held->size()), QRectF(player()->rect()));
    const QRect place = boxPlace(player()->size());
    QVERIFY(nearlyAt(boxIn(playerView()->grabWindow()), place));

    // Then the page's own drawing takes over, with the box where it was.
    QTRY_VERIFY_WITH_TIMEOUT(!drawnAtNewSize.isEmpty(), 10000);
    QVERIFY(!held->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(drawnSize(), player()->size(), 10000);
    const QRect onScreen(player()->mapToGlobal(QPoint()), player()->size());
    const auto shown = [&] {
        return m_form->screen()
            ->grabWindow(0, onScreen.x(), onScreen.y(), onScreen.width(), onScreen.height())
            .toImage();
    };
    QTRY_VERIFY_WITH_TIMEOUT(nearlyAt(boxIn(shown()), place), 10000);
}

void TestFullScreen::nothingWithoutAMovie()
{
    const QRect place = m_form->geometry();
    QVERIFY(!fullScreenButton()->isVisible());
    press(Qt::Key_F11);
    QVERIFY(!m_form->isFullScreen());
    QCOMPARE(m_form->geometry(), place);
    QVERIFY(m_form->isVisible());
}

void TestFullScreen::leavingTheMovieLeavesFullScreen()
{
    cache(movingMovie());
    QVERIFY(play(Later));
    const QRect place = m_form->geometry();
    press(Qt::Key_F11);
    QVERIFY(m_form->isFullScreen());
    QTRY_VERIFY_WITH_TIMEOUT(screenCornersAre(Later), 10000);

    // The renderer ends, as in a crash: the movie goes, and the window comes back without it.
    const qint64 renderer = player()->findChild<PlayerPage *>()->renderProcessPid();
    QVERIFY(renderer > 0);
    QCOMPARE(::kill(pid_t(renderer), SIGKILL), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!player()->isShowing(), 10000);
    QVERIFY(!m_form->isFullScreen());
    QTRY_COMPARE_WITH_TIMEOUT(m_form->geometry(), place, 10000);
    QCOMPARE(m_form->mask(), WindowOutline::region(1.0));
}

void TestFullScreen::aMovieCannotTakeTheScreen()
{
    cache(ProbeMovie::fullScreenOnClick());
    QVERIFY(play(ProbeMovie::Button));
    const QRect place = m_form->geometry();
    clickMovie();
    // Nothing to wait for but time: the request would be answered within it.
    QTest::qWait(2000);
    QVERIFY(!m_form->isFullScreen());
    QCOMPARE(m_form->geometry(), place);
    QVERIFY(!screenCornersAre(ProbeMovie::Background));
    QCOMPARE(playerCentre(), ProbeMovie::Button);
}

CATALOGUE_TEST_MAIN(TestFullScreen)
#include "tst_fullscreen.moc"
