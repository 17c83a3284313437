// A movie the user left fetches nothing more and says nothing more: whenever it is left, it is
// fetched once, by the download that fills the cache, and what its page still sends is dropped.
#include "app/catalogue.h"
#include "app/playback.h"
#include "boxmovie.h"
#include "catalogueuser.h"
#include "filecontents.h"
#include "fillermovie.h"
#include "movies/filedownload.h"
#include "movies/moviecache.h"
#include "movies/movietable.h"
#include "movieserver.h"
#include "pagescript.h"
#include "player/player.h"
#include "player/playerpage.h"
#include "realsizemovie.h"
#include "testmain.h"
#include "window/form21.h"

#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using Fault = MovieServer::Fault;

namespace
{

const QString Left = QStringLiteral("SpeedButton100");   // the movie the user leaves
const QString Next = QStringLiteral("SpeedButton101");   // the one clicked after it
const QString Cached = QStringLiteral("SpeedButton102"); // one in the cache from the start

enum class LeftWhen { ItsFirstBytesArrive, ItsFileIsComplete, TheNextInstanceIsBuilt };

} // namespace

Q_DECLARE_METATYPE(LeftWhen)

class TestLeftMovies : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void aLeftMovieIsFetchedOnce_data();
    void aLeftMovieIsFetchedOnce();
    void aSecondTileClickedAtOnce();
    void aLeftMovieIsNoLongerHeard();

private:
    Player *player() const { return m_form->findChild<Player *>(); }
    QString cacheFile(const QString &tile) const;
    void serve(const QString &tile, const QByteArray &bytes)
    {
        serveMovie(m_served->path(), tile, bytes);
    }
    void click(const QString &name) { clickButton(m_form.get(), name); }
    void leave() { click(QStringLiteral("SpeedButton1")); }
    bool clickAndWaitForFirstFrame(const QString &tile);
    int fetches(const QString &tile) const;
    bool downloading() const { return !m_form->findChildren<FileDownload *>().isEmpty(); }
    // The number the page knows the movie showing by, 0 for none.
    int showingMovie() const;

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<QTemporaryDir> m_served;
    std::unique_ptr<MovieServer> m_server;
    std::unique_ptr<Form21> m_form;
};

void TestLeftMovies::init()
{
    makeProgramFolder(m_folder);
    m_served = std::make_unique<QTemporaryDir>();
    QFile cached(cacheFile(Cached));
    QVERIFY(cached.open(QIODevice::WriteOnly));
    cached.write(boxMovie(Qt::darkCyan, Qt::white));
    cached.close();
    m_server = std::make_unique<MovieServer>(m_served->path());
    QVERIFY(m_server->listen());
    openCatalogue(m_form, m_server->baseUrl(), m_folder->filePath(QStringLiteral("catalogue")));
}

void TestLeftMovies::cleanup()
{
    m_form.reset();
    m_server.reset();
}

QString TestLeftMovies::cacheFile(const QString &tile) const
{
    return MovieCache::cachePath(m_folder->filePath(QStringLiteral("catalogue")),
                                 MovieTable::find(tile)->LocalName);
}

bool TestLeftMovies::clickAndWaitForFirstFrame(const QString &tile)
{
    QSignalSpy shown(player(), &Player::firstFrame);
    click(tile);
    return shown.wait(20000);
}

int TestLeftMovies::fetches(const QString &tile) const
{
    return int(m_server->requests().count(MovieTable::find(tile)->RemotePath));
}

int TestLeftMovies::showingMovie() const
{
    return pageScript(player(),
                      QStringLiteral("document.querySelector('ruffle-player:not(.prepared)')"
                                     "?.movie ?? 0"))
        .toInt();
}

void TestLeftMovies::aLeftMovieIsFetchedOnce_data()
{
    QTest::addColumn<LeftWhen>("when");
    QTest::newRow("while it arrives") << LeftWhen::ItsFirstBytesArrive;
    QTest::newRow("the moment its file is complete") << LeftWhen::ItsFileIsComplete;
    QTest::newRow("while the next instance is built") << LeftWhen::TheNextInstanceIsBuilt;
}

void TestLeftMovies::aLeftMovieIsFetchedOnce()
{
    QFETCH(LeftWhen, when);
    // A few seconds' transfer at the slow server's pace.
    const QByteArray movie = RealSizeMovie::build(0, 500000, SwfWriter::Compression::Zlib);
    serve(Left, movie);
    auto *playback = m_form->findChild<Playback *>();
    // The frame button is pressed from the event itself, before anything else runs.
    QMetaObject::Connection leaving;
    switch (when) {
    case LeftWhen::ItsFirstBytesArrive:
        m_server->setFault(Fault::Slow);
        leaving = connect(playback, &Playback::arriving, this, [this](qint64 received) {
            if (received > 0 && player()->isShowing())
                leave();
        });
        break;
    case LeftWhen::ItsFileIsComplete:
        m_server->setRate(1024 * 1024);
        leaving = connect(m_server.get(), &MovieServer::requested, this, [this] {
            auto *download = m_form->findChild<FileDownload *>();
            QVERIFY(download);
            connect(download, &FileDownload::finished, this, [this] { leave(); });
        });
        break;
    case LeftWhen::TheNextInstanceIsBuilt:
        // Leaving a movie has the page build the next one's instance, which the movie clicked
        // then takes, still being built; it is left as soon as its transfer starts.
        QVERIFY(clickAndWaitForFirstFrame(Cached));
        leave();
        leaving = connect(m_server.get(), &MovieServer::requested, this, [this] { leave(); });
        break;
    }
    click(Left);
    QTRY_VERIFY_WITH_TIMEOUT(!player()->isShowing(), 20000);
    disconnect(leaving);
    QTRY_VERIFY_WITH_TIMEOUT(!downloading(), 20000);
    QCOMPARE(fileContents(cacheFile(Left)), movie);

    // Whatever the left movie's page had begun comes to an end while another movie, from the
    // same server, plays and is left.
    m_server->setFault(Fault::None);
    m_server->setRate(0);
    QVERIFY(clickAndWaitForFirstFrame(Cached));
    QSignalSpy prepared(player(), &Player::prepared);
    leave();
    QVERIFY(prepared.wait(20000));
    QVERIFY(clickAndWaitForFirstFrame(Left));
    QCOMPARE(player()->source(), QUrl::fromLocalFile(cacheFile(Left)));
    QCOMPARE(m_server->requests(), QStringList{MovieTable::find(Left)->RemotePath});
}

void TestLeftMovies::aSecondTileClickedAtOnce()
{
    serve(Left, boxMovie(Qt::darkGreen, Qt::yellow));
    serve(Next, boxMovie(Qt::darkBlue, Qt::white));
    // The second click comes as soon as the first movie's transfer has started.
    QMetaObject::Connection second =
        connect(m_server.get(), &MovieServer::requested, this, [this, &second] {
            disconnect(second);
            click(Next);
        });
    QSignalSpy shown(player(), &Player::firstFrame);
    click(Left);
    QVERIFY(shown.wait(20000));
    QCOMPARE(player()->source(), QUrl(m_server->baseUrl() + MovieTable::find(Next)->RemotePath));
    QTRY_VERIFY_WITH_TIMEOUT(!downloading(), 20000);
    QCOMPARE(fetches(Left), 1);
    QCOMPARE(fetches(Next), 1);

    // Both in the cache now, and played from there.
    leave();
    QVERIFY(clickAndWaitForFirstFrame(Left));
    QCOMPARE(player()->source(), QUrl::fromLocalFile(cacheFile(Left)));
    QCOMPARE(m_server->requests().size(), 2);
}

void TestLeftMovies::aLeftMovieIsNoLongerHeard()
{
    // The movie left plays from the cache; the next one stays on its way, its bar showing.
    serve(Next, fillerMovie(400 * 1024));
    m_server->setFault(Fault::Stall);
    QVERIFY(clickAndWaitForFirstFrame(Cached));
    const int left = showingMovie();
    QVERIFY(left > 0);
    leave();
    click(Next);
    QTRY_VERIFY(showingMovie() > left);
    const int next = showingMovie();
    auto *bar = m_form->findChild<QProgressBar *>(QStringLiteral("MovieProgress"));
    QVERIFY(bar && bar->isVisible());

    // What the left movie's page still sends goes nowhere: not its first frame, nor a failure.
    auto *page = player()->findChild<PlayerPage *>();
    QSignalSpy pageFirstFrames(page, &PlayerPage::firstFrame);
    QSignalSpy pageFailures(page, &PlayerPage::movieFailed);
    QSignalSpy shown(player(), &Player::firstFrame);
    QSignalSpy failed(player(), &Player::movieFailed);
    const QString say = QStringLiteral("console.info('@@player:%1 %2 %3'); true");
    const QString stage = QStringLiteral("{\"width\":400,\"height\":300,\"background\":\"#000\"}");
    QVERIFY(pageScript(player(), say.arg("firstframe").arg(left).arg(stage)).toBool());
    QVERIFY(pageScript(player(), say.arg("error").arg(left).arg("gone")).toBool());
    QTRY_COMPARE(pageFirstFrames.size(), 1);
    QTRY_COMPARE(pageFailures.size(), 1);
    QVERIFY(shown.isEmpty());
    QVERIFY(failed.isEmpty());
    QVERIFY(bar->isVisible());

    // Nor does a request in its name, though it is for the server the next movie came from.
    const QString address = m_server->baseUrl() + MovieTable::find(Cached)->RemotePath;
    m_server->clearLog();
    const QString ask =
        QStringLiteral("window.asked = null; { const x = new XMLHttpRequest();"
                       "x.open('GET', 'player://app/get?m=%1&u=' + encodeURIComponent('%2'));"
                       "x.onload = () => (window.asked = x.status);"
                       "x.onerror = () => (window.asked = -1); x.send(); } true");
    QVERIFY(pageScript(player(), ask.arg(left).arg(address)).toBool());
    QTRY_COMPARE(pageScript(player(), QStringLiteral("window.asked")).toInt(), -1);
    QCOMPARE(m_server->requests(), QStringList());
    // The playing movie's own request of it reaches the server.
    QVERIFY(pageScript(player(), ask.arg(next).arg(address)).toBool());
    QTRY_COMPARE(m_server->requests(), QStringList{MovieTable::find(Cached)->RemotePath});

    // The playing movie's own first frame is heard.
    QVERIFY(pageScript(player(), say.arg("firstframe").arg(next).arg(stage)).toBool());
    QTRY_COMPARE(shown.size(), 1);
    QVERIFY(!bar->isVisible());
}

CATALOGUE_TEST_MAIN(TestLeftMovies)
#include "tst_leftmovies.moc"
