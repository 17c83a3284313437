/*
 * Runs a MovieServer on loopback over a temporary folder and checks its status lines, bodies,
 * errors, timing and request log from the client's side. initTestCase() writes the files and
 * starts the two servers that the tests share. Requests go through fetch(), which waits for the
 * reply to end, or through rawStatusLine() where the request line has to reach the server exactly
 * as written. Nothing resets the fault between tests, so each test that uses the main server sets
 * it before its request; cleanup() resets the rate.
 */
#include "movieserver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Fault = MovieServer::Fault;

class TestMovieServer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void servesPathWithDoubleSlash();
    void headHasLengthOnly();
    void refusals_data();
    void refusals();
    void faults_data();
    void faults();
    void loopbackOnly_data();
    void loopbackOnly();
    void redirects_data();
    void redirects();
    void contentTypes_data();
    void contentTypes();
    void logKeepsTheQuery_data();
    void logKeepsTheQuery();

private:
    std::unique_ptr<QNetworkReply> fetch(const QString &path, QByteArray *body, bool head = false);
    std::unique_ptr<QNetworkReply> fetch(QNetworkRequest request, QByteArray *body,
                                         bool head = false);

    // Declared first and so destroyed last: the served files outlive both servers, and the manager
    // goes before them.
    QTemporaryDir m_dir;
    std::unique_ptr<MovieServer> m_server;
    std::unique_ptr<MovieServer> m_otherSite; // the same files on 127.0.0.2
    QNetworkAccessManager m_manager;
    QByteArray m_movie;
};

// The file lies under a single slash on disk; the doubled one must still find it and must stay in
// the log.
static const QString MoviePath = QStringLiteral("/20101125//999/052.swf");
static const QByteArray Variables = "secret=abc123";

// The test macros leave with a bare return, so this must stay void; a failure ends the helper, not
// its caller.
static void writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(contents), contents.size());
}

// The status line the server answers a hand-written request with; for what clients won't send.
static QByteArray rawStatusLine(quint16 port, const QByteArray &requestLine)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    socket.write(requestLine + "\r\nHost: 127.0.0.1\r\n\r\n");
    // Waits for the server to close the connection, which marks the end of the answer.
    if (!QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; }))
        return "still open";
    // Text before the first carriage return is the status line. split() yields at least one
    // element, so an empty answer gives an empty line.
    return socket.readAll().split('\r').constFirst();
}

void TestMovieServer::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // 200000 bytes, the count faults_data() relies on. The pattern repeats only after 251 bytes,
    // so bytes shifted by less than that show up in the comparison.
    for (int i = 0; i < 200000; ++i)
        m_movie += char(i * 7 % 251);
    const QString root = m_dir.filePath(QStringLiteral("root"));
    QVERIFY(QDir().mkpath(root + QStringLiteral("/20101125/999")));
    writeFile(root + QStringLiteral("/20101125/999/052.swf"), m_movie);
    writeFile(m_dir.filePath(QStringLiteral("outside.swf")), m_movie);
    // The link resolves from its own folder to a file that exists, so the 404 in refusals_data()
    // cannot come from a missing target.
    QVERIFY(QFile::link(QStringLiteral("../outside.swf"), root + QStringLiteral("/escape.swf")));
    writeFile(root + QStringLiteral("/data.txt"), Variables);
    writeFile(root + QStringLiteral("/crossdomain.xml"), "<cross-domain-policy/>");
    writeFile(root + QStringLiteral("/other.bin"), "\x01\x02");

    m_server = std::make_unique<MovieServer>(root);
    QVERIFY(m_server->listen());
    QVERIFY(m_server->port() != 0);
    m_otherSite = std::make_unique<MovieServer>(root);
    QVERIFY(m_otherSite->listen(0, QHostAddress(QStringLiteral("127.0.0.2"))));
}

// Runs after each test and each data row, even a failed one, so that a rate from faults() cannot
// slow the next.
void TestMovieServer::cleanup()
{
    m_server->setRate(0);
}

// Fetches path and waits for the reply to end; body gets whatever arrived, even if it failed.
std::unique_ptr<QNetworkReply> TestMovieServer::fetch(const QString &path, QByteArray *body,
                                                      bool head)
{
    return fetch(QNetworkRequest(QUrl(m_server->baseUrl() + path)), body, head);
}

// Taken by value because the timeout is set on it. The caller owns the reply and has to keep body
// alive as long, since the handler writes through the pointer; declaring body first does that.
std::unique_ptr<QNetworkReply> TestMovieServer::fetch(QNetworkRequest request, QByteArray *body,
                                                      bool head)
{
    // Cuts a transfer off after 500 ms without progress. This ends the stall fault, while slow
    // sending passes as long as bytes keep coming.
    request.setTransferTimeout(500);
    QNetworkReply *reply = head ? m_manager.head(request) : m_manager.get(request);
    // Appends, so body must start empty. With reply as context, the connection ends with it.
    connect(reply, &QIODevice::readyRead, reply, [reply, body] { *body += reply->readAll(); });
    // Waiting here keeps the event loop running; past 10 s abort() finishes the reply with an
    // error, so the caller does not get an open one.
    if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000))
        reply->abort();
    return std::unique_ptr<QNetworkReply>(reply);
}

void TestMovieServer::servesPathWithDoubleSlash()
{
    m_server->setFault(Fault::None);
    m_server->clearLog();
    QSignalSpy requested(m_server.get(), &MovieServer::requested);

    QByteArray body;
    const auto reply = fetch(MoviePath, &body);
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    QCOMPARE(reply->header(QNetworkRequest::ContentTypeHeader).toString(),
             QStringLiteral("application/x-shockwave-flash"));
    QVERIFY(body == m_movie);
    QCOMPARE(m_server->requests(), QStringList{MoviePath});
    QCOMPARE(requested.size(), 1);
    QCOMPARE(requested.at(0).at(0).toString(), MoviePath);
}

void TestMovieServer::headHasLengthOnly()
{
    m_server->setFault(Fault::Stall); // a HEAD reply has no body to hold back
    QByteArray body;
    const auto reply = fetch(MoviePath, &body, true);
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    QCOMPARE(reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(), m_movie.size());
    QCOMPARE(body, QByteArray());
}

// The folder, outside.swf and the link's target exist on disk, so a 404 for them comes from the
// server's own rules and not from a missing file.
void TestMovieServer::refusals_data()
{
    QTest::addColumn<QByteArray>("requestLine");
    QTest::addColumn<QByteArray>("statusLine");

    const QByteArray notFound = "HTTP/1.1 404 Not Found";
    QTest::newRow("missing") << QByteArray("GET /20101125//999/053.swf HTTP/1.1") << notFound;
    QTest::newRow("folder") << QByteArray("GET /20101125/999 HTTP/1.1") << notFound;
    QTest::newRow("dot-dot") << QByteArray("GET /../outside.swf HTTP/1.1") << notFound;
    QTest::newRow("encoded dot-dot") << QByteArray("GET /%2e%2E/outside.swf HTTP/1.1") << notFound;
    // One segment until it is decoded to ../outside.swf, so a check for .. made before decoding
    // would miss it.
    QTest::newRow("encoded slash") << QByteArray("GET /..%2Foutside.swf HTTP/1.1") << notFound;
    QTest::newRow("symbolic link out") << QByteArray("GET /escape.swf HTTP/1.1") << notFound;
    // Decodes to //etc/passwd, which is still an absolute path once its first slash is taken off.
    QTest::newRow("absolute path") << QByteArray("GET /%2Fetc%2Fpasswd HTTP/1.1") << notFound;
    QTest::newRow("post") << QByteArray("POST /20101125/999/052.swf HTTP/1.1")
                          << QByteArray("HTTP/1.1 501 Not Implemented");
    QTest::newRow("garbage") << QByteArray("HELLO") << QByteArray("HTTP/1.1 400 Bad Request");
}

void TestMovieServer::refusals()
{
    QFETCH(QByteArray, requestLine);
    QFETCH(QByteArray, statusLine);
    m_server->setFault(Fault::None);
    QCOMPARE(rawStatusLine(m_server->port(), requestLine), statusLine);
}

void TestMovieServer::faults_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("status");
    QTest::addColumn<QNetworkReply::NetworkError>("error");
    QTest::addColumn<qsizetype>("received");
    QTest::addColumn<int>("atLeastMs");
    QTest::addColumn<qint64>("rate"); // bytes per second, 0 for none

    // At 500 kB/s the whole body takes 400 ms, half of it 200 ms; the bounds leave a margin.
    using E = QNetworkReply::NetworkError;
    const qsizetype all = 200000, half = all / 2, none = 0;
    const qint64 rate = 500000, fast = 100000000;
    // clang-format off
    QTest::newRow("none")              << Fault::None          << 200 << E::NoError
                                       << all  << 0   << qint64(0);
    QTest::newRow("not found")         << Fault::NotFound      << 404 << E::ContentNotFoundError
                                       << none << 0   << qint64(0);
    QTest::newRow("server error")      << Fault::ServerError   << 500 << E::InternalServerError
                                       << none << 0   << qint64(0);
    // The status is still 200 because the head has gone out before the body breaks off.
    QTest::newRow("reset")             << Fault::ResetMidBody  << 200 << E::RemoteHostClosedError
                                       << half << 0   << qint64(0);
    QTest::newRow("truncated")         << Fault::TruncatedBody << 200 << E::RemoteHostClosedError
                                       << half << 0   << qint64(0);
    // The 500 ms is the transfer timeout set in fetch(); change the two together.
    QTest::newRow("stall")             << Fault::Stall         << 200 << E::OperationCanceledError
                                       << half << 500 << qint64(0);
    // Takes 500 ms or more without running into the equal timeout, since that counts silence, not
    // total time.
    QTest::newRow("slow")              << Fault::Slow          << 200 << E::NoError
                                       << all  << 500 << qint64(0);
    QTest::newRow("rate")              << Fault::None          << 200 << E::NoError
                                       << all  << 300 << rate;
    QTest::newRow("truncated at rate") << Fault::TruncatedBody << 200 << E::RemoteHostClosedError
                                       << half << 150 << rate;
    // At 100 MB/s the body would need only 2 ms, so reaching 500 ms shows that the fault sets the
    // pace.
    QTest::newRow("slow beats rate")   << Fault::Slow          << 200 << E::NoError
                                       << all  << 500 << fast;
    // clang-format on
}

void TestMovieServer::faults()
{
    QFETCH(Fault, fault);
    QFETCH(int, status);
    QFETCH(QNetworkReply::NetworkError, error);
    QFETCH(qsizetype, received);
    QFETCH(int, atLeastMs);
    QFETCH(qint64, rate);
    m_server->setFault(fault);
    m_server->setRate(rate);

    QElapsedTimer clock;
    clock.start();
    QByteArray body;
    const auto reply = fetch(MoviePath, &body);
    QCOMPARE(reply->error(), error);
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
    QCOMPARE(body.size(), received);
    QVERIFY(body == m_movie.left(received));
    QVERIFY(clock.elapsed() >= atLeastMs);
}

void TestMovieServer::loopbackOnly_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("host"); // as in the base URL; empty if it must refuse
    QTest::newRow("127.0.0.1") << "127.0.0.1"
                               << "127.0.0.1";
    QTest::newRow("another loopback address") << "127.0.0.2"
                                              << "127.0.0.2";
    QTest::newRow("IPv6 loopback") << "::1"
                                   << "[::1]";
    // Either wildcard would open the port on outside interfaces too, so listen() must fail.
    QTest::newRow("every IPv4 address") << "0.0.0.0" << QString();
    QTest::newRow("every address") << "::" << QString();
    QTest::newRow("not loopback") << "192.0.2.1" << QString();
}

void TestMovieServer::loopbackOnly()
{
    QFETCH(QString, address);
    QFETCH(QString, host);
    const QHostAddress ip(address);
    // Only the ::1 row needs this. The :: row is not loopback and runs on, as it expects a refusal
    // whether or not IPv6 is there.
    if (ip.protocol() == QAbstractSocket::IPv6Protocol && ip.isLoopback()) {
        QTcpServer probe;
        if (!probe.listen(ip))
            QSKIP("this machine has no IPv6 loopback");
    }
    MovieServer server(m_dir.filePath(QStringLiteral("root")));
    QCOMPARE(server.listen(0, ip), !host.isEmpty());
    if (host.isEmpty())
        return;
    QCOMPARE(server.baseUrl(), "http://" + host + ':' + QString::number(server.port()));
    QByteArray body;
    const auto reply = fetch(QNetworkRequest(QUrl(server.baseUrl() + "/data.txt")), &body);
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    QCOMPARE(body, Variables);
    QCOMPARE(server.requests(), QStringList{"/data.txt"});
}

void TestMovieServer::redirects_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<bool>("redirectAway"); // "/away.txt" to the other site's "/data.txt"
    QTest::addColumn<QString>("path");
    QTest::addColumn<QNetworkReply::NetworkError>("error");
    QTest::addColumn<int>("requests"); // of path, on this server
    QTest::addColumn<QStringList>("otherSiteLog");

    // The client follows at most 5 redirects: 6 requests.
    using E = QNetworkReply::NetworkError;
    // clang-format off
    QTest::newRow("loop")               << Fault::RedirectLoop << false << "/data.txt"
                                        << E::TooManyRedirectsError << 6 << QStringList();
    // The loop answers before the missing file matters, and its target keeps the query: all 6
    // logged requests carry ?a=1.
    QTest::newRow("loop, no such file") << Fault::RedirectLoop << false << "/none.txt?a=1"
                                        << E::TooManyRedirectsError << 6 << QStringList();
    // The redirect is registered without a query and matches all the same; the query is not passed
    // on, so the other log shows a bare /data.txt.
    QTest::newRow("to another site")    << Fault::None << true << "/away.txt?a=1"
                                        << E::NoError << 1 << QStringList{"/data.txt"};
    // The redirect wins over the fault, which never gets to answer 500.
    QTest::newRow("before a fault")     << Fault::ServerError << true << "/away.txt"
                                        << E::NoError << 1 << QStringList{"/data.txt"};
    QTest::newRow("redirect ended")     << Fault::None << false << "/away.txt"
                                        << E::ContentNotFoundError << 1 << QStringList();
    // clang-format on
}

void TestMovieServer::redirects()
{
    QFETCH(Fault, fault);
    QFETCH(bool, redirectAway);
    QFETCH(QString, path);
    QFETCH(QNetworkReply::NetworkError, error);
    QFETCH(int, requests);
    QFETCH(QStringList, otherSiteLog);
    const QString away = QStringLiteral("/away.txt");
    m_server->setRedirect(away, QUrl(m_otherSite->baseUrl() + "/data.txt"));
    // An empty URL removes the redirect. Setting it first makes these rows check the removal, not
    // just an absence.
    if (!redirectAway)
        m_server->setRedirect(away, QUrl());
    m_server->setFault(fault);
    m_server->clearLog();
    m_otherSite->clearLog();

    QNetworkRequest request(QUrl(m_server->baseUrl() + path));
    request.setMaximumRedirectsAllowed(5);
    QByteArray body;
    const auto reply = fetch(request, &body);
    // Removed before the checks, because a failed one returns at once and would leave it for later
    // tests.
    m_server->setRedirect(away, QUrl());
    QCOMPARE(reply->error(), error);
    QCOMPARE(m_server->requests(), QStringList(requests, path));
    QCOMPARE(m_otherSite->requests(), otherSiteLog);
    QCOMPARE(body, error == QNetworkReply::NoError ? Variables : QByteArray());
}

void TestMovieServer::contentTypes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("type");
    // clang-format off
    QTest::newRow("movie")         << MoviePath           << "application/x-shockwave-flash";
    QTest::newRow("variables")     << "/data.txt"         << "text/plain";
    QTest::newRow("policy file")   << "/crossdomain.xml"  << "text/xml";
    QTest::newRow("anything else") << "/other.bin"        << "application/octet-stream";
    // clang-format on
}

void TestMovieServer::contentTypes()
{
    QFETCH(QString, path);
    QFETCH(QString, type);
    m_server->setFault(Fault::None);
    QByteArray body;
    const auto reply = fetch(path, &body);
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    // Compared whole, so an added charset would fail.
    QCOMPARE(reply->header(QNetworkRequest::ContentTypeHeader).toString(), type);
    // Shown or read in place, never offered as a download.
    QVERIFY(!reply->hasRawHeader("Content-Disposition"));
    // Joining gives root//20101125//999/052.swf for the movie; the file system treats repeated
    // slashes as one.
    QFile file(m_dir.filePath(QStringLiteral("root/") + path));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(body == file.readAll());
}

void TestMovieServer::logKeepsTheQuery_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QNetworkReply::NetworkError>("error");
    QTest::newRow("report") << "/report?secret=abc123" << QNetworkReply::ContentNotFoundError;
    // Escapes must be logged as sent: %20 and %C3%A9 stay encoded.
    QTest::newRow("encoded") << "/report?secret=a%20b&c=%C3%A9"
                             << QNetworkReply::ContentNotFoundError;
    // The query plays no part in finding the file but is logged.
    QTest::newRow("file") << "/data.txt?fresh=1" << QNetworkReply::NoError;
}

void TestMovieServer::logKeepsTheQuery()
{
    QFETCH(QString, target);
    QFETCH(QNetworkReply::NetworkError, error);
    m_server->setFault(Fault::None);
    m_server->clearLog();
    QSignalSpy requested(m_server.get(), &MovieServer::requested);
    QByteArray body;
    const auto reply = fetch(target, &body);
    QCOMPARE(reply->error(), error);
    QCOMPARE(m_server->requests(), QStringList{target});
    QCOMPARE(requested.size(), 1);
    QCOMPARE(requested.at(0).at(0).toString(), target);
}

QTEST_GUILESS_MAIN(TestMovieServer)
#include "tst_movieserver.moc"
