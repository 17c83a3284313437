/*
 * Checks the way from a seed to the web address it opens: seedFrom picks a 32-bit seed, draw turns
 * it into a number and moves the seed on, and address maps that number to a link or to an empty
 * string. Each step is tested alone with fixed inputs, and eachValueOpensItsLink runs the last two
 * together for the numbers 0 to 29. The tests share no state, so their order does not matter.
 */
#include "window/exitlink.h"

#include <QMap>
#include <QSet>
#include <QTest>
#include <QUrlQuery>

class TestExitLink : public QObject
{
    Q_OBJECT
private slots:
    void drawFromSeed_data();
    void drawFromSeed();
    void eachValueOpensItsLink();
    void seedFallsBackToTickCount();
    void searchWords_data();
    void searchWords();
};

// The rows fit next = seed * 134775813 + 1 modulo 2^32 and draw = next * 30 / 2^32, rounded down.
// Seed 1 gives next = 134775814; times 30 that is 4043274420, still below 2^32 = 4294967296, so
// the draw is 0.
void TestExitLink::drawFromSeed_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<quint32>("nextSeed");
    QTest::addColumn<int>("draw");
    QTest::newRow("zero") << 0u << 1u << 0;
    QTest::newRow("one") << 1u << 134775814u << 0;
    QTest::newRow("all ones") << 0xFFFFFFFFu << 4160191484u << 29;
    QTest::newRow("123456789") << 123456789u << 2335298922u << 16;
    // The boundary between draw 0 and draw 1 lies between seeds 143165576 and 143165577.
    QTest::newRow("last of 0") << 4288080923u << 143165576u << 0;
    // 143165576 * 30 = 4294967280 falls 16 short of 2^32, while 143165577 * 30 = 4294967310 passes
    // it by 14. Rounding to the nearest number instead of down would fail the row before.
    QTest::newRow("first of 1") << 3638990056u << 143165577u << 1;
}

void TestExitLink::drawFromSeed()
{
    QFETCH(quint32, seed);
    QFETCH(quint32, nextSeed);
    QFETCH(int, draw);
    QCOMPARE(ExitLink::draw(seed), draw);
    // draw takes the seed by reference and leaves the next one in it, so this check must follow
    // the call.
    QCOMPARE(seed, nextSeed);
}

void TestExitLink::eachValueOpensItsLink()
{
    // Seeds that lead to draw 0, 1, ..., 29 in turn.
    const quint32 seeds[] = {649090867,  3638990056, 2333921949, 1677944709, 372876602,
                             4011866658, 2706798551, 2050821311, 745753204,  89775964,
                             3079675153, 2423697913, 1118629806, 462652566,  3452551755,
                             2796574515, 1491506408, 186438301,  3825428357, 2520360250,
                             1864383010, 559314903,  4198304959, 2893236852, 2237259612,
                             932191505,  276214265,  3266113454, 2610136214, 1305068107};
    // The link each draw opens, from the draw table; empty for none. searchWords checks what
    // each search link searches for.
    const char *expected[30] = {"",   "Shop", "A2", "A1", "Home", "A3", "",     "A4",   "A5", "A6",
                                "B1", "",     "",   "",   "",     "B2", "Shop", "Shop", "",   "",
                                "",   "",     "",   "",   "",     "",   "",     "",     "",   ""};
    QMap<QString, QString> addressOf; // link -> address
    int opening = 0;
    for (int value = 0; value < 30; ++value) {
        // A copy, since draw overwrites its argument.
        quint32 seed = seeds[value];
        QCOMPARE(ExitLink::draw(seed), value);
        const QString address = ExitLink::address(value);
        const QString link = QLatin1String(expected[value]);
        // Holds both ways: a link where the table has none fails just as a missing one does.
        QCOMPARE(address.isEmpty(), link.isEmpty());
        if (link.isEmpty())
            continue;
        ++opening;
        // Draws of the same link open the same address.
        QCOMPARE(addressOf.value(link, address), address);
        // Inserted only after the comparison. On a link's first draw value() falls back to the
        // address itself and the check passes; draws 16 and 17 are then held against what draw 1
        // stored for Shop.
        addressOf.insert(link, address);
    }
    // Shop takes three of the twelve opening draws, which leaves ten different links.
    QCOMPARE(opening, 12);
    QCOMPARE(addressOf.size(), 10);
    const QList<QString> addresses = addressOf.values();
    // Ten keys could still share an address; the set proves that they do not.
    QCOMPARE(QSet<QString>(addresses.begin(), addresses.end()).size(), 10);
    QCOMPARE(addressOf.value(QStringLiteral("Shop")), QStringLiteral("https://shop.example.com"));
    QCOMPARE(addressOf.value(QStringLiteral("Home")), QStringLiteral("https://www.example.com"));
}

void TestExitLink::seedFallsBackToTickCount()
{
    // Of a 64-bit value the low 32 bits are kept, and the tick count is ignored.
    QCOMPARE(ExitLink::seedFrom(0x123456789ABCDEF0ull, 42), 0x9ABCDEF0u);
    QCOMPARE(ExitLink::seedFrom(std::nullopt, 42), 42u);
    // A tick count of 0 is used as it is: the seed steps to 1, and 1 * 30 / 2^32 rounds down to 0,
    // a draw that opens nothing.
    quint32 seed = ExitLink::seedFrom(std::nullopt, 0);
    QCOMPARE(ExitLink::draw(seed), 0);
}

void TestExitLink::searchWords_data()
{
    QTest::addColumn<int>("draw");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("words");
    const QString brand = QString::fromUtf8("小风筝");
    QTest::newRow("A1") << 3 << "www.example.org"
                        << "wd" << brand + QString::fromUtf8("软件");
    // Differs from A3 only by the space after the brand, so a lost or added space shows.
    QTest::newRow("A2") << 2 << "www.example.org"
                        << "wd" << brand + QString::fromUtf8("学习软件");
    QTest::newRow("A3") << 5 << "www.example.org"
                        << "wd" << brand + QString::fromUtf8(" 学习软件");
    QTest::newRow("A4") << 7 << "www.example.org"
                        << "wd" << QString::fromUtf8("数学辅导软件 ") + brand;
    QTest::newRow("A5") << 8 << "www.example.org"
                        << "wd" << brand + QString::fromUtf8("小学同步学习");
    QTest::newRow("A6") << 9 << "www.example.org"
                        << "wd" << brand + QString::fromUtf8("小学一年级学习软件 数学辅导");
    QTest::newRow("B1") << 10 << "www.example.net"
                        << "q" << brand + QString::fromUtf8("学习软件");
    QTest::newRow("B2") << 15 << "www.example.net"
                        << "q" << brand + QString::fromUtf8(" 一年级数学学习");
}

void TestExitLink::searchWords()
{
    QFETCH(int, draw);
    QFETCH(QString, host);
    QFETCH(QString, key);
    QFETCH(QString, words);
    const QString address = ExitLink::address(draw);
    const QUrl url(address);
    QCOMPARE(url.host(), host);
    QCOMPARE(url.path(), QStringLiteral("/s"));
    // The words travel as percent-encoded UTF-8 with "+" between them.
    QString raw = QUrlQuery(url).queryItemValue(key, QUrl::FullyEncoded);
    // The space is exempted from encoding so that it can become "+" afterwards; otherwise it would
    // arrive as %20.
    QCOMPARE(raw, QString::fromLatin1(QUrl::toPercentEncoding(words, " ")).replace(' ', '+'));
    // fromPercentEncoding leaves "+" alone, so it has to become a space first.
    QCOMPARE(QUrl::fromPercentEncoding(raw.replace('+', ' ').toLatin1()), words);
    const QUrlQuery query(url);
    if (key == QLatin1String("wd"))
        QCOMPARE(query.queryItemValue(QStringLiteral("ie")), QStringLiteral("utf-8"));
    else
        QCOMPARE(query.queryItemValue(QStringLiteral("pq"), QUrl::FullyEncoded),
                 query.queryItemValue(QStringLiteral("q"), QUrl::FullyEncoded));
    // Opened as it stands: the text survives a trip through QUrl unchanged.
    QCOMPARE(url.toString(QUrl::FullyEncoded), address);
}

QTEST_APPLESS_MAIN(TestExitLink)
#include "tst_exitlink.moc"
