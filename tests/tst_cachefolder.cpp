#include "movies/cachefolder.h"
#include "movies/movietable.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace
{

// What stands beside the program, under the cache folder's name, as it starts.
enum Beside { Nothing, Folder, ReadOnlyFolder, LinkToFolder, File };

} // namespace

// Which folder movies are kept in: "cygs" beside the program when it is there, else "cygs" in
// the user's data folder, made only when a movie is to be kept.
class TestCacheFolder : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void chosenFolder_data();
    void chosenFolder();
    void usersFolderIsMadeOnlyToKeep();
    void folderThatCannotBeMade_data();
    void folderThatCannotBeMade();

private:
    QString program() const { return m_program->filePath(QStringLiteral("catalogue")); }
    QString beside() const { return m_program->filePath(QStringLiteral("cygs")); }
    // The user's data folder as XDG names it, and the program's under it.
    QString dataHome() const { return m_home->filePath(QStringLiteral(".local/share")); }
    QString usersFolder() const
    {
        return dataHome() + QLatin1Char('/') + QCoreApplication::applicationName() +
               QStringLiteral("/cygs");
    }

    std::unique_ptr<QTemporaryDir> m_program;
    std::unique_ptr<QTemporaryDir> m_home;
};

void TestCacheFolder::init()
{
    m_program = std::make_unique<QTemporaryDir>();
    m_home = std::make_unique<QTemporaryDir>();
    // As for a user who never ran the program: not even the data folder is there yet.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome()));
}

void TestCacheFolder::chosenFolder_data()
{
    QTest::addColumn<int>("beside");
    QTest::addColumn<bool>("besideIsUsed");
    QTest::newRow("cygs beside the program") << int(Folder) << true;
    // A collection someone put there for users who may not write to it: its movies still play.
    QTest::newRow("read-only cygs beside the program") << int(ReadOnlyFolder) << true;
    QTest::newRow("a link to a folder beside the program") << int(LinkToFolder) << true;
    QTest::newRow("nothing beside the program") << int(Nothing) << false;
    QTest::newRow("a file named cygs beside the program") << int(File) << false;
}

void TestCacheFolder::chosenFolder()
{
    QFETCH(int, beside);
    QFETCH(bool, besideIsUsed);
    QTemporaryDir elsewhere;
    switch (beside) {
    case Folder:
        QVERIFY(QDir().mkdir(this->beside()));
        break;
    case ReadOnlyFolder:
        QVERIFY(QDir().mkdir(this->beside()));
        QVERIFY(QFile::setPermissions(this->beside(), QFile::ReadOwner | QFile::ExeOwner));
        break;
    case LinkToFolder:
        QVERIFY(QFile::link(elsewhere.path(), this->beside()));
        break;
    case File:
        QVERIFY(QFile(this->beside()).open(QIODevice::WriteOnly));
        break;
    }

    CacheFolder folder(program());
    const QString expected = besideIsUsed ? this->beside() : usersFolder();
    QCOMPARE(folder.path(), expected);
    QCOMPARE(folder.filePath(*MovieTable::find(QStringLiteral("SpeedButton100"))),
             expected + QStringLiteral("/052.swf"));
    QCOMPARE(folder.filePath(*MovieTable::find(QStringLiteral("SpeedButton8"))),
             expected + QString::fromUtf8("/渔夫和他的妻子(第三集.swf"));
    // Choosing and naming files make nothing.
    QVERIFY(!QFileInfo::exists(dataHome()));
}

void TestCacheFolder::usersFolderIsMadeOnlyToKeep()
{
    CacheFolder folder(program());
    QSignalSpy made(&folder, &CacheFolder::made);
    QVERIFY(!QFileInfo::exists(dataHome()));

    QVERIFY(folder.make());
    QVERIFY(QFileInfo(usersFolder()).isDir());
    QCOMPARE(made.size(), 1);
    QVERIFY(!QFileInfo::exists(beside()));

    // There already: nothing to make.
    QVERIFY(folder.make());
    QCOMPARE(made.size(), 1);
    CacheFolder again(program());
    QSignalSpy madeAgain(&again, &CacheFolder::made);
    QCOMPARE(again.path(), usersFolder());
    QVERIFY(again.make());
    QVERIFY(madeAgain.isEmpty());
}

void TestCacheFolder::folderThatCannotBeMade_data()
{
    QTest::addColumn<bool>("besideAtStart");
    QTest::newRow("cygs beside the program, removed meanwhile") << true;
    QTest::newRow("a file where the user's data folder goes") << false;
}

void TestCacheFolder::folderThatCannotBeMade()
{
    QFETCH(bool, besideAtStart);
    if (besideAtStart) {
        QVERIFY(QDir().mkdir(beside()));
    } else {
        QVERIFY(QDir().mkpath(dataHome()));
        QVERIFY(QFile(dataHome() + QLatin1Char('/') + QCoreApplication::applicationName())
                    .open(QIODevice::WriteOnly));
    }
    CacheFolder folder(program());
    QSignalSpy made(&folder, &CacheFolder::made);
    if (besideAtStart)
        QVERIFY(QDir().rmdir(beside()));

    QVERIFY(!folder.make());
    QVERIFY(made.isEmpty());
    // The folder beside the program is someone's to make, never the program's.
    QVERIFY(!QFileInfo::exists(beside()));
    QVERIFY(!QFileInfo::exists(usersFolder()));
}

QTEST_GUILESS_MAIN(TestCacheFolder)
#include "tst_cachefolder.moc"
