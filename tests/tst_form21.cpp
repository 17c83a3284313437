/*
 * Checks the catalogue window piece by piece: its shape and centring, the scrolling strip's
 * geometry, the wheel and focus rules, and the way clicks on tiles are reported. A fresh window is
 * opened before each test and dropped after it, so scroll position, focus and signal connections
 * never carry over. The tests reach widgets by object name and drive them in two ways, by calling
 * the strip's wheel handler directly or by sending real events to a widget. The second way also
 * exercises the focus rule that decides whether a wheel turn scrolls.
 */
#include "app/catalogue.h"
#include "catalogueuser.h"
#include "movies/movietable.h"
#include "movies/tileplacement.h"
#include "testmain.h"
#include "window/cataloguestrip.h"
#include "window/form21.h"
#include "window/metropolisstyle.h"
#include "window/screenfit.h"
#include "window/stylecatalogue.h"

#include <QApplication>
#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <memory>

// Counts the paint events of the widgets it watches.
class PaintCounter : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Only the filtered events of type Paint count, so update requests that have not yet led
        // to painting leave the count as it is.
        if (event->type() == QEvent::Paint)
            ++count;
        // False lets the event go on to the widget; true would swallow the paint and the tile
        // would never be drawn.
        return false;
    }
};

class TestForm21 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void windowShape();
    void stripGeometry();
    void pagePictures_data();
    void pagePictures();
    void wheelRunsToTheEndsAndBack();
    void wheelStep_data();
    void wheelStep();
    void firstWheelAfterShowScrolls();
    void pageClickBringsTheWheelBack();
    void everyTileDeliversItsOwnRow();
    void clickBetweenTilesPlaysNothing();
    void tileReportsItsClickBeforeRepainting();

private:
    CatalogueStrip *scrollBox() const;
    QScrollBar *bar() const { return scrollBox()->horizontalScrollBar(); }
    void turnWheel(QWidget *target, QPoint pos, int delta);

    std::unique_ptr<Form21> m_form;
};

void TestForm21::initTestCase()
{
    // Runs once, before any window is opened. If the style cannot be set, the failure here makes
    // Qt Test skip all the test functions, whose pixel sizes are checked exactly.
    QVERIFY(StyleCatalogue::trySetStyle(MetropolisStyle::styleName()));
}

void TestForm21::init()
{
    openCatalogue(m_form, QStringLiteral("http://127.0.0.1:9"),
                  QDir::temp().filePath(QStringLiteral("catalogue")));
}

void TestForm21::cleanup()
{
    m_form.reset();
}

CatalogueStrip *TestForm21::scrollBox() const
{
    return m_form->findChild<CatalogueStrip *>(QStringLiteral("ScrollBox1"));
}

void TestForm21::turnWheel(QWidget *target, QPoint pos, int delta)
{
    // The turn goes in as the angle delta, with the pixel delta left null; negative is toward the
    // user and moves the strip right.
    QWheelEvent event(pos, target->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Sent rather than posted, so the event has been handled on return and callers can compare the
    // bar's value at once.
    QApplication::sendEvent(target, &event);
}

void TestForm21::windowShape()
{
    QCOMPARE(m_form->size(), QSize(1200, 850));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    QCOMPARE(m_form->minimumSize(), m_form->maximumSize());
    QVERIFY(m_form->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Form21"));
    // The mask cuts the window's corner away, while its middle, half of 1200 by 850, belongs to
    // it.
    QVERIFY(!m_form->mask().contains(QPoint(5, 4)));
    QVERIFY(m_form->mask().contains(QPoint(600, 425)));
    // Centred in the first, smaller rectangle: (1920 - 1200) / 2 = 360 and (1040 - 850) / 2 = 95.
    // Centring in the full 1080 rows would give 115.
    QCOMPARE(Form21::screenCentre(ScreenFit::WindowSize, QRect(0, 0, 1920, 1040),
                                  QRect(0, 0, 1920, 1080)),
             QPoint(360, 95));
    QCOMPARE(
        Form21::screenCentre(ScreenFit::WindowSize, QRect(0, 0, 1025, 767), QRect(0, 0, 1025, 767)),
        QPoint(0, 0)); // (-87, -41) raised to the desktop's edges
    // One spare pixel on each axis halves to 0, so the window still starts at the desktop's
    // corner.
    QCOMPARE(
        Form21::screenCentre(ScreenFit::WindowSize, QRect(0, 0, 1201, 851), QRect(0, 0, 1201, 851)),
        QPoint(0, 0));
    const auto *frameButton = m_form->findChild<QToolButton *>(QStringLiteral("SpeedButton1"));
    QCOMPARE(frameButton->geometry(), QRect(1105, 389, 70, 67));
    QVERIFY(frameButton->autoRaise());
}

void TestForm21::stripGeometry()
{
    const auto *panel1 = m_form->findChild<QWidget *>(QStringLiteral("Panel1"));
    QCOMPARE(panel1->geometry(), QRect(93, 78, 1007, 684));
    QCOMPARE(scrollBox()->geometry(), QRect(1, 1, 1005, 682));
    // The horizontal bar takes 17 of the 682 rows, leaving 665, which is also the strip's full
    // height, so nothing is left to scroll vertically.
    QCOMPARE(scrollBox()->viewport()->size(), QSize(1005, 665));
    QCOMPARE(scrollBox()->widget()->size(), QSize(5750, 665));
    QVERIFY(!scrollBox()->verticalScrollBar()->isVisible());
    QCOMPARE(bar()->height(), 17);
    QCOMPARE(bar()->minimum(), 0);
    // The strip's width less the view's: 5750 - 1005 = 4745.
    QCOMPARE(bar()->maximum(), 4745);
    QCOMPARE(bar()->singleStep(), 8);
    QCOMPARE(bar()->pageStep(), 1005);
    // Without tracking, dragging the bar's handle reports its new value only on release;
    // setValue() still takes effect at once.
    QVERIFY(!bar()->hasTracking());
}

void TestForm21::pagePictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("left");
    // Typed from the page strip's table, page 1 to 10 from left to right.
    // clang-format off
    QTest::newRow("page 1")  << "Image9"  << 1;
    QTest::newRow("page 2")  << "Image8"  << 577;
    QTest::newRow("page 3")  << "Image7"  << 1153;
    QTest::newRow("page 4")  << "Image6"  << 1729;
    QTest::newRow("page 5")  << "Image5"  << 2305;
    QTest::newRow("page 6")  << "Image4"  << 2881;
    QTest::newRow("page 7")  << "Image3"  << 3457;
    QTest::newRow("page 8")  << "Image2"  << 4033;
    QTest::newRow("page 9")  << "Image11" << 4609;
    QTest::newRow("page 10") << "Image10" << 5185;
    // clang-format on
}

void TestForm21::pagePictures()
{
    QFETCH(QString, name);
    QFETCH(int, left);
    QWidget *strip = scrollBox()->widget();
    auto *picture = strip->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
    QVERIFY(picture);
    // Pictures are 576 wide and adjoin: page 2 starts at 1 + 576 = 577. Page 10 would end at 5185
    // + 576 = 5761, so the strip's 5750 pixels cut off its last 11.
    QCOMPARE(picture->geometry(), QRect(left, 1, 576, 663));
    // Between the first two rows of tiles the strip shows this picture and nothing above it.
    QCOMPARE(strip->childAt(left + 300, 130), picture);
}

void TestForm21::wheelRunsToTheEndsAndBack()
{
    // Each turn moves 10 pixels, so 474 turns reach 4740. The next has only 5 pixels left and
    // stops at 4745, and one more changes nothing.
    for (int run = 1; run <= 474; ++run)
        scrollBox()->ScrollBox1MouseWheel(-120);
    QCOMPARE(bar()->value(), 4740);
    scrollBox()->ScrollBox1MouseWheel(-120);
    QCOMPARE(bar()->value(), 4745);
    scrollBox()->ScrollBox1MouseWheel(-120);
    QCOMPARE(bar()->value(), 4745);
    QCOMPARE(scrollBox()->widget()->x(), -4745);
    scrollBox()->ScrollBox1MouseWheel(120);
    QCOMPARE(bar()->value(), 4735);
    // Steps count from where the bar stands, not from multiples of 10: 4735 less 473 turns of 10
    // leaves 5, and the last turn stops at 0.
    for (int run = 2; run <= 474; ++run)
        scrollBox()->ScrollBox1MouseWheel(120);
    QCOMPARE(bar()->value(), 5);
    scrollBox()->ScrollBox1MouseWheel(120);
    QCOMPARE(bar()->value(), 0);
}

void TestForm21::wheelStep_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("end");
    QTest::newRow("away at the left end") << 0 << 120 << 0;
    QTest::newRow("zero at the left end") << 0 << 0 << 0;
    // Only the sign of the delta matters, not its size. Zero counts as away from the user, so 100
    // becomes 90.
    QTest::newRow("zero elsewhere goes left") << 100 << 0 << 90;
    QTest::newRow("large toward") << 100 << -1200 << 110;
    QTest::newRow("large away") << 100 << 1200 << 90;
    QTest::newRow("fine toward") << 100 << -1 << 110;
    QTest::newRow("toward at the right end") << 4745 << -120 << 4745;
}

void TestForm21::wheelStep()
{
    QFETCH(int, start);
    QFETCH(int, delta);
    QFETCH(int, end);
    bar()->setValue(start);
    scrollBox()->ScrollBox1MouseWheel(delta);
    QCOMPARE(bar()->value(), end);
}

void TestForm21::firstWheelAfterShowScrolls()
{
    // The focus is on the strip from the start, so the wheel scrolls wherever the pointer is.
    QCOMPARE(m_form->focusWidget(), scrollBox());
    auto *tile = m_form->findChild<QToolButton *>(QStringLiteral("SpeedButton141"));
    turnWheel(tile, QPoint(10, 10), -120);
    QCOMPARE(bar()->value(), 10);
    auto *background = m_form->findChild<QWidget *>(QStringLiteral("Image1"));
    turnWheel(background, QPoint(40, 400), -120);
    QCOMPARE(bar()->value(), 20);
    turnWheel(background, QPoint(40, 400), 120);
    QCOMPARE(bar()->value(), 10);
}

void TestForm21::pageClickBringsTheWheelBack()
{
    m_form->setFocus(); // the focus leaves the strip
    auto *picture = m_form->findChild<QWidget *>(QStringLiteral("Image9"));
    turnWheel(picture, QPoint(300, 300), -120);
    // With the focus elsewhere, even a turn over a page picture leaves the strip still.
    QCOMPARE(bar()->value(), 0);

    QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(m_form->focusWidget(), scrollBox());
    turnWheel(picture, QPoint(300, 300), -120);
    QCOMPARE(bar()->value(), 10);
}

void TestForm21::everyTileDeliversItsOwnRow()
{
    QSignalSpy spy(m_form->strip(), &CatalogueStrip::tileClicked);
    for (const MovieEntry &entry : MovieTable::rows()) {
        auto *tile = m_form->findChild<QToolButton *>(entry.Tile);
        QVERIFY(tile);
        QCOMPARE(tile->parentWidget(), scrollBox()->widget());
        QCOMPARE(tile->geometry(), TilePlacement::tileRect(entry));
        // The strip is far wider than its view, so the tile is scrolled into view before it is
        // clicked.
        scrollBox()->ensureWidgetVisible(tile);
        QTest::mouseClick(tile, Qt::LeftButton);
        QCOMPARE(spy.size(), 1);
        // Taking the signal out empties the spy, so the size of 1 checked for the next tile counts
        // that tile's click alone.
        QCOMPARE(spy.takeFirst().at(0).value<MovieEntry>().Tile, entry.Tile);
    }
}

void TestForm21::clickBetweenTilesPlaysNothing()
{
    QSignalSpy spy(m_form->strip(), &CatalogueStrip::tileClicked);
    m_form->setFocus();
    // Between column 1 and column 2 of page 1, in the first row's band.
    QWidget *strip = scrollBox()->widget();
    const QPoint between(190, 60);
    QWidget *hit = strip->childAt(between);
    QCOMPARE(hit->objectName(), QStringLiteral("Image9"));
    // The click needs the picture's own coordinates: the picture lies at (1, 1) in the strip, so
    // (190, 60) becomes (189, 59).
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(strip, between));
    QCOMPARE(spy.size(), 0);
    QCOMPARE(m_form->focusWidget(), scrollBox());
}

void TestForm21::tileReportsItsClickBeforeRepainting()
{
    auto *tile = m_form->findChild<QToolButton *>(MovieTable::rows().first().Tile);
    PaintCounter paints;
    tile->installEventFilter(&paints);
    // Stays -1 if the click is never reported, which keeps that case apart from a report that came
    // before any paint, 0.
    int paintsAtClick = -1;
    // Only the window: the movie is not played (with no server, that would end in a message box).
    disconnect(m_form->strip(), &CatalogueStrip::tileClicked, nullptr, nullptr);
    // Must follow the disconnect above, which drops every receiver of the signal and would take
    // this one too.
    connect(m_form->strip(), &CatalogueStrip::tileClicked, this,
            [&] { paintsAtClick = paints.count; });
    QTest::mouseClick(tile, Qt::LeftButton);
    QCOMPARE(paintsAtClick, 0);
    QTRY_VERIFY(paints.count > 0); // it is still drawn pressed and released, a frame later
}

CATALOGUE_TEST_MAIN(TestForm21)
#include "tst_form21.moc"
