#include "app/catalogue.h"
#include "app/playback.h"
#include "boxmovie.h"
#include "boxwatcher.h"
#include "catalogueuser.h"
#include "fillermovie.h"
#include "moviecolour.h"
#include "movies/filedownload.h"
#include "movies/moviecache.h"
#include "movies/moviedownloads.h"
#include "movies/movietable.h"
#include "movieserver.h"
#include "pagescript.h"
#include "player/player.h"
#include "realsizemovie.h"
#include "screencolour.h"
#include "testmain.h"
#include "window/form21.h"

#include <QDir>
#include <QFile>
#include <QNetworkReply>
#include <QProgressBar>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using Fault = MovieServer::Fault;

// What the window says when a movie cannot be fetched.
const QString DownloadError = QString::fromUtf8("下载出错，请确保网络正常");

// Each test gets a folder that stands in for the program's own: the executable's path in it,
// and the cache folder "cygs" beside it. The movie server serves a folder of movie files.
class TestPlayback : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void cacheHitTouchesNoNetwork_data();
    void cacheHitTouchesNoNetwork();
    void remotePlayFillsTheCache();
    void cacheNamesOfSpecialRows_data();
    void cacheNamesOfSpecialRows();
    void folderAtTheCachePathTakesTheRemoteBranch();
    void failedDownload_data();
    void failedDownload();
    void missingCacheFolderIsNotCreated();
    void refusedAddressShowsTheMessageAndDownloadsNothing();
    void frameButton();
    void frameButtonWhileTheEngineWarmsUp();
    void clickRightAfterTheWindowShows();
    void closingDuringADownload();
    void secondTileDuringADownload();
    void aClickAfterTheEngineSleptPlays();
    void progressWhileAMovieArrives();
    void cachePath_data();
    void cachePath();

private:
    void makeWindow();
    Playback *playback() const { return m_form->findChild<Playback *>(); }
    QString cacheFile(const QString &tile) const;
    void serve(const QString &tile, const QByteArray &bytes)
    {
        serveMovie(m_served->path(), tile, bytes);
    }
    void click(const QString &name) { clickButton(m_form.get(), name); }
    bool clickAndWaitForThePlayer(const QString &tile);
    bool downloading() const;
    QStringList leftovers() const;
    // On screen, at the left edge of the stage: the movie's background.
    static QColor stageColour(const Player *player)
    {
        return screenColour(player->mapToGlobal(QPoint(20, player->height() / 2)));
    }

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<QTemporaryDir> m_served;
    std::unique_ptr<MovieServer> m_server;
    std::unique_ptr<Form21> m_form;
    QString m_executable;
};

void TestPlayback::init()
{
    makeProgramFolder(m_folder);
    m_served = std::make_unique<QTemporaryDir>();
    m_executable = m_folder->filePath(QStringLiteral("catalogue"));
    m_server = std::make_unique<MovieServer>(m_served->path());
    QVERIFY(m_server->listen());
    makeWindow();
}

void TestPlayback::makeWindow()
{
    openCatalogue(m_form, m_server->baseUrl(), m_executable);
    m_form->findChild<MovieDownloads *>()->setStallTimeout(700);
}

void TestPlayback::cleanup()
{
    m_form.reset();
    m_server.reset();
}

QString TestPlayback::cacheFile(const QString &tile) const
{
    QString name = MovieTable::find(tile)->LocalName;
    return m_folder->filePath(name.replace(QLatin1Char('\\'), QLatin1Char('/')));
}

// Clicks the tile and waits until the player has shown the movie's first frame or given up on
// it; by then any fetch of the movie has reached the server.
bool TestPlayback::clickAndWaitForThePlayer(const QString &tile)
{
    auto *player = m_form->findChild<Player *>();
    QSignalSpy shown(player, &Player::firstFrame);
    QSignalSpy failed(player, &Player::movieFailed);
    click(tile);
    return QTest::qWaitFor([&] { return !shown.isEmpty() || !failed.isEmpty(); }, 20000);
}

// A download lives from the click until it has ended and reported; once none is left, none can
// report again.
bool TestPlayback::downloading() const
{
    return !m_form->findChildren<FileDownload *>().isEmpty();
}

QStringList TestPlayback::leftovers() const
{
    return QDir(m_folder->filePath(QStringLiteral("cygs")))
        .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
}

void TestPlayback::cacheHitTouchesNoNetwork_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("serverUp");
    QTest::newRow("a movie") << fillerMovie(64) << true;
    QTest::newRow("server down") << fillerMovie(64) << false;
}

void TestPlayback::cacheHitTouchesNoNetwork()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, serverUp);
    QFile file(cacheFile(QStringLiteral("SpeedButton100")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
    file.close();
    const QString base = m_server->baseUrl();
    if (!serverUp)
        m_server.reset();
    BoxWatcher boxes;

    QVERIFY(clickAndWaitForThePlayer(QStringLiteral("SpeedButton100")));
    auto *player = m_form->findChild<Player *>(QStringLiteral("ShockwaveFlash1"));
    QVERIFY(player->isShowing());
    QCOMPARE(player->geometry(), QRect(1, 1, 1005, 682));
    QCOMPARE(player->source(), QUrl::fromLocalFile(file.fileName()));
    QCOMPARE(playback()->DestFile(), file.fileName());
    QCOMPARE(playback()->SourceFile(), base + "/20101125//999/052.swf");
    QVERIFY(!downloading());
    QVERIFY(boxes.texts.isEmpty());
    if (m_server)
        QCOMPARE(m_server->requests(), QStringList());
    QCOMPARE(file.size(), contents.size());
}

void TestPlayback::remotePlayFillsTheCache()
{
    const QByteArray movie = fillerMovie(200000);
    serve(QStringLiteral("SpeedButton100"), movie);
    BoxWatcher boxes;

    click(QStringLiteral("SpeedButton100"));
    auto *player = m_form->findChild<Player *>(QStringLiteral("ShockwaveFlash1"));
    QVERIFY(player->isShowing());
    QCOMPARE(player->source(), QUrl(m_server->baseUrl() + "/20101125//999/052.swf"));
    // The file stands in the cache only once all of it has arrived.
    QFile cached(cacheFile(QStringLiteral("SpeedButton100")));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(cached.fileName()).isFile(), 10000);
    QVERIFY(cached.open(QIODevice::ReadOnly));
    QCOMPARE(cached.readAll(), movie);
    QCOMPARE(leftovers(), QStringList{QStringLiteral("052.swf")});
    // One transfer feeds the player and the cache, the double slash reaching the server as it
    // stands.
    QCOMPARE(m_server->requests(), QStringList{QStringLiteral("/20101125//999/052.swf")});

    // Back to the strip, and the same tile again: now it plays from the cache.
    click(QStringLiteral("SpeedButton1"));
    QVERIFY(!player->isShowing());
    m_server->clearLog();
    QVERIFY(clickAndWaitForThePlayer(QStringLiteral("SpeedButton100")));
    QCOMPARE(player->source(), QUrl::fromLocalFile(cached.fileName()));
    QVERIFY(!downloading());
    QCOMPARE(m_server->requests(), QStringList());
    QVERIFY(boxes.texts.isEmpty());
}

void TestPlayback::cacheNamesOfSpecialRows_data()
{
    QTest::addColumn<QString>("tile");
    QTest::addColumn<QString>("remotePath");
    QTest::addColumn<QString>("cacheName");
    QTest::newRow("no underscore") << "SpeedButton16"
                                   << "/20101125//2012/mzgn_8.swf"
                                   << "mzgn8.swf";
    QTest::newRow("Chinese, one parenthesis")
        << "SpeedButton8"
        << "/20101125//2012/yf3.swf" << QString::fromUtf8("渔夫和他的妻子(第三集.swf");
}

void TestPlayback::cacheNamesOfSpecialRows()
{
    QFETCH(QString, tile);
    QFETCH(QString, remotePath);
    QFETCH(QString, cacheName);
    serve(tile, "FWS movie");
    // Look-alike names in the cache are not the movie.
    QFile(m_folder->filePath("cygs/mzgn_8.swf")).open(QIODevice::WriteOnly);
    QFile(m_folder->filePath(QString::fromUtf8("cygs/渔夫和他的妻子(第三集).swf")))
        .open(QIODevice::WriteOnly);

    click(tile);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(m_folder->filePath("cygs/" + cacheName)).isFile(), 10000);
    QVERIFY(m_server->requests().contains(remotePath));
    QCOMPARE(playback()->DestFile(), m_folder->filePath("cygs/" + cacheName));
}

void TestPlayback::folderAtTheCachePathTakesTheRemoteBranch()
{
    serve(QStringLiteral("SpeedButton100"), "FWS movie");
    QVERIFY(QDir().mkpath(cacheFile(QStringLiteral("SpeedButton100"))));
    BoxWatcher boxes;
    click(QStringLiteral("SpeedButton100"));
    QCOMPARE(m_form->findChild<Player *>()->source(),
             QUrl(m_server->baseUrl() + "/20101125//999/052.swf"));
    // The download cannot put its file where the folder is, and says so.
    QTRY_COMPARE_WITH_TIMEOUT(boxes.texts, QStringList{DownloadError}, 10000);
    QVERIFY(QFileInfo(cacheFile(QStringLiteral("SpeedButton100"))).isDir());
}

void TestPlayback::failedDownload_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<bool>("serverUp");
    QTest::newRow("not found") << Fault::NotFound << true;
    QTest::newRow("server error") << Fault::ServerError << true;
    QTest::newRow("reset mid-body") << Fault::ResetMidBody << true;
    QTest::newRow("truncated body") << Fault::TruncatedBody << true;
    QTest::newRow("stall") << Fault::Stall << true;
    QTest::newRow("server down") << Fault::None << false;
}

void TestPlayback::failedDownload()
{
    QFETCH(Fault, fault);
    QFETCH(bool, serverUp);
    serve(QStringLiteral("SpeedButton100"), QByteArray(300000, 'x'));
    m_server->setFault(fault);
    if (!serverUp)
        m_server.reset();
    BoxWatcher boxes;

    click(QStringLiteral("SpeedButton100"));
    QVERIFY(m_form->findChild<Player *>()->isShowing());
    QTRY_COMPARE_WITH_TIMEOUT(boxes.texts, QStringList{DownloadError}, 10000);
    QCOMPARE(boxes.buttons.first(), QList<QMessageBox::StandardButton>{QMessageBox::Ok});
    QTRY_VERIFY(!downloading());
    QCOMPARE(boxes.texts.size(), 1);
    QCOMPARE(leftovers(), QStringList());
    QVERIFY(m_form->findChild<Player *>()->isShowing()); // the player stays until left
}

void TestPlayback::missingCacheFolderIsNotCreated()
{
    QVERIFY(QDir(m_folder->filePath(QStringLiteral("cygs"))).removeRecursively());
    serve(QStringLiteral("SpeedButton100"), "FWS movie");
    BoxWatcher boxes;
    click(QStringLiteral("SpeedButton100"));
    QTRY_COMPARE_WITH_TIMEOUT(boxes.texts, QStringList{DownloadError}, 10000);
    QTRY_VERIFY(!downloading());
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY(!QFileInfo::exists(m_folder->filePath(QStringLiteral("cygs"))));
}

void TestPlayback::refusedAddressShowsTheMessageAndDownloadsNothing()
{
    // A server base the player cannot fetch from: the player refuses the address.
    openCatalogue(m_form, QStringLiteral("ftp://127.0.0.1"), m_executable);
    BoxWatcher boxes;
    click(QStringLiteral("SpeedButton100"));
    QTRY_COMPARE(boxes.texts, QStringList{DownloadError});
    // A download starts within the click or not at all; with none, nothing else can report.
    QVERIFY(!downloading());
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY(m_form->findChild<Player *>()->source().isEmpty());
    QCOMPARE(leftovers(), QStringList());
}

void TestPlayback::frameButton()
{
    QFile(cacheFile(QStringLiteral("SpeedButton141"))).open(QIODevice::WriteOnly);
    auto *player = m_form->findChild<Player *>();
    click(QStringLiteral("SpeedButton141"));
    QVERIFY(player->isShowing());
    const QString source = playback()->SourceFile();
    const QString dest = playback()->DestFile();

    // With a movie showing: back to the strip, the movie dropped, the window still open.
    click(QStringLiteral("SpeedButton1"));
    QVERIFY(!player->isShowing());
    QVERIFY(m_form->isVisible());
    QVERIFY(player->source().isEmpty());
    QCOMPARE(playback()->SourceFile(), source);
    QCOMPARE(playback()->DestFile(), dest);

    // With none: the window closes.
    click(QStringLiteral("SpeedButton1"));
    QVERIFY(!m_form->isVisible());
}

void TestPlayback::frameButtonWhileTheEngineWarmsUp()
{
    // The engine warms up shown under the strip; that is no movie showing.
    auto *player = m_form->findChild<Player *>();
    QTRY_VERIFY(player->isVisible());
    QVERIFY(!player->isShowing());
    click(QStringLiteral("SpeedButton1"));
    QVERIFY(!m_form->isVisible());
}

void TestPlayback::clickRightAfterTheWindowShows()
{
    // Made anew, so that the click meets the engine before its page has even loaded.
    m_form.reset();
    QFile cached(cacheFile(QStringLiteral("SpeedButton100")));
    QVERIFY(cached.open(QIODevice::WriteOnly));
    cached.write(boxMovie(Qt::darkMagenta, Qt::white));
    cached.close();
    makeWindow();
    auto *player = m_form->findChild<Player *>();
    QSignalSpy ready(player, &Player::engineReady);
    BoxWatcher boxes;

    click(QStringLiteral("SpeedButton100"));
    QVERIFY(ready.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(stageColour(player), QColor(Qt::darkMagenta), 30000);
    QVERIFY(boxes.texts.isEmpty());
}

void TestPlayback::closingDuringADownload()
{
    serve(QStringLiteral("SpeedButton100"), QByteArray(4 * 1024 * 1024, 'x'));
    m_server->setFault(Fault::Slow);
    BoxWatcher boxes;
    click(QStringLiteral("SpeedButton100"));
    QTRY_COMPARE(m_server->requests().size(), 1); // one transfer feeds the player and the cache
    // Part of the movie has reached the download when the window closes.
    auto *transfer = m_form->findChild<QNetworkReply *>();
    QVERIFY(transfer);
    QSignalSpy arriving(transfer, &QNetworkReply::readyRead);
    QVERIFY(arriving.wait(10000));
    QTimer::singleShot(0, m_form.get(), &QWidget::close);
    QCOMPARE(QApplication::exec(), 0);
    m_form.reset();
    QTRY_COMPARE(leftovers(), QStringList());
    QVERIFY(boxes.texts.isEmpty());
}

void TestPlayback::secondTileDuringADownload()
{
    const QByteArray first = fillerMovie(1024 * 1024);
    const QByteArray second = boxMovie(Qt::darkBlue, Qt::white);
    serve(QStringLiteral("SpeedButton100"), first);
    serve(QStringLiteral("SpeedButton101"), second);
    m_server->setFault(Fault::Slow);
    BoxWatcher boxes;
    auto *player = m_form->findChild<Player *>();
    QSignalSpy failed(player, &Player::movieFailed);

    click(QStringLiteral("SpeedButton100"));
    QTRY_COMPARE(m_server->requests().size(), 1);
    click(QStringLiteral("SpeedButton1")); // back to the strip while the first still downloads
    QVERIFY(downloading());
    // The second movie plays its own bytes, none of the first's: its colour shows.
    QVERIFY(clickAndWaitForThePlayer(QStringLiteral("SpeedButton101")));
    QVERIFY(failed.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(stageColour(player), QColor(Qt::darkBlue), 10000);
    QCOMPARE(player->source(),
             QUrl(m_server->baseUrl() + MovieTable::find("SpeedButton101")->RemotePath));
    // Both downloads finish, each into its own file.
    QTRY_VERIFY_WITH_TIMEOUT(!downloading(), 20000);
    for (const auto &[tile, movie] : {std::pair{QStringLiteral("SpeedButton100"), first},
                                      std::pair{QStringLiteral("SpeedButton101"), second}}) {
        QFile cached(cacheFile(tile));
        QVERIFY(cached.open(QIODevice::ReadOnly));
        QCOMPARE(cached.readAll(), movie);
    }
    QCOMPARE(m_server->requests().size(), 2);
    QVERIFY(boxes.texts.isEmpty());
}

void TestPlayback::aClickAfterTheEngineSleptPlays()
{
    // Left alone, the resting engine sleeps (its view hidden, drawing nothing); a click wakes it.
    QFile cached(cacheFile(QStringLiteral("SpeedButton100")));
    QVERIFY(cached.open(QIODevice::WriteOnly));
    cached.write(boxMovie(Qt::darkBlue, Qt::white));
    cached.close();
    auto *player = m_form->findChild<Player *>();
    QTRY_VERIFY_WITH_TIMEOUT(playerView() && !playerView()->isVisible(),
                             Player::SleepAfterMs + 20000);

    click(QStringLiteral("SpeedButton100"));
    QTRY_COMPARE_WITH_TIMEOUT(stageColour(player), QColor(Qt::darkBlue), 10000);
    QVERIFY(playerView()->isVisible());
}

void TestPlayback::progressWhileAMovieArrives()
{
    // About 0.9 MB compressed: a few seconds at the slow server's pace.
    const int row =
        int(MovieTable::find(QStringLiteral("SpeedButton60")) - MovieTable::rows().data());
    serve(QStringLiteral("SpeedButton60"),
          RealSizeMovie::build(row, 1500000, SwfWriter::Compression::Zlib));
    m_server->setFault(Fault::Slow);
    auto *player = m_form->findChild<Player *>();

    // Shown with the click, and drawn over the player as the bytes come in.
    click(QStringLiteral("SpeedButton60"));
    auto *bar = m_form->findChild<QProgressBar *>(QStringLiteral("MovieProgress"));
    QVERIFY(bar && bar->isVisible());
    QTRY_VERIFY(bar->maximum() > 0 && bar->value() > 0);
    const QPoint end(bar->width() - 2, bar->height() / 2);
    QTRY_COMPARE(screenColour(bar->mapToGlobal(end)), bar->grab().toImage().pixelColor(end));

    // Leaving the movie takes it away; the next click brings it back.
    click(QStringLiteral("SpeedButton1"));
    QVERIFY(!bar->isVisible());
    click(QStringLiteral("SpeedButton60"));
    QVERIFY(bar->isVisible());

    // Gone once the movie shows.
    QTRY_VERIFY_WITH_TIMEOUT(!bar->isVisible(), 20000);
    QTRY_COMPARE(stageColour(player).rgb(), MovieColour::of(row).rgb());
}

void TestPlayback::cachePath_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("localName");
    QTest::addColumn<QString>("expected");
    QTest::newRow("in a folder") << "/opt/catalogue/catalogue"
                                 << "cygs\\052.swf"
                                 << "/opt/catalogue/cygs/052.swf";
    QTest::newRow("at the root") << "/catalogue"
                                 << "cygs\\052.swf"
                                 << "/cygs/052.swf";
    QTest::newRow("Chinese") << "/home/a/catalogue" << QString::fromUtf8("cygs\\父亲节.swf")
                             << QString::fromUtf8("/home/a/cygs/父亲节.swf");
}

void TestPlayback::cachePath()
{
    QFETCH(QString, executable);
    QFETCH(QString, localName);
    QFETCH(QString, expected);
#ifdef Q_OS_WIN
    QSKIP("Paths in the table are written for Unix-like systems");
#endif
    QCOMPARE(MovieCache::cachePath(executable, localName), expected);
}

CATALOGUE_TEST_MAIN(TestPlayback)
#include "tst_playback.moc"
