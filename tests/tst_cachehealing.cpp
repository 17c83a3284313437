// A file in the cache that is not a whole movie is fetched again and replaced; a whole one is
// played and left alone.
#include "app/catalogue.h"
#include "boxmovie.h"
#include "boxwatcher.h"
#include "catalogueuser.h"
#include "filecontents.h"
#include "movies/movietable.h"
#include "movieserver.h"
#include "player/player.h"
#include "realsizemovie.h"
#include "testmain.h"
#include "window/form21.h"

#include <QDir>
#include <QFile>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace
{

const QString Tile = QStringLiteral("SpeedButton100");

} // namespace

class TestCacheHealing : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void brokenFileIsFetchedAgain_data();
    void brokenFileIsFetchedAgain();
    void wholeFileIsLeftAlone();

private:
    void click();

    std::unique_ptr<QTemporaryDir> m_folder;
    QTemporaryDir m_served;
    std::unique_ptr<MovieServer> m_server;
    std::unique_ptr<Form21> m_form;
    QString m_cached;
    QByteArray m_movie;
};

// The served movie is written once for all cases; each case's own server serves this same folder.
void TestCacheHealing::initTestCase()
{
    m_movie = boxMovie(Qt::darkGreen, Qt::yellow);
    const QString served = m_served.path() + MovieTable::find(Tile)->RemotePath;
    QVERIFY(QDir().mkpath(QFileInfo(served).absolutePath()));
    QFile file(served);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(m_movie);
}

// Each case starts afresh: a program folder, a server and a window of its own.
void TestCacheHealing::init()
{
    // The folder and its cygs come first, so that the window finds its cache there when it is
    // built, and the server listens before its address is handed over.
    makeProgramFolder(m_folder);
    m_cached = m_folder->filePath(QStringLiteral("cygs/052.swf"));
    m_server = std::make_unique<MovieServer>(m_served.path());
    QVERIFY(m_server->listen());
    openCatalogue(m_form, m_server->baseUrl(), m_folder->filePath("catalogue"));
}

void TestCacheHealing::cleanup()
{
    // The window goes before the server it fetches from. The program folder stays until the next
    // init() replaces it, when no window uses it any more.
    m_form.reset();
    m_server.reset();
}

void TestCacheHealing::click()
{
    auto *tile = m_form->findChild<QToolButton *>(Tile);
    m_form->findChild<QScrollArea *>()->ensureWidgetVisible(tile);
    QTest::mouseClick(tile, Qt::LeftButton);
}

void TestCacheHealing::brokenFileIsFetchedAgain_data()
{
    QTest::addColumn<QByteArray>("contents");
    const QByteArray movie = boxMovie(Qt::darkGreen, Qt::yellow);
    // The first eight bytes, signature, version and length, are kept and the signature is turned
    // into that of a compressed movie. The header then looks right, but a run of 'z' is no zlib
    // stream, so only inflating the body shows the damage.
    QByteArray compressed = movie.left(8) + QByteArray(200, 'z');
    compressed[0] = 'C';
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("no signature") << QByteArray("<html>Service unavailable</html>");
    QTest::newRow("cut short") << movie.left(movie.size() - 1);
    QTest::newRow("compressed body that does not inflate") << compressed;
    // A real-size cartoon cut short, as by an interrupted copy: read off the window's thread.
    const QByteArray big = RealSizeMovie::build(0, 3000000, SwfWriter::Compression::Zlib);
    // Two thirds of a valid stream inflate without error up to the cut, so the fault shows only
    // where the data ends too soon.
    QTest::newRow("big compressed movie cut short") << big.left(big.size() * 2 / 3);
}

void TestCacheHealing::brokenFileIsFetchedAgain()
{
    QFETCH(QByteArray, contents);
    QFile file(m_cached);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
    // Closing flushes the bytes to disk before the click makes the program look at them.
    file.close();
    BoxWatcher boxes;

    click();
    // The fetch runs while the event loop turns, so the test waits until the served bytes have
    // replaced the broken ones.
    QTRY_COMPARE_WITH_TIMEOUT(fileContents(m_cached), m_movie, 15000);
    // Exactly one request: the broken file is neither accepted nor fetched twice.
    QCOMPARE(m_server->requests(), QStringList{MovieTable::find(Tile)->RemotePath});
    // Hidden files are listed too, so a temporary file left over from the download would fail the
    // check.
    QCOMPARE(QDir(m_folder->filePath(QStringLiteral("cygs"))).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("052.swf")});
    QVERIFY(boxes.texts.isEmpty());
}

void TestCacheHealing::wholeFileIsLeftAlone()
{
    QFile file(m_cached);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(m_movie);
    file.close();
    // Equal bytes alone would not show a rewrite with the same contents; the modification time is
    // there to catch that.
    const QDateTime written = QFileInfo(m_cached).lastModified();

    auto *player = m_form->findChild<Player *>();
    QSignalSpy firstFrame(player, &Player::firstFrame);
    click();
    QVERIFY(firstFrame.wait(15000)); // it plays
    QCOMPARE(player->source(), QUrl::fromLocalFile(m_cached));
    // Checked after the first frame, so the movie is already playing, from the cached file and
    // without a single request.
    QCOMPARE(m_server->requests(), QStringList());
    QCOMPARE(fileContents(m_cached), m_movie);
    QCOMPARE(QFileInfo(m_cached).lastModified(), written);
}

CATALOGUE_TEST_MAIN(TestCacheHealing)
#include "tst_cachehealing.moc"
