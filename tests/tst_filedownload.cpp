/*
 * Runs real HTTP downloads against a server inside the test process and inspects the cache folder
 * afterwards. init gives each test new folders and a new server, so neither a fault set by one
 * test nor its logged requests reach the next. Most tests then set a fault if they need one and
 * call download(), which blocks in an event loop until the transfer ends; the abandoning test
 * drives its own FileDownload because it must destroy it midway.
 */
#include "fillermovie.h"
#include "movies/filedownload.h"
#include "movieserver.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using Fault = MovieServer::Fault;

// One download into a cache folder from the local movie server: the bytes it passes on, what
// it leaves behind, and what the server sees.
class TestFileDownload : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void wholeMovieArrivesOnce();
    void replacesABrokenFile();
    void failureLeavesNothing_data();
    void failureLeavesNothing();
    void redirectLoopIsCut();
    void abandoningRemovesThePartialFile();

private:
    // Runs a download of /movie.swf into cygs/movie.swf; true if it succeeded.
    bool download(QByteArray *passedOn = nullptr);
    QStringList cacheContents() const;

    std::unique_ptr<QTemporaryDir> m_served;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<MovieServer> m_server;
    // Outlives the single tests, unlike the folders and the server, which init replaces.
    QNetworkAccessManager m_network;
    QString m_dest;
};

void TestFileDownload::init()
{
    m_served = std::make_unique<QTemporaryDir>();
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("cygs")));
    m_dest = m_folder->filePath(QStringLiteral("cygs/movie.swf"));
    m_server = std::make_unique<MovieServer>(m_served->path());
    QVERIFY(m_server->listen());
    QFile movie(m_served->filePath(QStringLiteral("movie.swf")));
    QVERIFY(movie.open(QIODevice::WriteOnly));
    // 3145745 bytes, an odd number, so the body does not end on a block boundary and a lost tail
    // would show. The file is flushed and closed when init returns, before a request can come.
    movie.write(fillerMovie(3 * 1024 * 1024 + 17));
}

bool TestFileDownload::download(QByteArray *passedOn)
{
    // Local, so it is destroyed before the caller looks at the cache folder: what the tests find
    // there is what remains after both the finish and the destructor.
    FileDownload download(&m_network, m_server->baseUrl() + "/movie.swf", m_dest);
    // Far below the 15 s wait further down, so that a stalled transfer ends by its own timeout and
    // not by the test's.
    download.setStallTimeout(700);
    QSignalSpy finished(&download, &FileDownload::finished);
    QObject::connect(&download, &FileDownload::received, [passedOn](const QByteArray &bytes) {
        if (passedOn)
            passedOn->append(bytes);
    });
    download.start();
    // wait() sees only signals sent after it begins, so finished has to come from the event loop
    // and not from within start(). False here means no finish in time, which callers see as a
    // failure too.
    if (!finished.wait(15000))
        return false;
    // Exactly one finish may have been reported by now; its first argument tells success.
    return finished.size() == 1 && finished.first().first().toBool();
}

QStringList TestFileDownload::cacheContents() const
{
    // Hidden entries are listed as well, so a leftover partial file under a dot name would be
    // found.
    return QDir(m_folder->filePath(QStringLiteral("cygs")))
        .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
}

void TestFileDownload::wholeMovieArrivesOnce()
{
    QByteArray passedOn;
    QVERIFY(download(&passedOn));
    QFile served(m_served->filePath(QStringLiteral("movie.swf")));
    QVERIFY(served.open(QIODevice::ReadOnly));
    const QByteArray movie = served.readAll();
    QFile cached(m_dest);
    QVERIFY(cached.open(QIODevice::ReadOnly));
    QCOMPARE(cached.readAll(), movie);
    QCOMPARE(passedOn, movie); // what a player is fed is the same bytes, in order
    QCOMPARE(m_server->requests(), QStringList{QStringLiteral("/movie.swf")});
    QCOMPARE(cacheContents(), QStringList{QStringLiteral("movie.swf")});
    // An ordinary file's permissions, not a temporary file's private ones.
    const QFile::Permissions posix = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                     QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                     QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // Qt also reports flags for the current user, such as ReadUser; the mask drops them and leaves
    // the nine classic bits, which must be 0644.
    QCOMPARE(QFile::permissions(m_dest) & posix,
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

void TestFileDownload::replacesABrokenFile()
{
    QFile broken(m_dest);
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write(fillerMovie(3 * 1024 * 1024 + 17).left(1000));
    // Closed first, so that the 1000 bytes are on disk before the download meets them.
    broken.close();
    QVERIFY(download());
    QCOMPARE(QFileInfo(m_dest).size(), 3 * 1024 * 1024 + 17);
    QCOMPARE(cacheContents(), QStringList{QStringLiteral("movie.swf")});
}

void TestFileDownload::failureLeavesNothing_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::newRow("not found") << Fault::NotFound;
    QTest::newRow("server error") << Fault::ServerError;
    QTest::newRow("reset mid-body") << Fault::ResetMidBody;
    QTest::newRow("truncated body") << Fault::TruncatedBody;
    // Ends through the 700 ms that download() sets as the stall timeout.
    QTest::newRow("stall") << Fault::Stall;
}

void TestFileDownload::failureLeavesNothing()
{
    QFETCH(Fault, fault);
    m_server->setFault(fault);
    QByteArray passedOn;
    QVERIFY(!download(&passedOn));
    QCOMPARE(cacheContents(), QStringList());
}

void TestFileDownload::redirectLoopIsCut()
{
    m_server->setFault(Fault::RedirectLoop);
    QVERIFY(!download());
    // The first request and five redirects, no more.
    QCOMPARE(m_server->requests().size(), FileDownload::MaxRedirects + 1);
    QCOMPARE(cacheContents(), QStringList());
}

void TestFileDownload::abandoningRemovesThePartialFile()
{
    // Keeps the transfer running long enough to be dropped between its first bytes and its end.
    m_server->setFault(Fault::Slow);
    auto download =
        std::make_unique<FileDownload>(&m_network, m_server->baseUrl() + "/movie.swf", m_dest);
    QByteArray passedOn;
    connect(download.get(), &FileDownload::received,
            [&passedOn](const QByteArray &bytes) { passedOn += bytes; });
    download->start();
    // Once bytes have been passed on, the download is under way, so the checks below do not pass
    // merely because nothing had begun.
    QTRY_VERIFY(passedOn.size() > 0);
    QVERIFY(!QFileInfo::exists(m_dest)); // nothing at the movie's name while it downloads
    // Destroying the object is how a download is abandoned. The folder is read straight afterwards
    // with no event loop in between, so the removal must be complete when the destructor returns.
    download.reset();
    QCOMPARE(cacheContents(), QStringList());
}

// Gives the event loop that sockets and signal waits need, without requiring a display.
QTEST_GUILESS_MAIN(TestFileDownload)
#include "tst_filedownload.moc"
