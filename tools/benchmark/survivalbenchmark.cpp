#include "survivalbenchmark.h"

#include "app/application.h"
#include "cataloguesession.h"
#include "loopingmovie.h"
#include "measure.h"
#include "player/enginesetup.h"
#include "player/player.h"
#include "window/form21.h"
#include "window/metropolisstyle.h"
#include "window/stylecatalogue.h"

#include "player/playerpage.h"
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <csignal>
#include <cstdio>
#include <memory>

namespace
{

constexpr int Runs = 7;
constexpr int MomentMs = 300; // between leaving a movie and the next click
constexpr int StuckRow = 20;  // rows 0 to Runs - 1: small cached movies, clicked next

PlayerPage *page(const CatalogueSession &session)
{
    return session.form()->findChild<Player *>()->findChild<PlayerPage *>();
}

bool pageAnswers(const CatalogueSession &session, int withinMs)
{
    auto answered = std::make_shared<bool>(false);
    page(session)->runJavaScript(
        QStringLiteral("1"), [answered](const QVariant &value) { *answered = value.isValid(); });
    return Measure::waitFor([&] { return *answered; }, withinMs);
}

void pressFrameButton(const CatalogueSession &session)
{
    QTest::mouseClick(session.form()->findChild<QToolButton *>(QStringLiteral("SpeedButton1")),
                      Qt::LeftButton);
}

// Clicks the looping movie's tile and waits until the page is caught in its loop.
bool playStuckMovie(CatalogueSession &session)
{
    session.clickTileOnly(StuckRow);
    return Measure::waitFor([&] { return !pageAnswers(session, 1000); }, 20000);
}

// The engine ready again after a restart. It may have said so during the click already, when the
// click's movie went first: waiting for a word that has come held each run up for the full wait.
void awaitReady(QSignalSpy &ready)
{
    if (ready.isEmpty())
        ready.wait(30000);
}

} // namespace

int survivalBenchmark(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    EngineSetup::apply();
    Application app(argc, argv);
    StyleCatalogue::trySetStyle(MetropolisStyle::styleName());

    QList<int> cached;
    for (int row = 0; row < Runs; ++row)
        cached << row;
    CatalogueSession session(QStringLiteral("http://127.0.0.1:9/"), cached);
    QFile stuck(session.cacheFile(StuckRow));
    if (!stuck.open(QIODevice::WriteOnly) || stuck.write(loopingMovie()) < 0)
        qFatal("cannot write the looping movie");
    stuck.close();
    if (!session.showAndWarmUp())
        qFatal("the engine did not warm up");
    Player *player = session.form()->findChild<Player *>();
    std::printf("warm-up: %lld ms\n", session.warmUpMs());

    // A small movie's click on a warm engine, for scale.
    QList<double> normal;
    for (int row = 0; row < Runs; ++row) {
        normal << session.clickTile(row);
        session.leaveMovie();
    }
    std::printf("a small cached movie's click, for scale: median %.0f ms\n",
                Measure::median(normal));

    // Stuck: the frame button, a moment, the next tile; and the next tile at once.
    QList<double> afterLeaving;
    QList<double> atOnce;
    for (int run = 0; run < Runs; ++run) {
        QSignalSpy ready(player, &Player::engineReady);
        if (!playStuckMovie(session))
            qFatal("the looping movie did not get stuck");
        pressFrameButton(session);
        Measure::wait(MomentMs);
        afterLeaving << session.clickTile(run);
        awaitReady(ready);
        session.leaveMovie();

        ready.clear();
        if (!playStuckMovie(session))
            qFatal("the looping movie did not get stuck");
        atOnce << session.clickTile(run);
        awaitReady(ready);
        session.leaveMovie();
    }
    Measure::printMedian("stuck movie: frame button, 0.3 s, next tile's click -> on screen",
                         afterLeaving, 2000);
    Measure::printMedian("stuck movie: next tile's click at once -> on screen", atOnce, 2000);

    // Killed while a movie shows: the window leaves it, and the user clicks the next at once.
    QList<double> killToMovie;
    QList<double> clickToMovie;
    for (int run = 0; run < Runs; ++run) {
        session.clickTile(run);
        QSignalSpy lost(player, &Player::engineLost);
        QSignalSpy ready(player, &Player::engineReady);
        const qint64 killedNs = Measure::nowNs();
        ::kill(pid_t(page(session)->renderProcessPid()), SIGKILL);
        if (!lost.wait(10000))
            qFatal("the renderer's end went unnoticed");
        const double noticedMs = (Measure::nowNs() - killedNs) / 1e6;
        const double click = session.clickTile((run + 1) % Runs);
        clickToMovie << click;
        killToMovie << noticedMs + click;
        awaitReady(ready);
        session.leaveMovie();
        // Past the pause in which a renderer that ends again is not started again.
        Measure::wait(Player::RestartPauseMs);
    }
    Measure::printMedian("renderer killed while a movie shows -> next movie on screen", killToMovie,
                         3000);
    Measure::printMedian("  of which the click -> on screen", clickToMovie, 3000);
    return 0;
}
