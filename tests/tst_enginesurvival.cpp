// The player after its engine's renderer dies or a movie's script never yields: real renderer
// processes, killed as a crash or the out-of-memory killer would, and movies that loop for ever.
#include "app/catalogue.h"
#include "boxmovie.h"
#include "boxwatcher.h"
#include "catalogueuser.h"
#include "loopingmovie.h"
#include "movies/movietable.h"
#include "pagescript.h"
#include "player/hangwatchdog.h"
#include "player/player.h"
#include "screencolour.h"
#include "testmain.h"
#include "window/form21.h"

#include "player/playerpage.h"
#include <QDir>
#include <QFile>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <csignal>
#include <memory>

class TestEngineSurvival : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void killedRenderer_data();
    void killedRenderer();
    void stuckMovie_data();
    void stuckMovie();
    void heldUpPage_data();
    void heldUpPage();

private:
    Player *player() const { return m_form->findChild<Player *>(); }
    qint64 rendererPid() const;
    QVariant pageValue(const QString &script, int withinMs) const;
    void killRenderer();
    void cache(const QString &tile, const QByteArray &movie);
    void click(const QString &name);
    QColor stageColour() const
    {
        return screenColour(player()->mapToGlobal(QPoint(20, player()->height() / 2)));
    }

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<Form21> m_form;
    std::unique_ptr<BoxWatcher> m_boxes;
};

namespace
{

const QString First = QStringLiteral("SpeedButton10");
const QString Next = QStringLiteral("SpeedButton11");
const QString Stuck = QStringLiteral("SpeedButton12");
const QString FrameButton = QStringLiteral("SpeedButton1");
const QColor FirstColour(200, 30, 30);
const QColor NextColour(30, 30, 200);

// Whether the process has been sent SIGKILL: it is gone, or the signal is pending.
bool killSent(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return true;
    for (const QByteArray &line : status.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 2)
            continue;
        if (fields.at(0) == "State:" && (fields.at(1) == "Z" || fields.at(1) == "X"))
            return true;
        if ((fields.at(0) == "SigPnd:" || fields.at(0) == "ShdPnd:") &&
            (fields.at(1).toULongLong(nullptr, 16) & (1ULL << (SIGKILL - 1))))
            return true;
    }
    return false;
}

} // namespace

void TestEngineSurvival::init()
{
    makeProgramFolder(m_folder);
    cache(First, boxMovie(FirstColour, Qt::white));
    cache(Next, boxMovie(NextColour, Qt::white));
    cache(Stuck, loopingMovie());
    openCatalogue(m_form, QStringLiteral("http://127.0.0.1:9/"),
                  m_folder->filePath(QStringLiteral("catalogue")), Opened::WarmedUp);
    m_boxes = std::make_unique<BoxWatcher>();
}

void TestEngineSurvival::cleanup()
{
    if (m_boxes)
        QVERIFY2(m_boxes->texts.isEmpty(), qPrintable(m_boxes->texts.join(QLatin1Char('\n'))));
    m_boxes.reset();
    m_form.reset();
}

qint64 TestEngineSurvival::rendererPid() const
{
    const auto *page = player()->findChild<PlayerPage *>();
    return page ? page->renderProcessPid() : 0;
}

// Null if the page does not answer in time. The answer may come after this returns, or never.
QVariant TestEngineSurvival::pageValue(const QString &script, int withinMs) const
{
    auto answer = std::make_shared<QVariant>();
    player()->findChild<PlayerPage *>()->runJavaScript(
        script, [answer](const QVariant &value) { *answer = value; });
    return QTest::qWaitFor([&] { return answer->isValid(); }, withinMs) ? *answer : QVariant();
}

void TestEngineSurvival::killRenderer()
{
    QTRY_VERIFY(rendererPid() > 0);
    const qint64 pid = rendererPid();
    QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
    QTRY_VERIFY(rendererPid() != pid);
}

void TestEngineSurvival::cache(const QString &tile, const QByteArray &movie)
{
    QString name = MovieTable::find(tile)->LocalName;
    QFile file(m_folder->filePath(name.replace(QLatin1Char('\\'), QLatin1Char('/'))));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(movie);
}

void TestEngineSurvival::click(const QString &name)
{
    auto *button = m_form->findChild<QToolButton *>(name);
    QVERIFY(button);
    if (name != FrameButton)
        m_form->findChild<QScrollArea *>()->ensureWidgetVisible(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

void TestEngineSurvival::killedRenderer_data()
{
    QTest::addColumn<bool>("showing");
    QTest::addColumn<bool>("asleep");
    QTest::addColumn<bool>("waitForRestart");
    QTest::addColumn<int>("kills");
    // A click during the restart waits for it and is not lost.
    QTest::newRow("while a movie shows, click at once") << true << false << false << 1;
    QTest::newRow("while resting, click at once") << false << false << false << 1;
    QTest::newRow("while resting, click once restarted") << false << false << true << 1;
    QTest::newRow("while asleep, click once restarted") << false << true << true << 1;
    // Killed again right after its restart, it waits for the click to start again.
    QTest::newRow("twice in a row") << false << false << false << 2;
}

void TestEngineSurvival::killedRenderer()
{
    QFETCH(bool, showing);
    QFETCH(bool, asleep);
    QFETCH(bool, waitForRestart);
    QFETCH(int, kills);
    if (showing) {
        click(First);
        QTRY_COMPARE_WITH_TIMEOUT(stageColour(), FirstColour, 20000);
    }
    if (asleep)
        QTRY_VERIFY_WITH_TIMEOUT(!playerView()->isVisible(), Player::SleepAfterMs + 20000);

    QSignalSpy lost(player(), &Player::engineLost);
    QSignalSpy ready(player(), &Player::engineReady);
    QSignalSpy loaded(player()->findChild<PlayerPage *>(), &PlayerPage::loadFinished);
    for (int kill = 0; kill < kills; ++kill) {
        if (kill > 0)
            QVERIFY(loaded.wait(20000)); // killed after its restart, not during it
        killRenderer();
    }
    QTRY_COMPARE(lost.count(), kills);
    QVERIFY(!player()->isShowing()); // left, as the frame button leaves it
    if (waitForRestart)
        QVERIFY(ready.wait(60000));
    if (kills > 1) {
        QTest::qWait(1000);
        QCOMPARE(rendererPid(), 0); // no new renderer until a movie needs one
    }

    click(Next);
    QTRY_COMPARE_WITH_TIMEOUT(stageColour(), NextColour, 30000);
}

void TestEngineSurvival::stuckMovie_data()
{
    QTest::addColumn<QString>("leaveBy"); // a key or button; empty: the next tile at once
    QTest::newRow("frame button") << FrameButton;
    QTest::newRow("Esc") << QStringLiteral("Esc");
    QTest::newRow("another tile") << QString();
}

void TestEngineSurvival::stuckMovie()
{
    QFETCH(QString, leaveBy);
    // Once the page has stopped answering, the movie is surely in its loop.
    click(Stuck);
    QTRY_VERIFY_WITH_TIMEOUT(!pageValue(QStringLiteral("1"), 1000).isValid(), 20000);
    QTest::qWait(HangWatchdog::StuckMs); // the player has seen it stuck for longer than its limit
    const qint64 stuckPid = rendererPid();

    if (leaveBy == QLatin1String("Esc")) {
        QTest::keyClick(m_form.get(), Qt::Key_Escape);
        QVERIFY(!player()->isShowing()); // at once
    } else if (!leaveBy.isEmpty()) {
        click(leaveBy);
        QVERIFY(!player()->isShowing());
    }
    // Known stuck: leaving ends the renderer there and then, not after another wait.
    if (!leaveBy.isEmpty())
        QVERIFY(killSent(stuckPid));
    click(Next);
    QTRY_COMPARE_WITH_TIMEOUT(stageColour(), NextColour, 30000);
    QVERIFY(rendererPid() != stuckPid); // not merely the engine's own script limit
}

void TestEngineSurvival::heldUpPage_data()
{
    QTest::addColumn<int>("heldMs");
    QTest::addColumn<bool>("ended");
    QTest::newRow("for twice the limit: waited for") << 2 * HangWatchdog::StuckMs << false;
    QTest::newRow("for longer than the player waits: ended")
        << HangWatchdog::SilentMs + 2000 << true;
}

// A page that does not answer because it is held up, not because a script runs, as on a
// machine busy elsewhere: the renderer is stopped (SIGSTOP), so its thread runs nothing.
void TestEngineSurvival::heldUpPage()
{
    QFETCH(int, heldMs);
    QFETCH(bool, ended);
    click(First);
    QTRY_COMPARE_WITH_TIMEOUT(stageColour(), FirstColour, 20000);
    const qint64 pid = rendererPid();
    QSignalSpy lost(player(), &Player::engineLost);

    QCOMPARE(::kill(pid_t(pid), SIGSTOP), 0);
    click(FrameButton);
    QVERIFY(!player()->isShowing());
    click(Next);
    QTest::qWait(heldMs);
    ::kill(pid_t(pid), SIGCONT); // gone if it was ended
    QTRY_COMPARE_WITH_TIMEOUT(stageColour(), NextColour, 30000);
    QCOMPARE(rendererPid() != pid, ended);
    QCOMPARE(lost.count(), 0); // an ended one is restarted with the call, unseen
}

CATALOGUE_TEST_MAIN(TestEngineSurvival)
#include "tst_enginesurvival.moc"
