/*
 * Checks which pixels the window's outline region contains at scale 1.0. Each named row pairs one
 * point with the expected answer, and QTest runs the single check once per row. The rows come in
 * pairs on either side of an edge or arc, so a shift of a pixel or two in the outline fails a row
 * whose name says where.
 */
#include "window/windowoutline.h"

#include <QTest>

class TestWindowOutline : public QObject
{
    Q_OBJECT
private slots:
    void membership_data();
    void membership();
};

void TestWindowOutline::membership_data()
{
    // Each row must stream its values in the order and with the types of these columns, QPoint
    // first and then bool.
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("inside");
    // Straight edges: x 5..1194 and y 4..844 are inside.
    QTest::newRow("left edge") << QPoint(5, 425) << true;
    QTest::newRow("left of it") << QPoint(4, 425) << false;
    QTest::newRow("right edge") << QPoint(1194, 425) << true;
    QTest::newRow("right of it") << QPoint(1195, 425) << false;
    QTest::newRow("top edge") << QPoint(600, 4) << true;
    QTest::newRow("above it") << QPoint(600, 3) << false;
    QTest::newRow("bottom edge") << QPoint(600, 844) << true;
    QTest::newRow("below it") << QPoint(600, 845) << false;
    // Each corner is cut by a quarter ellipse of radius 40 around (45, 44) and its mirrors.
    QTest::newRow("top-left corner") << QPoint(5, 4) << false;
    // Distance from (45, 44) decides: (15, 15) gives 30² + 29² = 1741, over 40² = 1600, so it is
    // out; (17, 17) gives 28² + 27² = 1513 and is in. The other corners mirror these points with
    // x' = 1199 - x and y' = 848 - y.
    QTest::newRow("top-left on arc, out") << QPoint(15, 15) << false;
    QTest::newRow("top-left on arc, in") << QPoint(17, 17) << true;
    QTest::newRow("top-right corner") << QPoint(1194, 4) << false;
    QTest::newRow("top-right on arc, out") << QPoint(1184, 15) << false;
    QTest::newRow("top-right on arc, in") << QPoint(1182, 17) << true;
    QTest::newRow("bottom-left corner") << QPoint(5, 844) << false;
    QTest::newRow("bottom-left on arc, out") << QPoint(15, 833) << false;
    QTest::newRow("bottom-left on arc, in") << QPoint(17, 831) << true;
    QTest::newRow("bottom-right corner") << QPoint(1194, 844) << false;
    QTest::newRow("bottom-right on arc, out") << QPoint(1184, 833) << false;
    QTest::newRow("bottom-right on arc, in") << QPoint(1182, 831) << true;
    QTest::newRow("where the arc meets the top") << QPoint(45, 4) << true;
    QTest::newRow("where the arc meets the left") << QPoint(5, 44) << true;
}

void TestWindowOutline::membership()
{
    QFETCH(QPoint, point);
    QFETCH(bool, inside);
    QCOMPARE(WindowOutline::region(1.0).contains(point), inside);
}

QTEST_APPLESS_MAIN(TestWindowOutline)
#include "tst_windowoutline.moc"
