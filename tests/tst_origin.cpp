// What a movie may reach from the player, with real servers: its own origin, another site only
// when that site's crossdomain.xml admits it, browser pages only after a click. 127.0.0.1 is
// the movie server; 127.0.0.2 stands for another site.
#include "app/catalogue.h"
#include "app/playback.h"
#include "boxwatcher.h"
#include "catalogueuser.h"
#include "movies/movietable.h"
#include "movieserver.h"
#include "pagescript.h"
#include "player/player.h"
#include "probemovie.h"
#include "swfactions.h"
#include "swfwriter.h"
#include "testmain.h"
#include "window/form21.h"

#include <QDesktopServices>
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
const QString Secret = QStringLiteral("s3cr3t");

enum class Policy { None, Denying, Allowing, AllowingAll };

QStringList warnings;
QtMessageHandler shownBy = nullptr;

// Keeps the warnings for the checks, and still shows them in the log.
void collectWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg)
        warnings << message;
    if (shownBy)
        shownBy(type, context, message);
}

bool write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

Q_DECLARE_METATYPE(Policy)

class TestOrigin : public QObject
{
    Q_OBJECT
public slots:
    // Stands in for the desktop's browser.
    void openInBrowser(const QUrl &url) { m_opened << url; }

private slots:
    void init();
    void cleanup();
    void dataFromAnotherSite_data();
    void dataFromAnotherSite();
    void relativeAddressesStayBesideTheMovie_data();
    void relativeAddressesStayBesideTheMovie();
    void redirectLoopCostsAtMostSixRequests();
    void eachMovieStartsAfresh();
    void aLeftMovieIsFreed();
    void aLeftMovieFallsSilentAndIsFreed();
    void popUps_data();
    void popUps();

private:
    QString servedMovie() const { return m_movieRoot.path() + MovieTable::find(Tile)->RemotePath; }
    QString cachedMovie() const
    {
        return QDir(m_folder->path()).filePath(QStringLiteral("cygs/052.swf"));
    }
    void click();
    // Leaves the movie through the frame's button, as the user does.
    void leave();
    bool refused(const QString &what) const;

    std::unique_ptr<QTemporaryDir> m_folder;
    QTemporaryDir m_movieRoot;
    QTemporaryDir m_otherRoot;
    std::unique_ptr<MovieServer> m_server;
    std::unique_ptr<MovieServer> m_other;
    std::unique_ptr<Form21> m_form;
    QList<QUrl> m_opened;
};

void TestOrigin::init()
{
    makeProgramFolder(m_folder);
    m_server = std::make_unique<MovieServer>(m_movieRoot.path());
    QVERIFY(m_server->listen());
    m_other = std::make_unique<MovieServer>(m_otherRoot.path());
    QVERIFY(m_other->listen(0, QHostAddress(QStringLiteral("127.0.0.2"))));
    QVERIFY(write(m_movieRoot.filePath("data.txt"), "secret=" + Secret.toLatin1()));
    QVERIFY(write(m_otherRoot.filePath("data.txt"), "secret=" + Secret.toLatin1()));
    QFile::remove(m_otherRoot.filePath("crossdomain.xml"));
    m_opened.clear();
    QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "openInBrowser");
    warnings.clear();
    shownBy = qInstallMessageHandler(collectWarnings);

    openCatalogue(m_form, m_server->baseUrl(), m_folder->filePath("catalogue"));
}

void TestOrigin::cleanup()
{
    m_form.reset();
    qInstallMessageHandler(shownBy);
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    m_other.reset();
    m_server.reset();
}

void TestOrigin::click()
{
    auto *tile = m_form->findChild<QToolButton *>(Tile);
    m_form->findChild<QScrollArea *>()->ensureWidgetVisible(tile);
    QTest::mouseClick(tile, Qt::LeftButton);
}

void TestOrigin::leave()
{
    QTest::mouseClick(m_form->findChild<QToolButton *>(QStringLiteral("SpeedButton1")),
                      Qt::LeftButton);
}

bool TestOrigin::refused(const QString &what) const
{
    for (const QString &warning : warnings) {
        if (warning.startsWith(QLatin1String("Refused")) && warning.contains(what))
            return true;
    }
    return false;
}

void TestOrigin::dataFromAnotherSite_data()
{
    QTest::addColumn<bool>("fromCache");
    QTest::addColumn<bool>("ownSite");
    QTest::addColumn<Policy>("policy");
    QTest::addColumn<bool>("arrives");
    for (const bool fromCache : {false, true}) {
        const char *where = fromCache ? "from the cache" : "from the server";
        QTest::addRow("own site, %s", where) << fromCache << true << Policy::None << true;
        QTest::addRow("other site, no policy, %s", where)
            << fromCache << false << Policy::None << false;
        QTest::addRow("other site, denying, %s", where)
            << fromCache << false << Policy::Denying << false;
        QTest::addRow("other site, allowing the movie's host, %s", where)
            << fromCache << false << Policy::Allowing << true;
        QTest::addRow("other site, allowing all, %s", where)
            << fromCache << false << Policy::AllowingAll << true;
    }
}

void TestOrigin::dataFromAnotherSite()
{
    QFETCH(bool, fromCache);
    QFETCH(bool, ownSite);
    QFETCH(Policy, policy);
    QFETCH(bool, arrives);
    const QString domain = policy == Policy::Denying    ? QStringLiteral("movies.example.net")
                           : policy == Policy::Allowing ? QStringLiteral("127.0.0.1")
                                                        : QStringLiteral("*");
    if (policy != Policy::None) {
        QVERIFY(write(m_otherRoot.filePath("crossdomain.xml"),
                      "<?xml version=\"1.0\"?>\n<cross-domain-policy>\n"
                      "  <allow-access-from domain=\"" +
                          domain.toLatin1() + "\"/>\n</cross-domain-policy>\n"));
    }
    const QString dataSite = ownSite ? m_server->baseUrl() : m_other->baseUrl();
    const QByteArray probe =
        ProbeMovie::loadAndSend(dataSite + "/data.txt", m_server->baseUrl() + "/report?secret=");
    QVERIFY(write(fromCache ? cachedMovie() : servedMovie(), probe));

    click();
    const QString report = "/report?secret=" + Secret;
    if (arrives) {
        QTRY_VERIFY_WITH_TIMEOUT(m_server->requests().contains(report), 20000);
    } else {
        // The refusal is logged once the other site's policy has been read.
        QTRY_VERIFY_WITH_TIMEOUT(refused(m_other->baseUrl()), 20000);
        QCOMPARE(m_other->requests(), QStringList{QStringLiteral("/crossdomain.xml")});
        QVERIFY(!m_server->requests().contains(report));
    }
    // Nothing but the policy was asked of the other site before it admitted the movie.
    if (!ownSite && policy != Policy::None && arrives) {
        QCOMPARE(m_other->requests().first(), QStringLiteral("/crossdomain.xml"));
        QCOMPARE(m_other->requests().count(QStringLiteral("/crossdomain.xml")), 1);
    }
    // One transfer for an uncached movie: the player's stream and the cache's file at once.
    const QString path = MovieTable::find(Tile)->RemotePath;
    QCOMPARE(m_server->requests().count(path), fromCache ? 0 : 1);
    if (!fromCache)
        QTRY_VERIFY(QFileInfo(cachedMovie()).isFile());
}

void TestOrigin::relativeAddressesStayBesideTheMovie_data()
{
    QTest::addColumn<bool>("fromCache");
    QTest::newRow("from the server") << false;
    QTest::newRow("from the cache") << true;
}

void TestOrigin::relativeAddressesStayBesideTheMovie()
{
    QFETCH(bool, fromCache);
    const QString movie = fromCache ? cachedMovie() : servedMovie();
    QVERIFY(write(movie, ProbeMovie::loadAndSend(QStringLiteral("data.txt"),
                                                 m_server->baseUrl() + "/report?secret=")));
    QVERIFY(write(QFileInfo(movie).dir().filePath("data.txt"), "secret=beside"));
    click();
    QTRY_VERIFY_WITH_TIMEOUT(m_server->requests().contains("/report?secret=beside"), 20000);
}

void TestOrigin::redirectLoopCostsAtMostSixRequests()
{
    m_server->setFault(MovieServer::Fault::RedirectLoop);
    BoxWatcher boxes;
    click();
    QTRY_COMPARE_WITH_TIMEOUT(boxes.texts.size(), 1, 15000);
    QCOMPARE(m_server->requests().size(), 6);
    QVERIFY(!QFileInfo::exists(cachedMovie()));
}

void TestOrigin::eachMovieStartsAfresh()
{
    // Reports what the global `carried` holds, then sets it: a movie played after it in the same
    // engine instance would report "yes". It reports too the global the engine's warm-up movie
    // sets, which the first movie would see if it played where the warm-up movie did.
    SwfWriter swf(QSize(400, 300), 24, Qt::darkCyan);
    swf.doAction(SwfActions()
                     .push(m_server->baseUrl() + "/report?carried=")
                     .push(QStringLiteral("_global.carried"))
                     .getVariable()
                     .stringAdd()
                     .push(QStringLiteral("&warmup="))
                     .stringAdd()
                     .push(QStringLiteral("_global.warmUp"))
                     .getVariable()
                     .stringAdd()
                     .push(QStringLiteral("_root"))
                     .getUrl2(SwfActions::Method::None, true, true)
                     .push(QStringLiteral("_global.carried"))
                     .push(QStringLiteral("yes"))
                     .setVariable()
                     .stop());
    swf.showFrame();
    QVERIFY(write(cachedMovie(), swf.bytes()));

    QTRY_VERIFY_WITH_TIMEOUT(m_form->player()->isReady(), 30000); // the warm-up movie has played
    for (int play = 1; play <= 2; ++play) {
        click();
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requests().size(), play, 20000);
        leave();
    }
    QCOMPARE(m_server->requests(),
             QStringList(2, QStringLiteral("/report?carried=undefined&warmup=undefined")));
}

void TestOrigin::aLeftMovieIsFreed()
{
    // Nothing of a movie the user has left may stay behind: over an afternoon of movies, what
    // stayed of each would add up.
    SwfWriter swf(QSize(400, 300), 24, Qt::darkCyan);
    swf.showFrame();
    QVERIFY(write(cachedMovie(), swf.bytes()));
    auto *player = m_form->findChild<Player *>();
    // The engine's loader keeps hold of the first instance it ever builds, whatever is done; so
    // the second movie is the one watched.
    QSignalSpy firstFrame(player, &Player::firstFrame);
    QSignalSpy prepared(player, &Player::prepared);
    for (int play = 1; play <= 2; ++play) {
        click();
        QVERIFY(firstFrame.wait(20000));
        if (play == 2)
            QVERIFY(pageScript(player, "window.left = new WeakRef("
                                       "document.querySelector('ruffle-player:not(.prepared)'));"
                                       "left.deref() !== undefined")
                        .toBool());
        prepared.clear();
        leave();
        QVERIFY(prepared.wait(20000));
    }
    QTRY_VERIFY(pageScript(player, "gc(); left.deref() === undefined").toBool());
}

void TestOrigin::aLeftMovieFallsSilentAndIsFreed()
{
    // A 5 s tone, still sounding when the user leaves the movie; and a silent movie.
    QList<qint16> tone(5 * 11025);
    for (qsizetype i = 0; i < tone.size(); ++i)
        tone[i] = (i / 25) % 2 ? 8000 : -8000;
    SwfWriter sounding(QSize(400, 300), 24, Qt::darkCyan);
    sounding.startSound(sounding.defineSound(tone, 11025));
    sounding.showFrame();
    SwfWriter silent(QSize(400, 300), 24, Qt::darkCyan);
    silent.showFrame();

    auto *player = m_form->findChild<Player *>();
    QSignalSpy firstFrame(player, &Player::firstFrame);
    QSignalSpy prepared(player, &Player::prepared);
    bool counting = false;
    // The silent movie must hear nothing of the tone left before it; the last must sound as the
    // first did.
    for (const bool withTone : {true, false, true}) {
        QVERIFY(write(cachedMovie(), (withTone ? sounding : silent).bytes()));
        click();
        QVERIFY(firstFrame.wait(20000));
        if (!counting) {
            // Counts the sample buffers sent to the speakers that hold sound: the engine sends
            // silent ones (all zeros) while nothing sounds. Each buffer after the first two is
            // sent only once the one before has played out, so a count that goes on rising
            // means that sound runs. Also keeps a weak hold on the engine's handler for each
            // buffer, which holds that buffer and a share of the movie's mixer.
            counting =
                pageScript(player, "window.audible = 0;"
                                   "window.handlers = [];"
                                   "const start = AudioBufferSourceNode.prototype.start;"
                                   "AudioBufferSourceNode.prototype.start = function (...args) {"
                                   "  if (this.buffer?.getChannelData(0).some((v) => v !== 0))"
                                   "    ++audible;"
                                   "  if (this.onended)"
                                   "    handlers.push(new WeakRef(this.onended));"
                                   "  return start.apply(this, args);"
                                   "};"
                                   "true")
                    .toBool();
            QVERIFY(counting);
        }
        if (withTone) {
            QTRY_VERIFY_WITH_TIMEOUT(pageScript(player, "audible >= 6").toBool(), 20000);
        } else {
            QTest::qWait(1000); // the tone had 4 s to go
            QCOMPARE(pageScript(player, "audible").toInt(), 0);
        }
        // No instance is built while a movie plays: all handlers so far are this movie's.
        QVERIFY(pageScript(player, "window.left = handlers.splice(0); left.length > 0").toBool());
        prepared.clear();
        leave();
        QVERIFY(pageScript(player, "audible = 0; true").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(!prepared.isEmpty(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(pageScript(player, "gc(); left.every((h) => !h.deref())").toBool(),
                                 10000);
    }
}

void TestOrigin::popUps_data()
{
    QTest::addColumn<bool>("onClick");
    QTest::newRow("at start, no user action") << false;
    QTest::newRow("after a click in the player") << true;
}

void TestOrigin::popUps()
{
    QFETCH(bool, onClick);
    const QUrl page(m_other->baseUrl() + "/page.html");
    QVERIFY(write(servedMovie(), onClick ? ProbeMovie::popUpOnClick(page.toString())
                                         : ProbeMovie::popUpAtStart(page.toString())));
    auto *player = m_form->findChild<Player *>();
    QSignalSpy firstFrame(player, &Player::firstFrame);
    click();
    QVERIFY(firstFrame.wait(15000));
    if (onClick) {
        clickMovie();
        QTRY_COMPARE_WITH_TIMEOUT(m_opened, QList<QUrl>{page}, 10000);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(refused(page.toString()), 10000);
        QVERIFY(m_opened.isEmpty());
    }
    QVERIFY(m_other->requests().isEmpty()); // the program itself asks nothing of the page
}

CATALOGUE_TEST_MAIN(TestOrigin)
#include "tst_origin.moc"
