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
    void servesPathWithDoubleSlash();
    void headHasLengthOnly();
    void refusals_data();
    void refusals();
    void faults_data();
    void faults();

private:
    std::unique_ptr<QNetworkReply> fetch(const QString &path, QByteArray *body, bool head = false);

    QTemporaryDir m_dir;
    std::unique_ptr<MovieServer> m_server;
    QNetworkAccessManager m_manager;
    QByteArray m_movie;
};

static const QString MoviePath = QStringLiteral("/20101125//999/052.swf");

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
    if (!QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; }))
        return "still open";
    return socket.readAll().split('\r').constFirst();
}

void TestMovieServer::initTestCase()
{
    QVERIFY(m_dir.isValid());
    for (int i = 0; i < 200000; ++i)
        m_movie += char(i * 7 % 251);
    const QString root = m_dir.filePath(QStringLiteral("root"));
    QVERIFY(QDir().mkpath(root + QStringLiteral("/20101125/999")));
    writeFile(root + QStringLiteral("/20101125/999/052.swf"), m_movie);
    writeFile(m_dir.filePath(QStringLiteral("outside.swf")), m_movie);
    QVERIFY(QFile::link(QStringLiteral("../outside.swf"), root + QStringLiteral("/escape.swf")));

    m_server = std::make_unique<MovieServer>(root);
    QVERIFY(m_server->listen());
    QVERIFY(m_server->port() != 0);
}

// Fetches path and waits for the reply to end; body gets whatever arrived, even if it failed.
std::unique_ptr<QNetworkReply> TestMovieServer::fetch(const QString &path, QByteArray *body,
                                                      bool head)
{
    QNetworkRequest request(QUrl(m_server->baseUrl() + path));
    request.setTransferTimeout(500);
    QNetworkReply *reply = head ? m_manager.head(request) : m_manager.get(request);
    connect(reply, &QIODevice::readyRead, reply, [reply, body] { *body += reply->readAll(); });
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

void TestMovieServer::refusals_data()
{
    QTest::addColumn<QByteArray>("requestLine");
    QTest::addColumn<QByteArray>("statusLine");

    const QByteArray notFound = "HTTP/1.1 404 Not Found";
    QTest::newRow("missing") << QByteArray("GET /20101125//999/053.swf HTTP/1.1") << notFound;
    QTest::newRow("folder") << QByteArray("GET /20101125/999 HTTP/1.1") << notFound;
    QTest::newRow("dot-dot") << QByteArray("GET /../outside.swf HTTP/1.1") << notFound;
    QTest::newRow("encoded dot-dot") << QByteArray("GET /%2e%2E/outside.swf HTTP/1.1") << notFound;
    QTest::newRow("encoded slash") << QByteArray("GET /..%2Foutside.swf HTTP/1.1") << notFound;
    QTest::newRow("symbolic link out") << QByteArray("GET /escape.swf HTTP/1.1") << notFound;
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

    const qsizetype all = 200000, half = all / 2;
    QTest::newRow("none") << Fault::None << 200 << QNetworkReply::NoError << all << 0;
    QTest::newRow("not found") << Fault::NotFound << 404 << QNetworkReply::ContentNotFoundError
                               << qsizetype(0) << 0;
    QTest::newRow("server error") << Fault::ServerError << 500 << QNetworkReply::InternalServerError
                                  << qsizetype(0) << 0;
    QTest::newRow("reset") << Fault::ResetMidBody << 200 << QNetworkReply::RemoteHostClosedError
                           << half << 0;
    QTest::newRow("truncated") << Fault::TruncatedBody << 200
                               << QNetworkReply::RemoteHostClosedError << half << 0;
    QTest::newRow("stall") << Fault::Stall << 200 << QNetworkReply::OperationCanceledError << half
                           << 500;
    QTest::newRow("slow") << Fault::Slow << 200 << QNetworkReply::NoError << all << 500;
}

void TestMovieServer::faults()
{
    QFETCH(Fault, fault);
    QFETCH(int, status);
    QFETCH(QNetworkReply::NetworkError, error);
    QFETCH(qsizetype, received);
    QFETCH(int, atLeastMs);
    m_server->setFault(fault);

    QElapsedTimer clock;
    clock.start();
    QByteArray body;
    const auto reply = fetch(MoviePath, &body);
    QCOMPARE(reply->error(), error);
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
    QCOMPARE(body.size(), received);
    QVERIFY(clock.elapsed() >= atLeastMs);
}

QTEST_GUILESS_MAIN(TestMovieServer)
#include "tst_movieserver.moc"
