/*
 * Checks the policy decision by itself, with no network: each row gives a policy's bytes, the
 * address of the site it comes from, the movie's address and the expected verdict, and one test
 * function runs them all. Most rows share one plain http site and one movie and depart from them
 * only where their rule needs it. Rows that must be refused often hold an entry that would
 * otherwise allow the movie, so that the refusal can come only from the rule in question.
 */
#include "player/crossdomainpolicy.h"

#include <QTest>

// Which movies another site's /crossdomain.xml lets read from it.
class TestCrossDomainPolicy : public QObject
{
    Q_OBJECT
private slots:
    void allows_data();
    void allows();
};

namespace
{

// Wraps the entries in a complete document. Its DOCTYPE names an outside DTD, so the allowed rows
// also show that such a line does not stop the parsing. Rows about the root element or broken XML
// write their bytes out instead.
QByteArray policy(const QByteArray &entries)
{
    return "<?xml version=\"1.0\"?>\n<!DOCTYPE cross-domain-policy SYSTEM "
           "\"http://www.adobe.com/xml/dtds/cross-domain-policy.dtd\">\n<cross-domain-policy>\n" +
           entries + "\n</cross-domain-policy>\n";
}

} // namespace

void TestCrossDomainPolicy::allows_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("movie");
    QTest::addColumn<bool>("allowed");
    const QString site = QStringLiteral("http://data.example.org");
    // The port and path are there on purpose: an entry that names only the host must still match.
    const QString movie = QStringLiteral("http://movies.example.net:8080/a/b.swf");

    QTest::newRow("anyone") << policy("<allow-access-from domain=\"*\"/>") << site << movie << true;
    QTest::newRow("the movie's host")
        << policy("<allow-access-from domain=\"movies.example.net\"/>") << site << movie << true;
    QTest::newRow("host, other case")
        << policy("<allow-access-from domain=\"Movies.Example.NET\"/>") << site << movie << true;
    QTest::newRow("another host") << policy("<allow-access-from domain=\"www.example.net\"/>")
                                  << site << movie << false;
    QTest::newRow("wildcard subdomain")
        << policy("<allow-access-from domain=\"*.example.net\"/>") << site << movie << true;
    // "*.example.net" covers example.net too, not just names with something before the dot.
    QTest::newRow("wildcard, the domain itself")
        << policy("<allow-access-from domain=\"*.example.net\"/>") << site
        << QStringLiteral("http://example.net/m.swf") << true;
    // "badexample.net" ends in "example.net" but not in ".example.net", so a suffix comparison has
    // to include the dot.
    QTest::newRow("wildcard, look-alike")
        << policy("<allow-access-from domain=\"*.example.net\"/>") << site
        << QStringLiteral("http://badexample.net/m.swf") << false;
    // Here the domain stands at the front of a longer host; only a match at the end counts.
    QTest::newRow("wildcard, suffix of another")
        << policy("<allow-access-from domain=\"*.example.net\"/>") << site
        << QStringLiteral("http://example.net.evil.org/m.swf") << false;
    // The first entry does not match, and the search must go on to the second.
    QTest::newRow("one of several")
        << policy("<allow-access-from domain=\"a.org\"/>\n"
                  "<allow-access-from domain=\"movies.example.net\" to-ports=\"*\"/>")
        << site << movie << true;
    QTest::newRow("loopback address") << policy("<allow-access-from domain=\"127.0.0.1\"/>") << site
                                      << QStringLiteral("http://127.0.0.1:47125/m.swf") << true;
    QTest::newRow("no entries") << policy("") << site << movie << false;
    QTest::newRow("empty domain") << policy("<allow-access-from domain=\"\"/>") << site << movie
                                  << false;
    // The site's "none" outweighs an entry that lets anyone in.
    QTest::newRow("site forbids policies")
        << policy("<site-control permitted-cross-domain-policies=\"none\"/>\n"
                  "<allow-access-from domain=\"*\"/>")
        << site << movie << false;
    // Without a secure attribute, an https site's entry does not cover a movie loaded over http;
    // the next row lifts that with secure="false".
    QTest::newRow("https site, http movie")
        << policy("<allow-access-from domain=\"*\"/>") << QStringLiteral("https://data.example.org")
        << movie << false;
    QTest::newRow("https site, http movie, secure=false")
        << policy("<allow-access-from domain=\"*\" secure=\"false\"/>")
        << QStringLiteral("https://data.example.org") << movie << true;
    QTest::newRow("https site, https movie")
        << policy("<allow-access-from domain=\"*\"/>") << QStringLiteral("https://data.example.org")
        << QStringLiteral("https://movies.example.net/m.swf") << true;
    QTest::newRow("another root element")
        << QByteArray("<html><allow-access-from domain=\"*\"/></html>") << site << movie << false;
    // The allowing entry comes before the missing end tag, so a verdict given on reaching it,
    // without reading to the end, would be wrong.
    QTest::newRow("not well-formed")
        << QByteArray("<cross-domain-policy><allow-access-from domain=\"*\"/>") << site << movie
        << false;
    QTest::newRow("not XML") << QByteArray("allow-access-from domain=\"*\"") << site << movie
                             << false;
    QTest::newRow("nothing") << QByteArray() << site << movie << false;
}

void TestCrossDomainPolicy::allows()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, site);
    QFETCH(QString, movie);
    QFETCH(bool, allowed);
    QCOMPARE(CrossDomainPolicy::allows(xml, QUrl(site), QUrl(movie)), allowed);
}

QTEST_GUILESS_MAIN(TestCrossDomainPolicy)
#include "tst_crossdomainpolicy.moc"
