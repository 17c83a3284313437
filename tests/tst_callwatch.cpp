#include "player/callwatch.h"

#include <QSignalSpy>
#include <QTest>

// Which unanswered calls count as a stuck page, without a page: calls are made and answered
// in the order each row gives.
class TestCallWatch : public QObject
{
    Q_OBJECT
private slots:
    void stuck_data();
    void stuck();
};

namespace
{

constexpr int LimitMs = 100;

} // namespace

void TestCallWatch::stuck_data()
{
    // "timed" and "untimed" make a call; "answer N" answers the Nth call made; "gone" is the page
    // ending.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("stuck");
    QTest::addColumn<bool>("waiting"); // for an answer, at the end

    QTest::newRow("timed, answered") << QStringList{"timed", "answer 1"} << false << false;
    QTest::newRow("timed, unanswered") << QStringList{"timed"} << true << true;
    QTest::newRow("untimed, unanswered") << QStringList{"untimed"} << false << true;
    // Leaving a movie, then a click while the page builds the next instance.
    QTest::newRow("untimed behind an answered timed one")
        << QStringList{"timed", "untimed", "answer 1"} << false << true;
    QTest::newRow("timed behind an answered one")
        << QStringList{"timed", "timed", "answer 1"} << true << true;
    QTest::newRow("timed behind an answered untimed one")
        << QStringList{"untimed", "timed", "answer 1"} << true << true;
    QTest::newRow("both answered")
        << QStringList{"timed", "timed", "answer 1", "answer 2"} << false << false;
    QTest::newRow("page gone") << QStringList{"timed", "gone"} << false << false;
    QTest::newRow("the old page's answer after it went")
        << QStringList{"timed", "gone", "untimed", "answer 1"} << false << true;
    QTest::newRow("timed in the new page") << QStringList{"timed", "gone", "timed"} << true << true;
}

void TestCallWatch::stuck()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, stuck);
    QFETCH(bool, waiting);

    CallWatch watch(LimitMs);
    QSignalSpy stuckSpy(&watch, &CallWatch::stuck);
    QList<int> calls;
    for (const QString &step : std::as_const(steps)) {
        if (step == QLatin1String("timed") || step == QLatin1String("untimed"))
            calls.append(watch.sent(step == QLatin1String("timed")));
        else if (step == QLatin1String("gone"))
            watch.forget();
        else
            watch.answered(calls.at(step.section(QLatin1Char(' '), 1).toInt() - 1));
    }
    QCOMPARE(watch.waiting(), waiting);
    QCOMPARE(watch.timedWaiting(), stuck);
    if (stuck) {
        QVERIFY(stuckSpy.wait(10 * LimitMs));
    } else {
        QTest::qWait(3 * LimitMs);
        QCOMPARE(stuckSpy.count(), 0);
    }
}

QTEST_GUILESS_MAIN(TestCallWatch)
#include "tst_callwatch.moc"
