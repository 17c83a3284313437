/*
 * Measures how long a clicked movie takes to appear and how much memory the engine holds as plays
 * add up. A first click happens once per process, so the benchmark starts its own program again
 * for each of those and reads two numbers from the child's output. Everything else runs in one
 * catalogue session against a loopback server: sixty plays, whose number decides what each one
 * measures, with memory read at two of them, while playing and again after leaving. Medians and
 * ratios to the goals are printed at the end.
 */
#include "playerbenchmark.h"

#include "app/application.h"
#include "cataloguesession.h"
#include "measure.h"
#include "player/enginesetup.h"
#include "player/player.h"
#include "serverprocess.h"
#include "window/metropolisstyle.h"
#include "window/stylecatalogue.h"

#include <QCoreApplication>
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace
{

constexpr int Runs = 7;
// With 7 runs the timed plays end at 1 + 4 * 7 = 29, so Plays must stay above that. It must also
// not pass FirstUncachedRow's 100, or a cached row would be an uncached one too.
constexpr int Plays = 60;
constexpr int EarlyPlays = 15; // memory is compared between this play and the last
// Movies played uncached: never in the cache before, and rows no other play uses.
constexpr int FirstUncachedRow = 100;
constexpr int WatchMs = 1000; // playing this long before memory is read

// -1 in both fields marks a start that gave no usable output.
struct FirstClick {
    double ms = -1;
    double warmUpMs = -1;
};

FirstClick firstClickOnce(const QString &self)
{
    QProcess child;
    child.start(self, {QStringLiteral("player-first-child")});
    child.waitForFinished(120000);
    // A child that hangs past two minutes or dies early leaves no pair of fields, and the -1
    // defaults stand. QProcess kills a child still running when it is destroyed.
    const QList<QByteArray> fields = child.readAllStandardOutput().simplified().split(' ');
    FirstClick click;
    if (fields.size() == 2) {
        click.ms = fields.at(0).toDouble();
        click.warmUpMs = fields.at(1).toDouble();
    }
    return click;
}

double sum(const QMap<qint64, Measure::ProcessPss> &processes)
{
    double mb = 0;
    for (const Measure::ProcessPss &process : processes)
        mb += process.mb;
    return mb;
}

void printAgainstGoal(const QString &what, double ms, double goalMs)
{
    std::printf("%s: %.0f ms (goal <= %.0f ms, %.2fx the goal)\n", qPrintable(what), ms, goalMs,
                ms / goalMs);
}

} // namespace

int playerFirstChild(int argc, char **argv)
{
    EngineSetup::apply();
    Application app(argc, argv);
    StyleCatalogue::trySetStyle(MetropolisStyle::styleName());
    // Its movie is cached, so no server is asked.
    CatalogueSession session(QStringLiteral("http://127.0.0.1:9"), {0});
    session.showAndWarmUp();
    const double ms = session.clickTile(0);
    // One line of two numbers, which firstClickOnce() splits at the space; other text on standard
    // output would change the field count and void the reading.
    std::printf("%.1f %lld\n", ms, static_cast<long long>(session.warmUpMs()));
    return 0;
}

int playerBenchmark(int argc, char **argv)
{
    EngineSetup::apply();
    Application app(argc, argv);
    StyleCatalogue::trySetStyle(MetropolisStyle::styleName());

    // First, while this program shows no window: each first click in a process of its own.
    QList<double> first, warmUp;
    for (int i = 0; i < Runs; ++i) {
        const FirstClick click = firstClickOnce(QCoreApplication::applicationFilePath());
        first << click.ms;
        warmUp << click.warmUpMs;
    }

    ServerProcess server(QStringLiteral(DEMO_DIR));
    QList<int> cached;
    for (int row = 0; row < Plays; ++row)
        cached << row;
    CatalogueSession session(server.base(), cached);
    const bool warmed = session.showAndWarmUp();

    // Play k (from 1) plays row k - 1, but for the uncached plays. Play 1 is not counted: the
    // first click after start has its own figure. Then the limit, the limit with the player
    // shown at the call, and a cached click take turns, so that all meet the same state of the
    // machine.
    QList<double> limit, limitFrame, shownLimit, shownLimitFrame, click, clickFrame, remote;
    QMap<qint64, Measure::ProcessPss> early, earlyIdle, late, lateIdle;
    const qint64 serverPid = server.processId();
    int uncachedRow = FirstUncachedRow;
    for (int play = 1; play <= Plays; ++play) {
        const int row = play - 1;
        if (play == 1) {
            session.clickTile(row);
        } else if (play <= 1 + 3 * Runs) {
            // Plays 2 to 22 take turns: play 2 gives 0 and goes to the limit, play 3 gives 1, play
            // 4 gives 2 and is the click, play 5 starts over. Each of the three kinds so gets 7
            // values.
            switch ((play - 2) % 3) {
            case 0:
                limit << session.loadBytesDirectly(row);
                limitFrame << session.firstFrameMs();
                break;
            case 1:
                shownLimit << session.loadBytesDirectly(row, true);
                shownLimitFrame << session.firstFrameMs();
                break;
            default:
                click << session.clickTile(row);
                clickFrame << session.firstFrameMs();
            }
        } else if (play <= 1 + 4 * Runs) {
            // Plays 23 to 29 click rows 100 to 106, which are not in the session's cached list and
            // must come from the server; cached rows 22 to 28 go unplayed.
            remote << session.clickTile(uncachedRow++);
        } else {
            // Plays 30 to 60 are not timed; they only add plays before the last memory reading.
            session.clickTile(row);
        }
        // Read before leaveMovie(), with the movie still open; the second reading below comes a
        // second after it, for the idle figure.
        if (play == EarlyPlays || play == Plays) {
            Measure::wait(WatchMs);
            (play == EarlyPlays ? early : late) = session.pss(serverPid);
        }
        session.leaveMovie();
        if (play == EarlyPlays || play == Plays) {
            Measure::wait(WatchMs);
            (play == EarlyPlays ? earlyIdle : lateIdle) = session.pss(serverPid);
        }
    }

    const double limitMs = Measure::median(limit), clickMs = Measure::median(click);
    std::printf("engine warm-up after the window shows, median of %d starts: %.0f ms%s\n", Runs,
                Measure::median(warmUp), warmed ? "" : " (timed out)");
    std::printf("the engine's limit, a prepared instance on screen given a cached movie's bytes "
                "-> movie on screen, median of %d: %.0f ms (page's first frame at %.0f ms)\n",
                Runs, limitMs, Measure::median(limitFrame));
    std::printf("  the same with the player shown only at the call, as a click shows it: %.0f ms "
                "(page's first frame at %.0f ms)\n",
                Measure::median(shownLimit), Measure::median(shownLimitFrame));
    std::printf("cached click -> movie on screen, median of %d: %.0f ms (goal <= 150 ms, %.2fx "
                "the goal), %.2fx the limit (goal <= 1.30); page's first frame at %.0f ms\n",
                Runs, clickMs, clickMs / 150, clickMs / limitMs, Measure::median(clickFrame));
    printAgainstGoal(QStringLiteral("first click after start (cached, a new process each time) "
                                    "-> movie on screen, median of %1")
                         .arg(Runs),
                     Measure::median(first), 300);
    printAgainstGoal(QStringLiteral("uncached click (loopback movie server) -> movie on screen, "
                                    "median of %1")
                         .arg(Runs),
                     Measure::median(remote), 250);
    const double pssEarly = sum(early), pssEarlyIdle = sum(earlyIdle), pssLate = sum(late),
                 pssLateIdle = sum(lateIdle);
    // The highest of the four readings, not a peak tracked in between.
    const double peak = std::max({pssEarly, pssEarlyIdle, pssLate, pssLateIdle});
    std::printf("PSS of the program and its engine processes after %d / %d plays: playing %.1f / "
                "%.1f MB, idle with the next instance built %.1f / %.1f MB; highest %.0f MB "
                "(goal <= 450 MB, %.2fx the goal)\n",
                EarlyPlays, Plays, pssEarly, pssLate, pssEarlyIdle, pssLateIdle, peak, peak / 450);
    // A ratio less one: 300 MB growing to 315 MB prints as +5.0%.
    std::printf(
        "PSS growth from play %d to play %d: playing %+.1f%%, idle %+.1f%% (goal <= +5%%)\n",
        EarlyPlays, Plays, (pssLate / pssEarly - 1) * 100, (pssLateIdle / pssEarlyIdle - 1) * 100);
    // Which process grows: by process, playing.
    QStringList processes;
    // Goes by the processes found at the last reading. One that had not started by play 15 has no
    // entry in early, and value() then gives a default ProcessPss; one that ended since is not
    // listed.
    for (auto it = late.cbegin(); it != late.cend(); ++it)
        processes << QStringLiteral("%1 %2 / %3 MB")
                         .arg(it->name)
                         .arg(early.value(it.key()).mb, 0, 'f', 1)
                         .arg(it->mb, 0, 'f', 1);
    std::printf("  by process, playing after %d / %d plays: %s\n", EarlyPlays, Plays,
                qPrintable(processes.join(QStringLiteral(", "))));
    return 0;
}
