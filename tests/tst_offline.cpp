// Offline marks on the tiles and keeping the whole demo collection offline, in a real window
// against the local movie server.
#include "app/catalogue.h"
#include "boxwatcher.h"
#include "catalogueuser.h"
#include "filecontents.h"
#include "movies/moviecache.h"
#include "movies/moviedownloads.h"
#include "movies/movietable.h"
#include "movies/offlinekeeper.h"
#include "movieserver.h"
#include "player/player.h"
#include "testmain.h"
#include "window/form21.h"
#include "window/metropolisstyle.h"
#include "window/stylecatalogue.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using Fault = MovieServer::Fault;

namespace
{

// What the window says at the end of keeping the collection, and without a cache folder.
QString failedSummary(int failed)
{
    return QString::fromUtf8("有 %1 部影片下载失败，请确保网络正常后再试").arg(failed);
}
const QString AllKept = QString::fromUtf8("全部影片都已保存在本机，断网也能观看");
QString folderMissing(const QString &folder)
{
    return QString::fromUtf8("文件夹 %1 不存在，也无法创建，不能离线保存影片").arg(folder);
}

// The mark lies within this square at the tile's top right corner.
constexpr int MarkCorner = 30;

} // namespace

// Each test gets a folder standing for the program's own, with "cygs" in it, a user's data
// folder of its own, and a server of the demo collection the build writes.
class TestOffline : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void marksFollowTheCacheFolder();
    void keepingTheCollectionWithFaults();
    void stalledRunStaysUsableAndCancelLeavesNothing();
    void usersFolderIsMadeForTheFirstMovieKept();
    void cacheFolderThatCannotBeMadeKeepsNothing_data();
    void cacheFolderThatCannotBeMadeKeepsNothing();

private:
    void makeWindow();
    QString cacheFile(const MovieEntry &entry) const;
    static QString demoFile(const MovieEntry &entry);
    void keep(const MovieEntry &entry);
    void click(QAbstractButton *button);
    QAbstractButton *button(const QString &name) const;
    QStringList cacheEntries() const;
    bool progressShown() const;
    QRect onWindow(const MovieEntry &entry) const;
    QImage tileOnScreen(const MovieEntry &entry) const;
    QRect markDifference(const MovieEntry &entry) const;
    bool markShown(const MovieEntry &entry) const;
    void saveScreenshot(const QRect &area, const QString &name) const;

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<QTemporaryDir> m_dataHome;
    std::unique_ptr<MovieServer> m_server;
    std::unique_ptr<Form21> m_form;
    QHash<QString, QImage> m_unmarked;
};

void TestOffline::initTestCase()
{
    QVERIFY(StyleCatalogue::trySetStyle(MetropolisStyle::styleName()));
}

void TestOffline::init()
{
    makeProgramFolder(m_folder);
    m_dataHome = std::make_unique<QTemporaryDir>();
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dataHome->path()));
    m_server = std::make_unique<MovieServer>(QStringLiteral(DEMO_DIR));
    QVERIFY(m_server->listen());
}

void TestOffline::cleanup()
{
    m_form.reset();
    m_server.reset();
}

void TestOffline::makeWindow()
{
    openCatalogue(m_form, m_server->baseUrl(), m_folder->filePath("catalogue"));
    m_form->findChild<MovieDownloads *>()->setStallTimeout(700);
}

QString TestOffline::cacheFile(const MovieEntry &entry) const
{
    return m_folder->filePath(QString(entry.LocalName).replace(QLatin1Char('\\'), '/'));
}

QString TestOffline::demoFile(const MovieEntry &entry)
{
    return QStringLiteral(DEMO_DIR) + QString(entry.RemotePath).replace("//", "/");
}

void TestOffline::keep(const MovieEntry &entry)
{
    QVERIFY(QFile::copy(demoFile(entry), cacheFile(entry)));
}

QAbstractButton *TestOffline::button(const QString &name) const
{
    return m_form->findChild<QAbstractButton *>(name);
}

void TestOffline::click(QAbstractButton *target)
{
    QVERIFY(target);
    QTest::mouseClick(target, Qt::LeftButton);
}

QStringList TestOffline::cacheEntries() const
{
    return QDir(m_folder->filePath(QStringLiteral("cygs")))
        .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden, QDir::Name);
}

bool TestOffline::progressShown() const
{
    const auto *display = m_form->findChild<QWidget *>(QStringLiteral("OfflineProgress"));
    return display && display->isVisible();
}

// The tile's rectangle in window coordinates.
QRect TestOffline::onWindow(const MovieEntry &entry) const
{
    const auto *tile = m_form->findChild<QWidget *>(entry.Tile);
    return QRect(tile->mapTo(m_form.get(), QPoint()), tile->size());
}

QImage TestOffline::tileOnScreen(const MovieEntry &entry) const
{
    return m_form->grab(onWindow(entry)).toImage().convertToFormat(QImage::Format_RGB32);
}

// Where the tile on screen differs from the same tile in a window that had no movie cached.
QRect TestOffline::markDifference(const MovieEntry &entry) const
{
    const QImage screen = tileOnScreen(entry);
    const QImage unmarked = m_unmarked.value(entry.Tile);
    QRect differs;
    for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
            if (unmarked.pixel(x, y) != screen.pixel(x, y))
                differs |= QRect(x, y, 1, 1);
        }
    }
    return differs;
}

bool TestOffline::markShown(const MovieEntry &entry) const
{
    const QRect differs = markDifference(entry);
    const QRect corner(onWindow(entry).width() - MarkCorner, 0, MarkCorner, MarkCorner);
    // Anything outside the corner is not the mark: a hovered tile, or a mark out of place.
    return !differs.isEmpty() && corner.contains(differs);
}

void TestOffline::saveScreenshot(const QRect &area, const QString &name) const
{
    QVERIFY(QDir().mkpath(QStringLiteral(OUTPUT_DIR)));
    QVERIFY(m_form->grab(area).save(QStringLiteral(OUTPUT_DIR "/") + name));
}

void TestOffline::marksFollowTheCacheFolder()
{
    // Column 1 of page 1, away from where the pointer rests.
    const QList<MovieEntry> &rows = MovieTable::rows();
    const MovieEntry &early = rows.at(0);
    const MovieEntry &clicked = rows.at(3);
    const MovieEntry &copied = rows.at(6);
    const MovieEntry &folder = rows.at(9);
    makeWindow();
    for (const MovieEntry *entry : {&early, &clicked, &copied, &folder})
        m_unmarked.insert(entry->Tile, tileOnScreen(*entry));
    m_form.reset();

    keep(early);
    QVERIFY(QDir().mkpath(cacheFile(folder))); // a folder is not a movie, for a click either
    makeWindow();

    QTRY_VERIFY_WITH_TIMEOUT(markShown(early), 20000); // once the movie engine has warmed up
    QVERIFY(markDifference(clicked).isNull());
    QVERIFY(markDifference(copied).isNull());
    QVERIFY(markDifference(folder).isNull());

    // A click downloads the movie; back on the strip, its tile has the mark.
    click(button(clicked.Tile));
    QTRY_VERIFY_WITH_TIMEOUT(MovieCache::isCached(cacheFile(clicked)), 10000);
    click(button(QStringLiteral("SpeedButton1")));
    QTRY_VERIFY(markShown(clicked));

    // A file copied in while the program runs, then one removed.
    keep(copied);
    QTRY_VERIFY(markShown(copied));
    saveScreenshot(QRect(94, 79, 600, 665), QStringLiteral("marks.png"));
    QVERIFY(QFile::remove(cacheFile(clicked)));
    QTRY_VERIFY(markDifference(clicked).isNull());
    QVERIFY(markShown(early));
    QVERIFY(markShown(copied));
    QVERIFY(markDifference(folder).isNull());
}

void TestOffline::keepingTheCollectionWithFaults()
{
    const QList<MovieEntry> &rows = MovieTable::rows();
    for (int row : {0, 50, 149})
        keep(rows.at(row));
    const QHash<QString, Fault> faults = {
        {rows.at(10).RemotePath, Fault::NotFound},
        {rows.at(40).RemotePath, Fault::ServerError},
        {rows.at(80).RemotePath, Fault::ResetMidBody},
        {rows.at(100).RemotePath, Fault::Stall},
        {rows.at(120).RemotePath, Fault::TruncatedBody},
    };
    makeWindow();
    OfflineKeeper *keeper = m_form->findChild<OfflineKeeper *>();

    // At every request, the movies asked for but not yet ended: never more than two.
    int ended = 0;
    int mostAtOnce = 0;
    connect(keeper, &OfflineKeeper::progress, this, [&ended](int done) { ended = done; });
    connect(m_server.get(), &MovieServer::requested, this, [&](const QString &path) {
        m_server->setFault(faults.value(path, Fault::None));
        mostAtOnce = qMax(mostAtOnce, int(m_server->requests().size()) - ended);
    });
    QSignalSpy progress(keeper, &OfflineKeeper::progress);
    BoxWatcher boxes;

    click(button(QStringLiteral("OfflineButton")));
    QTRY_VERIFY(progressShown()); // once the files already there are judged
    QTRY_COMPARE_WITH_TIMEOUT(boxes.texts, QStringList{failedSummary(5)}, 60000);
    QCOMPARE(mostAtOnce, OfflineKeeper::Parallel);
    QVERIFY(!progressShown());

    // Each missing movie asked for once; the ones already there not at all.
    QStringList expectedRequests;
    QStringList expectedFiles;
    qint64 downloadedBytes = 0;
    for (int row = 0; row < rows.size(); ++row) {
        const MovieEntry &entry = rows.at(row);
        const bool early = row == 0 || row == 50 || row == 149;
        if (!early)
            expectedRequests << entry.RemotePath;
        if (faults.contains(entry.RemotePath)) {
            QVERIFY(!QFileInfo::exists(cacheFile(entry)));
            continue;
        }
        QCOMPARE(fileContents(cacheFile(entry)), fileContents(demoFile(entry)));
        expectedFiles << QFileInfo(cacheFile(entry)).fileName();
        if (!early)
            downloadedBytes += QFileInfo(cacheFile(entry)).size();
    }
    QStringList requests = m_server->requests();
    requests.sort();
    expectedRequests.sort();
    QCOMPARE(requests, expectedRequests);
    expectedFiles.sort();
    QCOMPARE(cacheEntries(), expectedFiles); // no partial file left

    // The progress reached the end and counted at least the bytes of every movie downloaded.
    const QList<QVariant> last = progress.last();
    QCOMPARE(last.at(0).toInt(), 147);
    QCOMPARE(last.at(1).toInt(), 147);
    QVERIFY(last.at(2).toLongLong() >= downloadedBytes);

    // Again with the network well: only the five failed ones are fetched.
    m_server->disconnect(this);
    m_server->clearLog();
    click(button(QStringLiteral("OfflineButton")));
    QTRY_COMPARE_WITH_TIMEOUT(boxes.texts.size(), 2, 20000);
    QCOMPARE(boxes.texts.at(1), AllKept);
    QCOMPARE(m_server->requests().size(), 5);
    QCOMPARE(cacheEntries().size(), 150);

    // Nothing missing: nothing fetched, and the same summary.
    m_server->clearLog();
    click(button(QStringLiteral("OfflineButton")));
    QTRY_COMPARE(boxes.texts.size(), 3);
    QCOMPARE(boxes.texts.at(2), AllKept);
    QCOMPARE(m_server->requests(), QStringList());
}

void TestOffline::stalledRunStaysUsableAndCancelLeavesNothing()
{
    const QList<MovieEntry> &rows = MovieTable::rows();
    keep(rows.at(0));
    // Forty movies arrive whole; from then on every reply stops half way, until cancelled.
    connect(m_server.get(), &MovieServer::requested, this, [this] {
        if (m_server->requests().size() > 40)
            m_server->setFault(Fault::Stall);
    });
    makeWindow();
    BoxWatcher boxes;

    click(button(QStringLiteral("OfflineButton")));
    QTRY_VERIFY(progressShown());
    auto *label = m_form->findChild<QLabel *>(QStringLiteral("OfflineLabel"));
    auto *bar = m_form->findChild<QProgressBar *>(QStringLiteral("OfflineBar"));
    QVERIFY(label && bar);
    QTRY_COMPARE_WITH_TIMEOUT(bar->value(), 40, 20000);
    QTRY_COMPARE(m_server->requests().size(), 40 + OfflineKeeper::Parallel);
    QCOMPARE(bar->maximum(), 149);
    QVERIFY2(label->text().startsWith(QString::fromUtf8("离线保存：40 / 149 部影片，已下载 ")),
             qPrintable(label->text()));
    saveScreenshot(QRect(0, 380, 1200, 470), QStringLiteral("progress.png"));

    // Meanwhile the strip and the player work: a movie in the cache plays, and the frame button
    // leaves it.
    auto *player = m_form->findChild<Player *>();
    click(button(rows.at(0).Tile));
    QVERIFY(player->isShowing());
    QCOMPARE(player->source(), QUrl::fromLocalFile(cacheFile(rows.at(0))));
    click(button(QStringLiteral("SpeedButton1")));
    QVERIFY(!player->isShowing());
    QVERIFY(m_form->isVisible());

    click(m_form->findChild<QPushButton *>(QStringLiteral("OfflineCancel")));
    QVERIFY(!progressShown());
    QCOMPARE(cacheEntries().size(), 41); // the two stopped half way left nothing
    for (int row = 0; row <= 40; ++row)
        QCOMPARE(fileContents(cacheFile(rows.at(row))), fileContents(demoFile(rows.at(row))));
    QTest::qWait(300);
    QCOMPARE(m_server->requests().size(), 42); // nothing asked for after the cancel
    QVERIFY(boxes.texts.isEmpty());
    QCOMPARE(cacheEntries().size(), 41);
}

// Without a cache folder beside the program, the user's own is made for the first movie kept,
// and the marks follow it from then on.
void TestOffline::usersFolderIsMadeForTheFirstMovieKept()
{
    QVERIFY(QDir(m_folder->filePath(QStringLiteral("cygs"))).removeRecursively());
    const QString usersFolder = m_dataHome->filePath(QStringLiteral("Catalogue/cygs"));
    const MovieEntry &clicked = MovieTable::rows().at(3);
    openCatalogue(m_form, m_server->baseUrl(), m_folder->filePath("catalogue"));
    m_unmarked.insert(clicked.Tile, tileOnScreen(clicked));
    // The marks follow the cache from then on, before the folder is there.
    QTRY_VERIFY_WITH_TIMEOUT(m_form->player()->isReady(), 30000);
    QVERIFY(!QFileInfo::exists(m_dataHome->filePath(QStringLiteral("Catalogue"))));

    click(button(clicked.Tile));
    const QString kept = usersFolder + QLatin1Char('/') + QFileInfo(cacheFile(clicked)).fileName();
    QTRY_VERIFY_WITH_TIMEOUT(MovieCache::isCached(kept), 10000);
    QCOMPARE(fileContents(kept), fileContents(demoFile(clicked)));
    click(button(QStringLiteral("SpeedButton1")));
    QTRY_VERIFY(markShown(clicked));
    QVERIFY(!QFileInfo::exists(m_folder->filePath(QStringLiteral("cygs"))));
}

void TestOffline::cacheFolderThatCannotBeMadeKeepsNothing_data()
{
    QTest::addColumn<bool>("besideAtStart");
    // The program never makes the folder beside itself.
    QTest::newRow("cygs beside the program, removed meanwhile") << true;
    QTest::newRow("a file where the user's data folder goes") << false;
}

void TestOffline::cacheFolderThatCannotBeMadeKeepsNothing()
{
    QFETCH(bool, besideAtStart);
    const QString beside = m_folder->filePath(QStringLiteral("cygs"));
    QString folder = beside;
    if (besideAtStart) {
        makeWindow();
        QVERIFY(QDir(beside).removeRecursively());
    } else {
        QVERIFY(QDir(beside).removeRecursively());
        QVERIFY(
            QFile(m_dataHome->filePath(QStringLiteral("Catalogue"))).open(QIODevice::WriteOnly));
        folder = m_dataHome->filePath(QStringLiteral("Catalogue/cygs"));
        makeWindow();
    }
    BoxWatcher boxes;
    click(button(QStringLiteral("OfflineButton")));
    QTRY_COMPARE(boxes.texts, QStringList{folderMissing(folder)});
    QTest::qWait(200);
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY(!progressShown());
    QCOMPARE(m_server->requests(), QStringList());
    QVERIFY(!QFileInfo::exists(beside));
}

CATALOGUE_TEST_MAIN(TestOffline)
#include "tst_offline.moc"
