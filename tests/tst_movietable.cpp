/*
 * Checks the fixed table of 150 movies and the rectangles that TilePlacement derives from its
 * entries. Some tests walk the full table for rules that hold throughout, such as unique names,
 * grid order, spacing and no overlap; others compare single tiles with typed values. In rows() and
 * tileRects() the name of the data row is the tile's name and serves as the key for
 * MovieTable::find(). Coordinates run along one strip on which ten pages of 5 rows by 3 columns
 * lie side by side. The tests share no state.
 */
#include "movies/movietable.h"
#include "movies/tileplacement.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

class TestMovieTable : public QObject
{
    Q_OBJECT
private slots:
    void everySlotOnceInPageRowColumnOrder();
    void rows_data();
    void rows();
    void remotePathsAndLocalNames();
    void tilesPerPage();
    void pageRects_data();
    void pageRects();
    void tileRects_data();
    void tileRects();
    void tileSizes();
    void tilesKeepTheirColumnsAndRows();
    void extremes();
    void noOverlapAndGaps();
};

void TestMovieTable::everySlotOnceInPageRowColumnOrder()
{
    // Kept as a reference: the pointer comparison below holds only if rows() and find() hand out
    // the same objects.
    const auto &rows = MovieTable::rows();
    QCOMPARE(rows.size(), 150);
    QSet<QString> tiles, remote, local;
    for (int i = 0; i < rows.size(); ++i) {
        const MovieEntry &e = rows.at(i);
        // Page by page, each a full 5 x 3 grid in reading order.
        QCOMPARE(e.Page, i / 15 + 1);
        // For index 22 this gives page 2, row 7 / 3 + 1 = 3 and column 2. The column needs no i %
        // 15 first because 15 is a multiple of 3.
        QCOMPARE(e.Row, i % 15 / 3 + 1);
        QCOMPARE(e.Column, i % 3 + 1);
        tiles.insert(e.Tile);
        // Lower case, so two names that differ only in case count as one, as they would on a file
        // system that ignores case.
        remote.insert(e.RemotePath.toLower());
        local.insert(e.LocalName.toLower());
        QCOMPARE(MovieTable::find(e.Tile), &e);
    }
    QCOMPARE(tiles.size(), 150);
    QCOMPARE(remote.size(), 150);
    QCOMPARE(local.size(), 150);
    // Tile numbers run from 6 to 155. These two names outside that range must give null.
    QVERIFY(!MovieTable::find(QStringLiteral("SpeedButton1")));
    QVERIFY(!MovieTable::find(QStringLiteral("SpeedButton156")));
}

void TestMovieTable::rows_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("remotePath");
    QTest::addColumn<QString>("localName");
    const auto add = [](const char *tile, int page, int row, int column, const char *remotePath,
                        const char *localName) {
        QTest::newRow(tile) << page << row << column << QString::fromLatin1(remotePath)
                            << QString::fromUtf8(localName);
    };
    // Typed from the movie table: two or more rows a page, the first and last slots among them,
    // the 2012 files on "999" pages, and the four rows whose cache name departs from the rule.
    // clang-format off
    //  tile             page row col  remote path                     local name
    add("SpeedButton141",  1,  1,  1, "/20101125//2012/z1225.swf",    "cygs\\z1225.swf");
    add("SpeedButton153",  1,  5,  1, "/20101125//2012/z1164.swf",    "cygs\\z1164.swf");
    add("SpeedButton155",  1,  5,  3, "/20101125//2012/z1153.swf",    "cygs\\z1153.swf");
    add("SpeedButton137",  2,  1,  1, "/20101125//999/005.swf",       "cygs\\005.swf");
    add("SpeedButton128",  2,  2,  1, "/20101125//2012/z1361.swf",    "cygs\\z1361.swf");
    add("SpeedButton114",  3,  1,  1, "/20101125//999/031.swf",       "cygs\\031.swf");
    add("SpeedButton122",  3,  5,  3, "/20101125//999/016.swf",       "cygs\\016.swf");
    add("SpeedButton97",   4,  1,  1, "/20101125//999/056.swf",       "cygs\\056.swf");
    add("SpeedButton100",  4,  2,  2, "/20101125//999/052.swf",       "cygs\\052.swf");
    add("SpeedButton85",   5,  2,  2, "/20101125//2012/z1439.swf",    "cygs\\z1439.swf");
    add("SpeedButton92",   5,  5,  1, "/20101125//999/070.swf",       "cygs\\070.swf");
    add("SpeedButton66",   6,  2,  1, "/20101125//999/106.swf",       "cygs\\106.swf");
    add("SpeedButton67",   6,  5,  3, "/20101125//2012/z1442.swf",    "cygs\\z1442.swf");
    add("SpeedButton51",   7,  1,  1, "/20101125//999/136.swf",       "cygs\\136.swf");
    add("SpeedButton65",   7,  5,  3, "/20101125//999/122.swf",       "cygs\\122.swf");
    add("SpeedButton49",   8,  1,  2, "/20101125//2012/sk001.swf",    "cygs\\sk001.swf");
    add("SpeedButton36",   8,  5,  1, "/20101125//999/151.swf",       "cygs\\151.swf");
    add("SpeedButton26",   9,  1,  1, "/20101125//999/191.swf",       "cygs\\191.swf");
    add("SpeedButton22",   9,  2,  3, "/20101125//2012/sk017.swf",    "cygs\\sk017.swf");
    add("SpeedButton6",   10,  1,  1, "/20101125//2013/fqj.swf",      "cygs\\父亲节.swf");
    add("SpeedButton7",   10,  1,  2, "/20101125//2012/yf4.swf",      "cygs\\渔夫和他的妻子第四集.swf");
    add("SpeedButton8",   10,  1,  3, "/20101125//2012/yf3.swf",      "cygs\\渔夫和他的妻子(第三集.swf");
    add("SpeedButton16",  10,  4,  2, "/20101125//2012/mzgn_8.swf",   "cygs\\mzgn8.swf");
    add("SpeedButton20",  10,  5,  3, "/20101125//2012/sk033.swf",    "cygs\\sk033.swf");
    // clang-format on
}

void TestMovieTable::rows()
{
    QFETCH(int, page);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, remotePath);
    QFETCH(QString, localName);
    const MovieEntry *entry = MovieTable::find(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(entry);
    QCOMPARE(entry->Page, page);
    QCOMPARE(entry->Row, row);
    QCOMPARE(entry->Column, column);
    QCOMPARE(entry->RemotePath, remotePath);
    QCOMPARE(entry->LocalName, localName);
}

void TestMovieTable::remotePathsAndLocalNames()
{
    const QRegularExpression path(QStringLiteral("^/20101125//(999|2012|2013)/[^/]+\\.swf$"));
    // The only rows whose cache name is not the server file's name.
    const QStringList exceptions = {"SpeedButton6", "SpeedButton7", "SpeedButton8",
                                    "SpeedButton16"};
    QMap<QString, int> folders;
    for (const MovieEntry &e : MovieTable::rows()) {
        const auto match = path.match(e.RemotePath);
        QVERIFY2(match.hasMatch(), qPrintable(e.RemotePath));
        ++folders[match.captured(1)];
        QVERIFY(e.LocalName.startsWith(QLatin1String("cygs\\")));
        QVERIFY(e.LocalName.endsWith(QLatin1String(".swf")));
        const bool byRule = e.LocalName.mid(5) == e.RemotePath.section(QLatin1Char('/'), -1);
        // Two bools differ only when one of them is true: a row must follow the rule or be listed,
        // never both. So a listed row that began to follow the rule would fail too.
        QVERIFY2(byRule != exceptions.contains(e.Tile), qPrintable(e.Tile));
    }
    QCOMPARE(folders.value(QStringLiteral("999")), 107);
    QCOMPARE(folders.value(QStringLiteral("2012")), 42);
    QCOMPARE(folders.value(QStringLiteral("2013")), 1);
    // Empty fields count: the path splits into an empty field, 20101125, an empty field, 2013 and
    // fqj.swf, which puts the folder at index 3.
    QCOMPARE(MovieTable::find(QStringLiteral("SpeedButton6"))->RemotePath.section('/', 3, 3),
             QStringLiteral("2013"));
}

void TestMovieTable::tilesPerPage()
{
    // Page 10 holds SpeedButton6..20, page 1 SpeedButton141..155.
    for (const MovieEntry &e : MovieTable::rows()) {
        const int number = e.Tile.mid(11).toInt();
        // Numbers fall as pages rise, 15 to a page: 20 gives 10 - 14 / 15 = 10, 21 gives 10 - 15 /
        // 15 = 9 and 155 gives 10 - 149 / 15 = 1.
        QCOMPARE(e.Page, 10 - (number - 6) / 15);
    }
    // Within a page the number does not tell the slot: 66 and 67 follow each other but lie in rows
    // 2 and 5.
    QCOMPARE(MovieTable::find(QStringLiteral("SpeedButton66"))->Row, 2);
    QCOMPARE(MovieTable::find(QStringLiteral("SpeedButton67"))->Column, 3);
}

void TestMovieTable::pageRects_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QRect>("rect");
    // Left edges from the page strip's table; every page is 576 x 663 at top 1.
    const int lefts[] = {1, 577, 1153, 1729, 2305, 2881, 3457, 4033, 4609, 5185};
    // Pages count from 1, the array from 0. The edges are 576 apart, the page width, so pages
    // touch without a gap.
    for (int page = 1; page <= 10; ++page)
        QTest::addRow("page %d", page) << page << QRect(lefts[page - 1], 1, 576, 663);
}

void TestMovieTable::pageRects()
{
    QFETCH(int, page);
    QFETCH(QRect, rect);
    QCOMPARE(TilePlacement::pageRect(page), rect);
}

void TestMovieTable::tileRects_data()
{
    QTest::addColumn<QRect>("rect");
    const auto add = [](const char *tile, int left, int top, int width, int height) {
        QTest::newRow(tile) << QRect(left, top, width, height);
    };
    // Strip coordinates, worked out by hand from the document: page N starts at
    // 1 + 576 (N - 1); a tile's usual left edge on its page is 34, 229 or 422 by column (31, 226
    // and 419 on pages 4 and 7), its usual top 17, 148, 280, 409 or 541 by row, its usual size
    // 120 x 101.
    // clang-format off
    // The hand-placed tiles. Pinned by the document: the telling rows (141, 153, 97, 66, 67, 6),
    // the wide tiles (6, 21, 26), the topmost (21, 26, 27), the bottommost (92, 154) and the
    // rightmost (8, 14, 17, 20).
    //  tile             left  top    w    h
    add("SpeedButton141",   35,  21, 120, 100);
    // Same top as the two bottommost tiles but 99 high, so it ends at 643 and they at 645.
    add("SpeedButton153",   35, 544, 120,  99);
    add("SpeedButton154",  230, 544, 120, 101);
    add("SpeedButton92",  2339, 544, 120, 101);
    // Page 4 starts at 1 + 576 * 3 = 1729, and 31 more gives 1760.
    add("SpeedButton97",  1760,  16, 120, 101);
    add("SpeedButton66",  2915, 147, 120, 101);
    add("SpeedButton67",  3303, 540, 120, 101);
    add("SpeedButton26",  4643,  15, 123, 101);
    add("SpeedButton27",  4838,  15, 120, 101);
    add("SpeedButton21",  5031,  15, 123, 101);
    // One left of the usual 5185 + 34 = 5219, and 3 wider than usual.
    add("SpeedButton6",   5218,  17, 123, 101);
    // Page 10 starts at 5185; offset 424 is two right of the usual 422 and puts the right edge at
    // 5609 + 120 = 5729, the figure extremes() expects.
    add("SpeedButton8",   5609,  17, 120, 101);
    add("SpeedButton14",  5609, 280, 120, 101);
    add("SpeedButton17",  5609, 409, 120, 101);
    add("SpeedButton20",  5609, 541, 120, 101);
    // The document gives only ranges for these three; the values are our own choice within
    // them (row 1 of page 1 within 3 of SpeedButton141's top but not the topmost, and
    // SpeedButton9 within 2 of its column but short of the rightmost edge).
    add("SpeedButton142",  230,  19, 120, 101);
    add("SpeedButton143",  423,  19, 120, 101);
    add("SpeedButton9",   5608, 148, 120, 101);
    // Ordinary tiles: at least one a page, the narrow pages 4 and 7 and the corners among them.
    add("SpeedButton148",  230, 280, 120, 101);
    add("SpeedButton155",  423, 541, 120, 101);
    add("SpeedButton137",  611,  17, 120, 101);
    add("SpeedButton129",  999, 541, 120, 101);
    add("SpeedButton117", 1382, 148, 120, 101);
    add("SpeedButton100", 1955, 148, 120, 101);
    add("SpeedButton109", 2148, 541, 120, 101);
    add("SpeedButton88",  2727, 280, 120, 101);
    add("SpeedButton71",  3110, 409, 120, 101);
    add("SpeedButton51",  3488,  17, 120, 101);
    add("SpeedButton65",  3876, 541, 120, 101);
    add("SpeedButton46",  4262, 148, 120, 101);
    add("SpeedButton34",  4643, 541, 120, 101);
    add("SpeedButton13",  5414, 280, 120, 101);
    add("SpeedButton18",  5219, 541, 120, 101);
    // clang-format on
}

void TestMovieTable::tileRects()
{
    QFETCH(QRect, rect);
    const MovieEntry *entry = MovieTable::find(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(entry);
    QCOMPARE(TilePlacement::tileRect(*entry), rect);
}

void TestMovieTable::tileSizes()
{
    // The five tiles that are not 120 x 101; a size changed in the placement has to be changed
    // here and in tileRects_data().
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
    // Offsets from the page's left edge. They span the usual 34, 229 and 422, the narrow pages'
    // 31, 226 and 419, and the tiles placed by hand.
    const int columnMin[] = {31, 226, 419}, columnMax[] = {35, 230, 424};
    const int rowMin[] = {15, 146, 278, 408, 537}, rowMax[] = {21, 152, 284, 413, 544};
    QMap<int, QList<int>> lefts, tops; // by page*10+column and page*10+row
    for (const MovieEntry &e : MovieTable::rows()) {
        const QRect r = TilePlacement::tileRect(e);
        // Worked out here and not taken from pageRect(), so a mistake there cannot hide one in the
        // tiles.
        const QRect page(1 + 576 * (e.Page - 1), 1, 576, 663);
        const int left = r.left() - page.left();
        QVERIFY2(left >= columnMin[e.Column - 1] && left <= columnMax[e.Column - 1],
                 qPrintable(e.Tile));
        QVERIFY2(r.top() >= rowMin[e.Row - 1] && r.top() <= rowMax[e.Row - 1], qPrintable(e.Tile));
        QVERIFY2(page.contains(r), qPrintable(e.Tile));
        // Page 10, column 3 gives key 103. Rows and columns stay below 10, so no two pairs share a
        // key.
        lefts[e.Page * 10 + e.Column] << r.left();
        tops[e.Page * 10 + e.Row] << r.top();
    }
    // No list is empty, since an entry appears only when a value is added, so the iterators can be
    // dereferenced. Left edges in one column of a page may differ by 2 at most, tops in one row by
    // 3.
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
        // QRect::right() and bottom() are one less than these sums: 5609 + 120 is 5729, where
        // right() gives 5728.
        const int right = r.x() + r.width(), bottom = r.y() + r.height();
        minLeft = qMin(minLeft, r.x());
        // A new record empties the list; the next test then adds the tile, and a tie joins those
        // already there. The two tests must stay in this order, because the second raises
        // maxRight.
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
    // Sorted as text, so SpeedButton14 comes before SpeedButton8; the result no longer depends on
    // table order.
    std::sort(rightmost.begin(), rightmost.end());
    std::sort(topmost.begin(), topmost.end());
    std::sort(bottommost.begin(), bottommost.end());
    QCOMPARE(rightmost,
             QStringList({"SpeedButton14", "SpeedButton17", "SpeedButton20", "SpeedButton8"}));
    QCOMPARE(topmost, QStringList({"SpeedButton21", "SpeedButton26", "SpeedButton27"}));
    QCOMPARE(bottommost, QStringList({"SpeedButton154", "SpeedButton92"}));
}

void TestMovieTable::noOverlapAndGaps()
{
    const auto &rows = MovieTable::rows();
    // Visits both orders of each pair, which lets the gap checks below look only right and down.
    for (const MovieEntry &a : rows) {
        const QRect ra = TilePlacement::tileRect(a);
        for (const MovieEntry &b : rows) {
            if (&a == &b)
                continue;
            const QRect rb = TilePlacement::tileRect(b);
            // Stands before the page check so that tiles on neighbouring pages are compared too.
            QVERIFY2(!ra.intersects(rb), qPrintable(a.Tile + " " + b.Tile));
            if (a.Page != b.Page)
                continue;
            // The usual gaps are 229 - 34 - 120 = 75 and 422 - 229 - 120 = 73; the wide
            // SpeedButton26 leaves 4838 - 4766 = 72.
            if (a.Row == b.Row && b.Column == a.Column + 1)
                QVERIFY2(rb.left() - (ra.x() + ra.width()) >= 71, qPrintable(a.Tile));
            // The tightest usual gap is from row 3 to row 4: 409 - 280 - 101 = 28.
            if (a.Column == b.Column && b.Row == a.Row + 1)
                QVERIFY2(rb.top() - (ra.y() + ra.height()) >= 26, qPrintable(a.Tile));
        }
    }
}

QTEST_APPLESS_MAIN(TestMovieTable)
#include "tst_movietable.moc"
