#include "movies/movietable.h"
#include "movies/tileplacement.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

class TestMovieTable : public QObject
{
    Q_OBJECT
private slots:
    void everySlotOnceAndNamesUnique();
    void remotePathsAndLocalNames();
    void specialRows_data();
    void specialRows();
    void tilesPerPage();
    void tileSizes();
    void tilesKeepTheirColumnsAndRows();
    void extremes();
    void tellingRows_data();
    void tellingRows();
    void noOverlapAndGaps();
};

void TestMovieTable::everySlotOnceAndNamesUnique()
{
    const auto &rows = MovieTable::rows();
    QCOMPARE(rows.size(), 150);
    QSet<int> places;
    QSet<QString> tiles, remote, local;
    for (const MovieEntry &e : rows) {
        QVERIFY(e.Page >= 1 && e.Page <= 10);
        QVERIFY(e.Row >= 1 && e.Row <= 5);
        QVERIFY(e.Column >= 1 && e.Column <= 3);
        places.insert(e.Page * 100 + e.Row * 10 + e.Column);
        tiles.insert(e.Tile);
        remote.insert(e.RemotePath.toLower());
        local.insert(e.LocalName.toLower());
        QCOMPARE(MovieTable::find(e.Tile), &e);
    }
    QCOMPARE(places.size(), 150);
    QCOMPARE(tiles.size(), 150);
    QCOMPARE(remote.size(), 150);
    QCOMPARE(local.size(), 150);
    QVERIFY(!MovieTable::find(QStringLiteral("SpeedButton1")));
    QVERIFY(!MovieTable::find(QStringLiteral("SpeedButton156")));
}

void TestMovieTable::remotePathsAndLocalNames()
{
    const QRegularExpression path(QStringLiteral("^/20101125//(999|2012|2013)/[^/]+\\.swf$"));
    QMap<QString, int> folders;
    int byRule = 0;
    for (const MovieEntry &e : MovieTable::rows()) {
        const auto match = path.match(e.RemotePath);
        QVERIFY2(match.hasMatch(), qPrintable(e.RemotePath));
        ++folders[match.captured(1)];
        QVERIFY(e.LocalName.startsWith(QLatin1String("cygs\\")));
        QVERIFY(e.LocalName.endsWith(QLatin1String(".swf")));
        if (e.LocalName.mid(5) == e.RemotePath.section(QLatin1Char('/'), -1))
            ++byRule;
    }
    QCOMPARE(folders.value(QStringLiteral("999")), 107);
    QCOMPARE(folders.value(QStringLiteral("2012")), 42);
    QCOMPARE(folders.value(QStringLiteral("2013")), 1);
    QCOMPARE(MovieTable::find(QStringLiteral("SpeedButton6"))->RemotePath.section('/', 3, 3),
             QStringLiteral("2013"));
    QCOMPARE(byRule, 146);
}

void TestMovieTable::specialRows_data()
{
    QTest::addColumn<QString>("tile");
    QTest::addColumn<QString>("remotePath");
    QTest::addColumn<QString>("localName");
    QTest::newRow("6") << "SpeedButton6"
                       << "/20101125//2013/fqj.swf" << QString::fromUtf8("cygs\\父亲节.swf");
    QTest::newRow("7") << "SpeedButton7"
                       << "/20101125//2012/yf4.swf"
                       << QString::fromUtf8("cygs\\渔夫和他的妻子第四集.swf");
    QTest::newRow("8") << "SpeedButton8"
                       << "/20101125//2012/yf3.swf"
                       << QString::fromUtf8("cygs\\渔夫和他的妻子(第三集.swf");
    QTest::newRow("16") << "SpeedButton16"
                        << "/20101125//2012/mzgn_8.swf"
                        << "cygs\\mzgn8.swf";
    QTest::newRow("100") << "SpeedButton100"
                         << "/20101125//999/052.swf"
                         << "cygs\\052.swf";
}

void TestMovieTable::specialRows()
{
    QFETCH(QString, tile);
    QFETCH(QString, remotePath);
    QFETCH(QString, localName);
    const MovieEntry *entry = MovieTable::find(tile);
    QVERIFY(entry);
    QCOMPARE(entry->RemotePath, remotePath);
    QCOMPARE(entry->LocalName, localName);
}

void TestMovieTable::tilesPerPage()
{
    // Page 10 holds SpeedButton6..20, page 1 SpeedButton141..155.
    for (const MovieEntry &e : MovieTable::rows()) {
        const int number = e.Tile.mid(11).toInt();
        QCOMPARE(e.Page, 10 - (number - 6) / 15);
    }
    QCOMPARE(MovieTable::find(QStringLiteral("SpeedButton66"))->Row, 2);
    QCOMPARE(MovieTable::find(QStringLiteral("SpeedButton67"))->Column, 3);
}

void TestMovieTable::tileSizes()
{
    const QMap<QString, QSize> special = {{"SpeedButton6", {123, 101}},
                                          {"SpeedButton21", {123, 101}},
                                          {"SpeedButton26", {123, 101}},
                                          {"SpeedButton141", {120, 100}},
                                          {"SpeedButton153", {120, 99}}};
    for (const MovieEntry &e : MovieTable::rows())
        QCOMPARE(TilePlacement::tileRect(e).size(), special.value(e.Tile, QSize(120, 101)));
}

void TestMovieTable::tilesKeepTheirColumnsAndRows()
{
    const int columnMin[] = {31, 226, 419}, columnMax[] = {35, 230, 424};
    const int rowMin[] = {15, 146, 278, 408, 537}, rowMax[] = {21, 152, 284, 413, 544};
    QMap<int, QList<int>> lefts, tops; // by page*10+column and page*10+row
    for (const MovieEntry &e : MovieTable::rows()) {
        const QRect r = TilePlacement::tileRect(e);
        const QRect page = TilePlacement::pageRect(e.Page);
        const int left = r.left() - page.left();
        QVERIFY2(left >= columnMin[e.Column - 1] && left <= columnMax[e.Column - 1],
                 qPrintable(e.Tile));
        QVERIFY2(r.top() >= rowMin[e.Row - 1] && r.top() <= rowMax[e.Row - 1], qPrintable(e.Tile));
        QVERIFY2(page.contains(r), qPrintable(e.Tile));
        lefts[e.Page * 10 + e.Column] << r.left();
        tops[e.Page * 10 + e.Row] << r.top();
    }
    for (const auto &l : lefts)
        QVERIFY(*std::max_element(l.begin(), l.end()) - *std::min_element(l.begin(), l.end()) <= 2);
    for (const auto &t : tops)
        QVERIFY(*std::max_element(t.begin(), t.end()) - *std::min_element(t.begin(), t.end()) <= 3);
}

void TestMovieTable::extremes()
{
    int minLeft = INT_MAX, maxRight = 0, minTop = INT_MAX, maxBottom = 0;
    QStringList rightmost, topmost, bottommost;
    for (const MovieEntry &e : MovieTable::rows()) {
        const QRect r = TilePlacement::tileRect(e);
        const int right = r.x() + r.width(), bottom = r.y() + r.height();
        minLeft = qMin(minLeft, r.x());
        if (right > maxRight)
            rightmost.clear();
        if (right >= maxRight)
            rightmost << e.Tile, maxRight = right;
        if (r.y() < minTop)
            topmost.clear();
        if (r.y() <= minTop)
            topmost << e.Tile, minTop = r.y();
        if (bottom > maxBottom)
            bottommost.clear();
        if (bottom >= maxBottom)
            bottommost << e.Tile, maxBottom = bottom;
    }
    QCOMPARE(minLeft, 35);
    QCOMPARE(maxRight, 5729);
    QCOMPARE(minTop, 15);
    QCOMPARE(maxBottom, 645);
    std::sort(rightmost.begin(), rightmost.end());
    std::sort(topmost.begin(), topmost.end());
    std::sort(bottommost.begin(), bottommost.end());
    QCOMPARE(rightmost,
             QStringList({"SpeedButton14", "SpeedButton17", "SpeedButton20", "SpeedButton8"}));
    QCOMPARE(topmost, QStringList({"SpeedButton21", "SpeedButton26", "SpeedButton27"}));
    QCOMPARE(bottommost, QStringList({"SpeedButton154", "SpeedButton92"}));
}

void TestMovieTable::tellingRows_data()
{
    QTest::addColumn<QString>("tile");
    QTest::addColumn<QRect>("rect");
    QTest::newRow("141") << "SpeedButton141" << QRect(35, 21, 120, 100);
    QTest::newRow("153") << "SpeedButton153" << QRect(35, 544, 120, 99);
    QTest::newRow("97") << "SpeedButton97" << QRect(1760, 16, 120, 101);
    QTest::newRow("66") << "SpeedButton66" << QRect(2915, 147, 120, 101);
    QTest::newRow("67") << "SpeedButton67" << QRect(3303, 540, 120, 101);
    QTest::newRow("6") << "SpeedButton6" << QRect(5218, 17, 123, 101);
}

void TestMovieTable::tellingRows()
{
    QFETCH(QString, tile);
    QFETCH(QRect, rect);
    QCOMPARE(TilePlacement::tileRect(*MovieTable::find(tile)), rect);
}

void TestMovieTable::noOverlapAndGaps()
{
    const auto &rows = MovieTable::rows();
    for (const MovieEntry &a : rows) {
        const QRect ra = TilePlacement::tileRect(a);
        for (const MovieEntry &b : rows) {
            if (&a == &b)
                continue;
            const QRect rb = TilePlacement::tileRect(b);
            QVERIFY2(!ra.intersects(rb), qPrintable(a.Tile + " " + b.Tile));
            if (a.Page != b.Page)
                continue;
            if (a.Row == b.Row && b.Column == a.Column + 1)
                QVERIFY2(rb.left() - (ra.x() + ra.width()) >= 71, qPrintable(a.Tile));
            if (a.Column == b.Column && b.Row == a.Row + 1)
                QVERIFY2(rb.top() - (ra.y() + ra.height()) >= 26, qPrintable(a.Tile));
        }
    }
}

QTEST_APPLESS_MAIN(TestMovieTable)
#include "tst_movietable.moc"
