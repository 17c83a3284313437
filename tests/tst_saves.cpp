// What movies save, as a child's game keeps its level: played again, from the cache or from
// the server, and in a new program, by Flash's rules of who reads what and how much. Real
// windows, the engine, movie servers on loopback, and the saves in this run's own data folder.
#include "app/catalogue.h"
#include "catalogueuser.h"
#include "movies/movietable.h"
#include "movieserver.h"
#include "pagescript.h"
#include "player/hangwatchdog.h"
#include "player/player.h"
#include "player/playerpage.h"
#include "savemovie.h"
#include "saves/saverules.h"
#include "screencolour.h"
#include "testmain.h"
#include "window/form21.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

namespace
{

const QString Game = QStringLiteral("SpeedButton100");  // /20101125//999/052.swf
const QString Other = QStringLiteral("SpeedButton101"); // /20101125//999/050.swf
const QString FrameButton = QStringLiteral("SpeedButton1");
const QString Progress = QStringLiteral("progress");
const QString Everywhere = QStringLiteral("/");

QString savesFile()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
        .filePath(QStringLiteral("saves.json"));
}

// The saves file's keys, by origin.
QMap<QString, QStringList> savedKeys()
{
    QFile file(savesFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QMap<QString, QStringList> keys;
    const QJsonObject origins = QJsonDocument::fromJson(file.readAll()).object();
    for (auto origin = origins.begin(); origin != origins.end(); ++origin)
        keys.insert(origin.key(), origin->toObject().keys());
    return keys;
}

} // namespace

class TestSaves : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void countsOnFromServerToCacheToNewProgram();
    void sharing_data();
    void sharing();
    void anotherOriginSeesNothing();
    void sizeLimit_data();
    void sizeLimit();
    void survivesTheEngine_data();
    void survivesTheEngine();
    void damagedSavesAreSetAside();

private:
    Player *player() const { return m_form->findChild<Player *>(); }
    void start(MovieServer *server);
    // Plays the tile's movie, waits for what it shows and leaves it; the count it showed,
    // 0 for a refused flush.
    int play(const QString &tile);
    int shownCount() const;

    QTemporaryDir m_movieRoot;
    QTemporaryDir m_otherRoot;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<MovieServer> m_server;
    std::unique_ptr<Form21> m_form;
};

void TestSaves::init()
{
    QFile::remove(savesFile());
    m_server = std::make_unique<MovieServer>(m_movieRoot.path());
    QVERIFY(m_server->listen());
    start(m_server.get());
}

void TestSaves::cleanup()
{
    m_form.reset();
    m_server.reset();
}

void TestSaves::start(MovieServer *server)
{
    m_form.reset(); // the program before ends first, writing what its movies saved
    makeProgramFolder(m_folder);
    openCatalogue(m_form, server->baseUrl(), m_folder->filePath(QStringLiteral("catalogue")),
                  Opened::WarmedUp);
}

int TestSaves::shownCount() const
{
    const QColor shown = screenColour(player()->mapToGlobal(player()->rect().center()));
    if (shown == SaveMovie::Refused)
        return 0;
    const qsizetype at = SaveMovie::countColours().indexOf(shown);
    return at < 0 ? -1 : int(at) + 1;
}

int TestSaves::play(const QString &tile)
{
    QSignalSpy shown(player(), &Player::firstFrame);
    clickButton(m_form.get(), tile);
    if (!QTest::qWaitFor([&] { return !shown.isEmpty() && shownCount() >= 0; }, 30000))
        return -1;
    const int count = shownCount();
    clickButton(m_form.get(), FrameButton); // the engine flushes what is left as it drops the movie
    return count;
}

void TestSaves::countsOnFromServerToCacheToNewProgram()
{
    serveMovie(m_movieRoot.path(), Game, SaveMovie::counter(Progress));
    QCOMPARE(play(Game), 1); // from the server
    QCOMPARE(play(Game), 2); // from the cache, which the first play filled
    QCOMPARE(m_server->requests().count(MovieTable::find(Game)->RemotePath), 1);

    start(m_server.get()); // a new program, with a new cache
    QCOMPARE(play(Game), 3);
    QCOMPARE(savedKeys().keys(), QStringList{SaveRules::originOf(QUrl(m_server->baseUrl()))});
    // Nothing else of the engine's is kept in the user's data folder: no cookies, caches or
    // databases of the page.
    QStringList kept;
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QDirIterator files(dataHome, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext())
        kept << QDir(dataHome).relativeFilePath(files.next());
    QCOMPARE(kept, QStringList{QStringLiteral("Catalogue/saves.json")});
}

void TestSaves::sharing_data()
{
    QTest::addColumn<QString>("firstPath"); // the local path each asks for; empty: its own
    QTest::addColumn<QString>("secondPath");
    QTest::addColumn<int>("firstShows");
    QTest::addColumn<int>("secondShows");
    QTest::newRow("both under /") << Everywhere << Everywhere << 1 << 2;
    QTest::newRow("both under their common folder")
        << QStringLiteral("/20101125") << QStringLiteral("/20101125/") << 1 << 2;
    QTest::newRow("each under its own path") << QString() << QString() << 1 << 1;
    QTest::newRow("one under /, one its own") << Everywhere << QString() << 1 << 1;
    QTest::newRow("under the other's path")
        << QString() << MovieTable::find(Game)->RemotePath << 1 << 0;
}

void TestSaves::sharing()
{
    QFETCH(QString, firstPath);
    QFETCH(QString, secondPath);
    QFETCH(int, firstShows);
    QFETCH(int, secondShows);
    serveMovie(m_movieRoot.path(), Game, SaveMovie::counter(Progress, firstPath));
    serveMovie(m_movieRoot.path(), Other, SaveMovie::counter(Progress, secondPath));
    QCOMPARE(play(Game), firstShows);
    QCOMPARE(play(Other), secondShows);
}

void TestSaves::anotherOriginSeesNothing()
{
    // The same host on another port is another origin, though the engine names saves by host.
    MovieServer other(m_otherRoot.path());
    QVERIFY(other.listen());
    serveMovie(m_movieRoot.path(), Game, SaveMovie::counter(Progress, Everywhere));
    serveMovie(m_otherRoot.path(), Game, SaveMovie::counter(Progress, Everywhere));
    QCOMPARE(play(Game), 1);
    QCOMPARE(play(Game), 2);

    start(&other);
    QCOMPARE(play(Game), 1);
    start(m_server.get());
    QCOMPARE(play(Game), 3);
}

void TestSaves::sizeLimit_data()
{
    QTest::addColumn<int>("firstPadding"); // bytes each movie keeps beside its count
    QTest::addColumn<int>("secondPadding");
    QTest::addColumn<int>("secondShows");
    QTest::newRow("one save within the limit") << 0 << 90 * 1024 << 1;
    QTest::newRow("one save over the limit") << 0 << 110 * 1024 << 0;
    // Two movies of one site, each keeping its own save: the limit is the site's.
    QTest::newRow("two saves over the limit together") << 60 * 1024 << 60 * 1024 << 0;
}

void TestSaves::sizeLimit()
{
    QFETCH(int, firstPadding);
    QFETCH(int, secondPadding);
    QFETCH(int, secondShows);
    serveMovie(m_movieRoot.path(), Game, SaveMovie::counter(Progress, {}, firstPadding));
    serveMovie(m_movieRoot.path(), Other, SaveMovie::counter(Progress, {}, secondPadding));
    QCOMPARE(play(Game), 1);
    QCOMPARE(play(Other), secondShows);
    QTRY_COMPARE(savedKeys().value(SaveRules::originOf(QUrl(m_server->baseUrl()))).size(),
                 secondShows == 0 ? 1 : 2);
    // What the store refused was never kept: a new program's movie counts from nothing.
    start(m_server.get());
    serveMovie(m_movieRoot.path(), Other, SaveMovie::counter(Progress));
    QCOMPARE(play(Other), secondShows + 1);
}

void TestSaves::survivesTheEngine_data()
{
    QTest::addColumn<bool>("stuck"); // else the renderer is killed
    QTest::newRow("killed renderer") << false;
    QTest::newRow("stuck movie") << true;
}

void TestSaves::survivesTheEngine()
{
    QFETCH(bool, stuck);
    // Both keep the same save, under "/".
    serveMovie(m_movieRoot.path(), Game,
               SaveMovie::counter(Progress, Everywhere, 0,
                                  stuck ? SaveMovie::After::Hanging : SaveMovie::After::Stopping));
    serveMovie(m_movieRoot.path(), Other, SaveMovie::counter(Progress, Everywhere));
    QSignalSpy lost(player(), &Player::engineLost);
    auto *page = player()->findChild<PlayerPage *>();
    QSignalSpy saved(page, &PlayerPage::saved);
    clickButton(m_form.get(), Game);
    QVERIFY(saved.wait(30000));
    if (stuck) {
        // Once the page has stopped answering, the movie is in its loop.
        QTRY_VERIFY_WITH_TIMEOUT(!pageScript(player(), QStringLiteral("1"), 1000).isValid(), 20000);
        QTest::qWait(HangWatchdog::StuckMs);
        clickButton(m_form.get(), FrameButton); // ends the stuck renderer
    } else {
        const qint64 pid = page->renderProcessPid();
        QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
        QTRY_COMPARE(lost.count(), 1);
    }
    QCOMPARE(play(Other), 2);
    start(m_server.get());
    QCOMPARE(play(Other), 3);
}

void TestSaves::damagedSavesAreSetAside()
{
    m_form.reset();
    QFile damaged(savesFile());
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("{\"http://127.0.0.1:80\": {\"127.0.0.1/x\": 7}");
    damaged.close();
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^Movie saves in .* set aside")));
    start(m_server.get());
    QVERIFY(QFile::exists(savesFile() + QStringLiteral(".damaged")));
    serveMovie(m_movieRoot.path(), Game, SaveMovie::counter(Progress));
    QCOMPARE(play(Game), 1);
    QCOMPARE(play(Game), 2);
}

CATALOGUE_TEST_MAIN(TestSaves)
#include "tst_saves.moc"
