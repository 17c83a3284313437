/*
 * Plays generated movies alternately in our catalogue window and in Chromium, then prints the CPU
 * time and the shown frames of both side by side. cpuBenchmark() puts the same bytes in a folder
 * for Chromium and in the session's cache for our player. ours() and chromium() wait until the
 * movie shows, pick a one-pixel-high row across its middle and pass it to measure(), which does
 * the counting. Costs are kept by movie index, and a run whose movie never showed is kept as -1.
 */
#include "cpubenchmark.h"

#include "app/application.h"
#include "benchmarkfiles.h"
#include "cataloguesession.h"
#include "chromiumwindow.h"
#include "cpumovies.h"
#include "framecounter.h"
#include "measure.h"
#include "player/enginesetup.h"
#include "player/player.h"
#include "serverprocess.h"
#include "window/form21.h"
#include "window/metropolisstyle.h"
#include "window/stylecatalogue.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcessEnvironment>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <functional>

namespace
{

// Four movies, two rounds, two players and 4 + 10 s a run: at least 4 * 2 * 2 * 14 = 224 s when
// the movies show.
constexpr int Rounds = 2;
constexpr int PlayingMs = 4000; // before the measuring starts
constexpr int MeasuringMs = 10000;

struct Movie {
    // Also the file name without .swf in the folder served to Chromium, so chromium() can build
    // the address from it.
    const char *name;
    int framesPerSecond;
    QByteArray bytes;
};

// Stays at -1 when the movie did not show, so that a failed run cannot pass for one that cost
// nothing.
struct Cost {
    double cpuPercent = -1;
    double framesPerSecond = -1;
};

// Plays on while the CPU time of the process tree of `pid` (but `excluding`) and the frames
// along `row` are counted; `ownCounter` when the frame counter runs in that tree itself.
Cost measure(const QRect &row, qint64 pid, qint64 excluding, bool ownCounter)
{
    // Keeps the work of loading and starting the movie out of the figures.
    Measure::wait(PlayingMs);
    FrameCounter frames(row);
    const double before = Measure::cpuSeconds(pid, excluding);
    const qint64 startNs = Measure::nowNs();
    Measure::wait(MeasuringMs);
    const double after = Measure::cpuSeconds(pid, excluding);
    // The time that really passed, as the wait may overrun: 2.5 s of CPU time in 10.0 s gives 25
    // %. Several busy processes can take the result above 100 %.
    const double seconds = (Measure::nowNs() - startNs) / 1e9;
    const FrameCounter::Count count = frames.stop();
    // In our own tree the counter's work would otherwise be charged to the player.
    const double cpu = after - before - (ownCounter ? count.cpuSeconds : 0);
    return Cost{100 * cpu / seconds, count.perSecond};
}

Cost ours(CatalogueSession &session, int row, qint64 server)
{
    auto *player = session.form()->findChild<Player *>();
    // Made before the click, since a spy records just the signals sent after its creation.
    QSignalSpy firstFrame(player, &Player::firstFrame);
    session.clickTileOnly(row);
    if (!firstFrame.wait(30000))
        return {};
    // In screen coordinates, because the frames are counted on the screen and not in the widget.
    const QRect middle(player->mapToGlobal(QPoint(0, player->height() / 2)),
                       QSize(player->width(), 1));
    // The movie server's process is left out, as serving files is no part of playing.
    const Cost cost = measure(middle, QCoreApplication::applicationPid(), server, true);
    // Back to the list with the next instance prepared, so that the next click finds the same
    // state.
    session.leaveMovie();
    return cost;
}

// Where the browser shows the movie's stage, once it holds still: the bounds of its background
// colour; empty if it never showed.
QRect findMovie(int ms)
{
    QRect previous;
    for (int waited = 0; waited < ms; waited += 250) {
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        QRect found;
        // Every second pixel both ways is enough for the bounds and reads a quarter of the screen.
        for (int y = 0; y < screen.height(); y += 2)
            for (int x = 0; x < screen.width(); x += 2)
                if (Measure::sameColour(screen.pixelColor(x, y), CpuMovies::Background))
                    found |= QRect(x, y, 1, 1);
        // Two grabs in a row must agree, so a window still being laid out is not taken. The width
        // keeps out small patches of the same colour and the empty result.
        if (found == previous && found.width() > 500)
            return found;
        previous = found;
        Measure::wait(250);
    }
    return QRect();
}

// The browser as the user has it: in the environment this program was started in, before it
// set the engine up for itself.
Cost chromium(const QString &movies, const Movie &movie, const QProcessEnvironment &environment,
              QString *renderer)
{
    // Its destructor ends the browser too, which covers the early return below.
    ChromiumWindow window;
    window.addFolder(QStringLiteral("cpu"), movies);
    window.open(QStringLiteral("/movie.html?movie=cpu/%1.swf").arg(QString::fromLatin1(movie.name)),
                environment);
    const QRect shown = findMovie(60000);
    if (shown.isEmpty())
        return {};
    const QRect middle(shown.left(), shown.center().y(), shown.width(), 1);
    // Nothing to exclude or subtract: the frame counter runs in this program, outside the
    // browser's tree. The browser must still be running here, so close() comes after.
    const Cost cost = measure(middle, window.processId(), 0, false);
    *renderer = window.close();
    return cost;
}

// The single runs behind a median, in whole numbers: 24.6 and 31.2 become "25 31".
QString each(const QList<double> &values)
{
    QStringList text;
    for (double value : values)
        text << QString::number(value, 'f', 0);
    return text.join(QLatin1Char(' '));
}

} // namespace

int cpuBenchmark(int argc, char **argv)
{
    // A copy, taken before apply() so that nothing set there reaches Chromium.
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    EngineSetup::apply();
    Application app(argc, argv);
    StyleCatalogue::trySetStyle(MetropolisStyle::styleName());
    if (!ChromiumWindow::installed()) {
        std::fprintf(stderr, "needs Chromium: apt-get install chromium\n");
        return 1;
    }
    const QList<Movie> movies{
        {"moving12", 12, CpuMovies::moving(12)},
        {"moving60", 60, CpuMovies::moving(60)},
        {"morphing24", 24, CpuMovies::morphing(24)},
        {"still60", 60, CpuMovies::still(60)},
    };
    QTemporaryDir folder;
    QList<int> rows;
    for (int i = 0; i < movies.size(); ++i) {
        BenchmarkFiles::write(
            folder.filePath(QString::fromLatin1(movies.at(i).name) + QStringLiteral(".swf")),
            movies.at(i).bytes);
        // Movie i takes the place of table row i, so one index serves for the tile, the bytes and
        // the costs.
        rows << i;
    }

    // Ours and the browser take turns, movie by movie, so that both meet the same machine.
    ServerProcess server(QStringLiteral(DEMO_DIR));
    CatalogueSession session(server.base(), rows);
    // The session owns the cache folder, so it has to exist first; the files must be in place
    // before the first click, which then plays these bytes instead of the table's movie.
    for (int row : rows)
        BenchmarkFiles::write(session.cacheFile(row), movies.at(row).bytes);
    if (!session.showAndWarmUp())
        std::fprintf(stderr, "the engine did not warm up\n");
    QList<QList<Cost>> ourCosts(movies.size()), theirCosts(movies.size());
    QString renderer;
    for (int round = 0; round < Rounds; ++round) {
        for (int row : rows) {
            ourCosts[row] << ours(session, row, server.processId());
            // Both players are read from the screen, so our window must not cover Chromium's or
            // show there while findMovie() searches.
            session.form()->hide();
            theirCosts[row] << chromium(folder.path(), movies.at(row), environment, &renderer);
            session.form()->show();
            session.form()->activateWindow();
            Measure::wait(1000);
        }
    }

    std::printf(
        "CPU of a playing movie, whole process tree, %% of one core over %d s after %d s of "
        "playing, median of %d, %d cores; ours against %s (renderer %s) with the same "
        "Ruffle:\n",
        MeasuringMs / 1000, PlayingMs / 1000, Rounds, QThread::idealThreadCount(),
        qPrintable(ChromiumWindow::version()),
        renderer.isEmpty() ? "unknown" : qPrintable(renderer));
    for (int row : rows) {
        // Gives the median of one field along with the single values, where a failed run appears
        // as -1.
        const auto median = [](const QList<Cost> &costs, double Cost::*field) {
            QList<double> values;
            for (const Cost &cost : costs)
                values << cost.*field;
            return std::make_pair(Measure::median(values), values);
        };
        const auto [cpu, cpuEach] = median(ourCosts.at(row), &Cost::cpuPercent);
        const auto [frames, framesEach] = median(ourCosts.at(row), &Cost::framesPerSecond);
        const auto [theirCpu, theirCpuEach] = median(theirCosts.at(row), &Cost::cpuPercent);
        const auto [theirFrames, theirFramesEach] =
            median(theirCosts.at(row), &Cost::framesPerSecond);
        const Movie &movie = movies.at(row);
        // The last figure is below 1 when ours needs less: 30 % against 40 % prints 0.75. It is -1
        // when Chromium has no CPU figure to divide by.
        std::printf("cpu %s: ours %.0f %% (each %s), %.1f of %d frames/s shown (each %s); "
                    "Chromium %.0f %% (each %s), %.1f frames/s (each %s); ours / Chromium %.2f\n",
                    movie.name, cpu, qPrintable(each(cpuEach)), frames, movie.framesPerSecond,
                    qPrintable(each(framesEach)), theirCpu, qPrintable(each(theirCpuEach)),
                    theirFrames, qPrintable(each(theirFramesEach)),
                    theirCpu > 0 ? cpu / theirCpu : -1);
    }
    return 0;
}
