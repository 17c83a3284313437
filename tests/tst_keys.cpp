// The keys: Esc leaves a movie, and the strip moves by keys while it has the focus.
#include "app/catalogue.h"
#include "boxmovie.h"
#include "catalogueuser.h"
#include "movies/movietable.h"
#include "player/player.h"
#include "screencolour.h"
#include "testmain.h"
#include "window/form21.h"

#include <QDir>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

class TestKeys : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void stripKeys_data();
    void stripKeys();
    void stripKeysNeedTheStripFocused();
    void escLeavesTheMovieAndNeverCloses_data();
    void escLeavesTheMovieAndNeverCloses();

private:
    QScrollArea *scrollBox() const { return m_form->findChild<QScrollArea *>("ScrollBox1"); }
    QScrollBar *bar() const { return scrollBox()->horizontalScrollBar(); }
    // Through the window, as a keyboard's key: it goes to whatever has the focus.
    void press(Qt::Key key) { QTest::keyClick(m_form->windowHandle(), key); }
    QString cachedMovie() const
    {
        return m_folder->filePath(MovieTable::find(QStringLiteral("SpeedButton100"))->LocalName)
            .replace(QLatin1Char('\\'), QLatin1Char('/'));
    }

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<Form21> m_form;
};

void TestKeys::init()
{
    makeProgramFolder(m_folder);
    // One movie in the cache, so that a click plays it without a server.
    QFile movie(cachedMovie());
    QVERIFY(movie.open(QIODevice::WriteOnly));
    movie.write(boxMovie(Qt::white, Qt::red));
    movie.close();
    openCatalogue(m_form, QStringLiteral("http://127.0.0.1:9"),
                  m_folder->filePath(QStringLiteral("catalogue")), Opened::Active);
    QCOMPARE(m_form->focusWidget(), scrollBox());
}

void TestKeys::cleanup()
{
    m_form.reset();
}

void TestKeys::stripKeys_data()
{
    // The strip is 5750 pixels wide and its view 1005: it moves from 0 to 4745. A wheel step is
    // 10 pixels.
    QTest::addColumn<int>("start");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<int>("end");
    QTest::newRow("Right") << 100 << Qt::Key_Right << 110;
    QTest::newRow("Left") << 100 << Qt::Key_Left << 90;
    QTest::newRow("Left at the left end") << 0 << Qt::Key_Left << 0;
    QTest::newRow("Right near the right end") << 4739 << Qt::Key_Right << 4745;
    QTest::newRow("PageDown") << 100 << Qt::Key_PageDown << 1105;
    QTest::newRow("PageUp") << 2000 << Qt::Key_PageUp << 995;
    QTest::newRow("PageUp near the left end") << 500 << Qt::Key_PageUp << 0;
    QTest::newRow("PageDown near the right end") << 4000 << Qt::Key_PageDown << 4745;
    QTest::newRow("Home") << 3000 << Qt::Key_Home << 0;
    QTest::newRow("End") << 10 << Qt::Key_End << 4745;
}

void TestKeys::stripKeys()
{
    QFETCH(int, start);
    QFETCH(Qt::Key, key);
    QFETCH(int, end);
    bar()->setValue(start);
    press(key);
    QCOMPARE(bar()->value(), end);
    QCOMPARE(scrollBox()->widget()->x(), -end);
}

void TestKeys::stripKeysNeedTheStripFocused()
{
    m_form->setFocus();
    bar()->setValue(100);
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_PageDown, Qt::Key_End, Qt::Key_Home})
        press(key);
    QCOMPARE(bar()->value(), 100);
}

void TestKeys::escLeavesTheMovieAndNeverCloses_data()
{
    QTest::addColumn<bool>("movieFocused");
    QTest::newRow("strip focused") << false;
    QTest::newRow("movie focused") << true;
}

void TestKeys::escLeavesTheMovieAndNeverCloses()
{
    QFETCH(bool, movieFocused);
    auto *player = m_form->findChild<Player *>(QStringLiteral("ShockwaveFlash1"));
    auto *tile = m_form->findChild<QToolButton *>(QStringLiteral("SpeedButton100"));
    scrollBox()->ensureWidgetVisible(tile);
    QTest::mouseClick(tile, Qt::LeftButton);
    QVERIFY(player->isShowing());
    // A file not judged yet is read off the window's thread first.
    QTRY_COMPARE(player->source(), QUrl::fromLocalFile(cachedMovie()));
    if (movieFocused) {
        player->setFocus(); // its view, a window of its own
        QVERIFY(player->isAncestorOf(m_form->focusWidget()));
    }

    // A point of the stage's white background, where the strip shows something else.
    QWidget *view = scrollBox()->viewport();
    const QPoint at(40, 40);
    const QColor strip = view->grab().toImage().pixelColor(at);
    QVERIFY(strip != QColor(Qt::white));
    QTRY_COMPARE_WITH_TIMEOUT(screenColour(view->mapToGlobal(at)), QColor(Qt::white), 10000);

    // Like the frame button's first press: back to the strip, the movie dropped.
    press(Qt::Key_Escape);
    QVERIFY(!player->isShowing());
    QVERIFY(player->source().isEmpty());
    QVERIFY(m_form->isVisible());
    // The strip is on screen, over the engine waiting for the next movie, and takes the keys.
    QTRY_COMPARE(screenColour(view->mapToGlobal(at)), strip);
    QCOMPARE(m_form->focusWidget(), scrollBox());
    bar()->setValue(100);
    press(Qt::Key_Right);
    QCOMPARE(bar()->value(), 110);

    // With no movie showing, Esc does not close the window as the frame button would.
    press(Qt::Key_Escape);
    QVERIFY(m_form->isVisible());
}

CATALOGUE_TEST_MAIN(TestKeys)
#include "tst_keys.moc"
