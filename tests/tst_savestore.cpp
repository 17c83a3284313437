// The saves store on its own: Flash's rules of which movie reads which save, each site's limit,
// the file across runs, and a damaged file. No window, no engine.
#include "saves/saverules.h"
#include "saves/savestore.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// Same origin and folder, different last segment: the two movies can share saves kept at a folder
// or the root, but not those under their own paths. The double slash adds an empty segment to the
// path.
const QUrl Game(QStringLiteral("http://movies.example:8080/2010//999/052.swf"));
const QUrl Sibling(QStringLiteral("http://movies.example:8080/2010//999/050.swf"));

} // namespace

class TestSaveStore : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test and each table row, so no saves carry over. The stores are locals of
    // the tests and are gone before their folder is replaced.
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }
    void mayUse_data();
    void mayUse();
    void keptAcrossRunsByOriginAndPath();
    void limitIsTheSites();
    void writtenWhileAMovieSavesOnAndOn();
    void damagedFileIsSetAside_data();
    void damagedFileIsSetAside();

private:
    QString file() const { return m_dir->filePath(QStringLiteral("saves.json")); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSaveStore::mayUse_data()
{
    QTest::addColumn<QUrl>("movie");
    QTest::addColumn<QString>("key"); // as the engine names it: <host>/<local path>/<name>
    QTest::addColumn<bool>("allowed");
    // clang-format off
    QTest::newRow("its own path")             << Game << "movies.example/2010//999/052.swf/so" << true;
    QTest::newRow("a folder above it")        << Game << "movies.example/2010//999/so" << true;
    QTest::newRow("the empty path above")     << Game << "movies.example/2010/so" << true;
    QTest::newRow("the site's root")          << Game << "movies.example//so" << true;
    // The local path is empty here and the name is "#game/level", so the last slash does not
    // always mark where the name starts.
    QTest::newRow("a name with slashes")      << Game << "movies.example//#game/level" << true;
    QTest::newRow("a sibling's path")         << Game << "movies.example/2010//999/050.swf/so" << false;
    // "/201" begins "/2010" as text but is not a whole segment of it.
    QTest::newRow("part of a segment")        << Game << "movies.example/201/so" << false;
    QTest::newRow("below its own path")       << Game << "movies.example/2010//999/052.swf/x/so" << false;
    QTest::newRow("another host")             << Game << "other.example//so" << false;
    // The host has to match whole; "example" is only the end of "movies.example".
    QTest::newRow("a host ending like it")    << Game << "example//so" << false;
    QTest::newRow("no name")                  << Game << "movies.example/2010/" << false;
    QTest::newRow("a local file's movie")     << QUrl("file:///tmp/052.swf") << "localhost//so" << false;
    // clang-format on
}

void TestSaveStore::mayUse()
{
    QFETCH(QUrl, movie);
    QFETCH(QString, key);
    QFETCH(bool, allowed);
    QCOMPARE(SaveRules::mayUse(movie, key), allowed);
}

void TestSaveStore::keptAcrossRunsByOriginAndPath()
{
    const QString own = QStringLiteral("movies.example/2010//999/052.swf/so");
    const QString shared = QStringLiteral("movies.example//so");
    {
        SaveStore store(file());
        QVERIFY(store.put(Game, own, "level 3"));
        QVERIFY(store.put(Game, shared, "score 10"));
        QVERIFY(store.put(Game, own, "level 4")); // the last one counts
    }                                             // written as the store goes, if not before

    // The first store has ended with its block, so what this one returns was read from the file.
    SaveStore store(file());
    const MovieSaves game = store.savesFor(Game);
    QCOMPARE(game.entries, (QMap<QString, QByteArray>{{own, "level 4"}, {shared, "score 10"}}));
    // Room leaves out the saves the movie can read itself. Game reads both, so it has the whole
    // limit; Sibling cannot read Game's own save, so that one's size comes off its room below.
    QCOMPARE(game.room, SaveRules::OriginLimit);
    const MovieSaves sibling = store.savesFor(Sibling);
    QCOMPARE(sibling.entries, (QMap<QString, QByteArray>{{shared, "score 10"}}));
    QCOMPARE(sibling.room, SaveRules::OriginLimit - SaveRules::sizeOf(own, "level 4"));
    // The same host and path at another port or scheme is another site.
    for (const char *other : {"http://movies.example:8081/2010//999/052.swf",
                              "https://movies.example:8080/2010//999/052.swf"})
        QVERIFY(store.savesFor(QUrl(other)).entries.isEmpty());

    store.remove(Game, own);
    QCOMPARE(store.savesFor(Game).entries.keys(), QStringList{shared});
}

void TestSaveStore::limitIsTheSites()
{
    SaveStore store(file());
    const QString own = QStringLiteral("movies.example/2010//999/052.swf/so");
    const QString siblings = QStringLiteral("movies.example/2010//999/050.swf/so");
    // Takes off what the key alone counts, so that key and value together come to exactly the size
    // asked for.
    const auto filling = [](const QString &key, qint64 size) {
        return QByteArray(size - SaveRules::sizeOf(key, {}), 'x');
    };
    QVERIFY(store.put(Game, own, filling(own, 60 * 1024)));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Refused .*limit")));
    // 60 KiB are taken, and 60 more would make 120, over the site's 100 KiB. The next put brings
    // the total to exactly 100, which is still allowed.
    QVERIFY(!store.put(Sibling, siblings, filling(siblings, 60 * 1024)));
    QVERIFY(store.put(Sibling, siblings, filling(siblings, 40 * 1024))); // just fits
    // A save taking another's place counts without the one it replaces.
    QVERIFY(store.put(Game, own, filling(own, 60 * 1024)));
    // The limit of 100 KiB less the sibling's 40; Game's own 60 are not counted against it.
    QCOMPARE(store.savesFor(Game).room, 60 * 1024);
    // Not its own: refused whatever its size.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Refused .*own")));
    QVERIFY(!store.put(Game, siblings, "x"));
    // The refused put left the sibling's 40 KiB save in place instead of replacing it with "x".
    QCOMPARE(store.savesFor(Sibling).entries.value(siblings).size(),
             filling(siblings, 40 * 1024).size());
}

void TestSaveStore::writtenWhileAMovieSavesOnAndOn()
{
    // As a game that flushes every frame: the file is written meanwhile, not only at the end.
    SaveStore store(file());
    const QString key = QStringLiteral("movies.example//so");
    // qWaitFor calls the lambda until it returns true or the time is up, so each poll is also one
    // more save, about 40 ms after the last. A store that restarted a longer delay at each put
    // would never write here.
    const bool written = QTest::qWaitFor(
        [&, frame = 0]() mutable {
            store.put(Game, key, QByteArray::number(++frame));
            // qWait runs the event loop, so timers can fire between saves; a plain sleep would
            // hold them up.
            QTest::qWait(40);
            // The store is still alive at this point, so the write at its end cannot make the test
            // pass.
            return QFileInfo::exists(file());
        },
        10 * SaveStore::WriteDelayMs);
    QVERIFY(written);
}

void TestSaveStore::damagedFileIsSetAside_data()
{
    QTest::addColumn<QByteArray>("contents"); // empty: a folder in its place
    QTest::newRow("not JSON") << QByteArray("{\"http://movies.example:8080\": {");
    // This and the next row are valid JSON, origin to key to value, so the damage shows only when
    // the values themselves are checked.
    QTest::newRow("a value not base64")
        << QByteArray("{\"http://movies.example:8080\": {\"movies.example//so\": \"**\"}}");
    QTest::newRow("a value not text")
        << QByteArray("{\"http://movies.example:8080\": {\"movies.example//so\": 7}}");
    QTest::newRow("a folder") << QByteArray();
}

void TestSaveStore::damagedFileIsSetAside()
{
    QFETCH(QByteArray, contents);
    if (contents.isEmpty()) {
        // A folder named saves.json cannot be opened as a file, which tests a failing open rather
        // than bad contents.
        QVERIFY(QDir().mkpath(file()));
    } else {
        QFile damaged(file());
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write(contents);
    }
    // Has to come before the store is made. It also makes the test fail if the warning never
    // appears.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("set aside")));
    {
        SaveStore store(file());
        QVERIFY(store.savesFor(Game).entries.isEmpty());
        // Damage does not stop the store: it starts empty and takes new saves at once.
        QVERIFY(store.put(Game, QStringLiteral("movies.example//so"), "fresh"));
    }
    QVERIFY(QFileInfo::exists(file() + QStringLiteral(".damaged")));
    // A further store reads the fresh save back, so the file's name was free again for writing
    // after the damaged one, or the folder, had been moved aside.
    QCOMPARE(SaveStore(file()).savesFor(Game).entries.value(QStringLiteral("movies.example//so")),
             QByteArray("fresh"));
}

QTEST_GUILESS_MAIN(TestSaveStore)
#include "tst_savestore.moc"
