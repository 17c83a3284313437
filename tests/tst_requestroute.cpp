/*
 * Gives RequestRoute::of a URL, a method, the engine's folder and a local root, and compares the
 * kind, file, address and movie number of the route that comes back. Both tests are tables: Qt
 * Test runs the _data slot first, then the slot of the same name once per row, and QFETCH finds
 * each column by its name and type, so the two slots must change together. The Engine and Cache
 * folders serve only as text inside requests and expected paths; nothing here creates them.
 */
#include "player/requestroute.h"

#include <QTest>

using Kind = RequestRoute::Kind;

// Where each request of the player page leads, without a page: the page's own files, the
// engine's, addresses for the origin rules, and files beside a movie played from the cache.
class TestRequestRoute : public QObject
{
    Q_OBJECT
private slots:
    void route_data();
    void route();
    void movieNumber_data();
    void movieNumber();
};

namespace
{

const QString Engine = QStringLiteral("/opt/catalogue/ruffle");
const QString Cache = QStringLiteral("/opt/catalogue/cygs");

// The address is encoded whole, so its own ?, & and = cannot be taken for the outer query's:
// "?x=1&y=2" travels as "%3Fx%3D1%26y%3D2" inside the single value u.
QString get(const QString &address)
{
    return QStringLiteral("player://app/get?u=") +
           QString::fromLatin1(QUrl::toPercentEncoding(address));
}

} // namespace

void TestRequestRoute::route_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("localRoot");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("address");

    // A null string fills each column with nothing to say: it compares equal to an empty file,
    // makes an empty QUrl as the address, and as localRoot means that no movie plays from a file.
    const QString none;
    QTest::newRow("page") << "player://app/index.html" << QByteArray("GET") << none
                          << Kind::PageFile << ":/page/index.html" << none;
    QTest::newRow("page script") << "player://app/page.js" << QByteArray("GET") << none
                                 << Kind::PageFile << ":/page/page.js" << none;
    QTest::newRow("page's view") << "player://app/playerview.qml" << QByteArray("GET") << none
                                 << Kind::PageFile << ":/page/playerview.qml" << none;
    QTest::newRow("device fonts") << "player://app/devicefonts.css" << QByteArray("GET") << none
                                  << Kind::DeviceFonts << none << none;
    QTest::newRow("other page file")
        << "player://app/secret.txt" << QByteArray("GET") << none << Kind::NotFound << none << none;
    // The "ruffle/" part is replaced by the engine's folder, giving
    // /opt/catalogue/ruffle/core.wasm. Only a plain name directly in that folder counts, as the
    // next rows show.
    QTest::newRow("engine file") << "player://app/ruffle/core.wasm" << QByteArray("GET") << none
                                 << Kind::EngineFile << Engine + "/core.wasm" << none;
    QTest::newRow("engine, sub-folder") << "player://app/ruffle/a/b.js" << QByteArray("GET") << none
                                        << Kind::NotFound << none << none;
    QTest::newRow("engine, dot file") << "player://app/ruffle/.hidden" << QByteArray("GET") << none
                                      << Kind::NotFound << none << none;
    // Decoded, the name is "../catalogue", which joined to the engine's folder would mean
    // /opt/catalogue/catalogue, outside it.
    QTest::newRow("engine, climbing out")
        << "player://app/ruffle/%2E%2E%2Fcatalogue" << QByteArray("GET") << none << Kind::NotFound
        << none << none;
    // A wrong host or method is Refused even though the path names a real page file; NotFound is
    // for the right host and method with an unknown name.
    QTest::newRow("other host") << "player://evil/index.html" << QByteArray("GET") << none
                                << Kind::Refused << none << none;
    QTest::newRow("not a GET") << "player://app/index.html" << QByteArray("POST") << none
                               << Kind::Refused << none << none;
    // The double slash must come through as it is: a route that tidied the path to one slash would
    // give a different QUrl and fail here.
    QTest::newRow("http address") << get("http://127.0.0.1:47125/20101125//999/052.swf")
                                  << QByteArray("GET") << none << Kind::Address << none
                                  << "http://127.0.0.1:47125/20101125//999/052.swf";
    QTest::newRow("https address with query")
        << get("https://movies.example.net/a.txt?x=1&y=2") << QByteArray("GET") << none
        << Kind::Address << none << "https://movies.example.net/a.txt?x=1&y=2";
    // The scheme is allowed, but three slashes leave the host empty.
    QTest::newRow("address without host")
        << get("http:///a.swf") << QByteArray("GET") << none << Kind::Refused << none << none;
    QTest::newRow("ftp address") << get("ftp://127.0.0.1/a.swf") << QByteArray("GET") << none
                                 << Kind::Refused << none << none;
    QTest::newRow("javascript") << get("javascript:alert(1)") << QByteArray("GET") << none
                                << Kind::Refused << none << none;
    // A local file comes back as a plain path in file, with address left empty; an http address
    // does the reverse.
    QTest::newRow("file beside the movie")
        << get("file://" + Cache + "/data.txt") << QByteArray("GET") << Cache << Kind::LocalFile
        << Cache + "/data.txt" << none;
    QTest::newRow("file, no movie from a file")
        << get("file://" + Cache + "/data.txt") << QByteArray("GET") << none << Kind::Refused
        << none << none;
    // As text this begins with the cache folder, but with ".." resolved it is
    // /opt/catalogue/catalogue.
    QTest::newRow("file climbing out")
        << get("file://" + Cache + "/../catalogue") << QByteArray("GET") << Cache << Kind::Refused
        << none << none;
    // /opt/catalogue/cygs2/data.txt also begins with the root's text, so the match has to end at a
    // folder boundary.
    QTest::newRow("file in a look-alike folder")
        << get("file://" + Cache + "2/data.txt") << QByteArray("GET") << Cache << Kind::Refused
        << none << none;
    QTest::newRow("file elsewhere")
        << get("file:///etc/passwd") << QByteArray("GET") << Cache << Kind::Refused << none << none;
    QTest::newRow("no address") << "player://app/get" << QByteArray("GET") << none << Kind::Refused
                                << none << none;
}

void TestRequestRoute::route()
{
    QFETCH(QString, request);
    QFETCH(QByteArray, method);
    QFETCH(QString, localRoot);
    QFETCH(Kind, kind);
    QFETCH(QString, file);
    QFETCH(QString, address);
    const RequestRoute route = RequestRoute::of(QUrl(request), method, Engine, localRoot);
    QCOMPARE(route.kind, kind);
    QCOMPARE(route.file, file);
    // Comparing as QUrl puts the expected text through the same parsing as the request's address.
    QCOMPARE(route.address, QUrl(address));
}

void TestRequestRoute::movieNumber_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("movie");
    const QString address =
        QString::fromLatin1(QUrl::toPercentEncoding("http://127.0.0.1:47125/a.swf?m=9"));
    QTest::newRow("numbered") << "m=7&u=" + address << 7;
    QTest::newRow("number after the address") << "u=" + address + "&m=12" << 12;
    // Zero means that no number was given. "m=x7" in the next row counts as none too, rather than
    // as 7.
    QTest::newRow("none") << "u=" + address << 0;
    QTest::newRow("not a number") << "m=x7&u=" + address << 0;
    // The number is carried for local files as well; this row routes only because the test passes
    // Cache as the local root.
    QTest::newRow("file beside the movie")
        << "m=3&u=" + QString::fromLatin1(QUrl::toPercentEncoding("file://" + Cache + "/a.txt"))
        << 3;
}

void TestRequestRoute::movieNumber()
{
    // The movie's own query (m=9 inside the address) is the movie's, not the route's.
    QFETCH(QString, query);
    QFETCH(int, movie);
    const RequestRoute route =
        RequestRoute::of(QUrl("player://app/get?" + query), "GET", Engine, Cache);
    // Without this check, a request refused by mistake could still pass the rows that expect 0.
    QVERIFY(route.kind == Kind::Address || route.kind == Kind::LocalFile);
    QCOMPARE(route.movie, movie);
}

QTEST_GUILESS_MAIN(TestRequestRoute)
#include "tst_requestroute.moc"
