/*
 * Measures the start of the program from the first paint of its window, each sample in a new
 * process since a start happens once. The parent shows no window: it runs itself with start-child,
 * collects the numbers each child prints and reports medians. A child either clicks a movie at a
 * set time after the first paint or, given -1, times the stages of the engine's warm-up. Both
 * sides must agree on the order of the numbers on that line.
 */
#include "startbenchmark.h"

#include "app/application.h"
#include "benchmarkfiles.h"
#include "cataloguesession.h"
#include "measure.h"
#include "movies/movietable.h"
#include "player/enginesetup.h"
#include "player/player.h"
#include "window/form21.h"
#include "window/metropolisstyle.h"
#include "window/stylecatalogue.h"

#include "player/playerpage.h"
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace
{

constexpr int Runs = 7;
const QString ClickedFile = QStringLiteral("clicked.swf");
const QString FillerFile = QStringLiteral("filler.swf");
// In the order of the columns the child prints; the indexes 0 to 4 given to mark() in startChild()
// follow it too.
const QStringList Parts = {QStringLiteral("engine started"), QStringLiteral("renderer up"),
                           QStringLiteral("page loaded"), QStringLiteral("first instance built"),
                           QStringLiteral("ready (rehearsed, drawn)")};

// When the window was first painted.
class FirstPaint : public QObject
{
public:
    qint64 ns = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !ns)
            ns = Measure::nowNs();
        return false;
    }
};

// `fullCache`: a folder of two real-size movies, the one clicked and one for every other row of
// the cache, as after months of use.
QList<double> runChild(const QString &self, int clickAtMs, const QString &fullCache = QString())
{
    QProcess child;
    child.start(self, {QStringLiteral("start-child"), QString::number(clickAtMs), fullCache});
    child.waitForFinished(120000);
    QList<double> values;
    // No output at all splits into one empty field, which is skipped, so a failed start gives an
    // empty list.
    for (const QByteArray &field : child.readAllStandardOutput().simplified().split(' '))
        if (!field.isEmpty())
            values << field.toDouble();
    return values;
}

void printParts(const QString &self)
{
    QList<QList<double>> parts(Parts.size());
    for (int run = 0; run < Runs; ++run) {
        const QList<double> values = runChild(self, -1);
        // A start that gave no values adds to no part, so the medians then rest on fewer starts.
        for (int part = 0; part < Parts.size() && part < values.size(); ++part)
            parts[part] << values.at(part);
    }
    std::printf("the warm-up's parts, ms after the window's first paint, medians of %d starts:\n",
                Runs);
    for (int part = 0; part < Parts.size(); ++part)
        std::printf("  %-26s %6.0f\n", qPrintable(Parts.at(part)), Measure::median(parts.at(part)));
    std::printf("  (goal: ready within 1500 ms)\n");
}

void printClicks(const QString &self, int clickAt, int goalMs, const QString &fullCache)
{
    QList<double> ms;
    QList<double> pageMs; // the page's word that it drew the movie's first frame
    for (int run = 0; run < Runs; ++run) {
        const QList<double> values = runChild(self, clickAt, fullCache);
        // Here a failed start counts as -1 and shows up in the list of single values.
        ms << (values.isEmpty() ? -1 : values.first());
        pageMs << (values.size() > 1 ? values.at(1) : -1);
    }
    QStringList each;
    for (double value : ms)
        each << QString::number(value, 'f', 0);
    std::printf("click %d ms after the first paint -> movie on screen%s, median of %d starts: "
                "%.0f ms (goal <= %d ms), the page's first frame at %.0f ms; each: %s\n",
                clickAt, fullCache.isEmpty() ? "" : " (a 6 MB movie, full cache)", Runs,
                Measure::median(ms), goalMs, Measure::median(pageMs),
                qPrintable(each.join(QLatin1Char(' '))));
}

} // namespace

int startChild(int argc, char **argv)
{
    const int clickAtMs = argc > 2 ? QByteArray(argv[2]).toInt() : -1;
    const QString fullCache = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    EngineSetup::apply();
    Application app(argc, argv);
    StyleCatalogue::trySetStyle(MetropolisStyle::styleName());
    CatalogueSession session(QStringLiteral("http://127.0.0.1:9"), {0}); // cached: no server
    if (!fullCache.isEmpty()) {
        // The session starts with a movie of its own cached at row 0; it goes first, to make room
        // for the large one.
        QFile::remove(session.cacheFile(0));
        BenchmarkFiles::link(QDir(fullCache).filePath(ClickedFile), session.cacheFile(0));
        for (int row = 1; row < MovieTable::rows().size(); ++row)
            BenchmarkFiles::link(QDir(fullCache).filePath(FillerFile), session.cacheFile(row));
    }
    FirstPaint painted;
    // Before show(), or the first paint could be missed.
    session.form()->installEventFilter(&painted);
    session.form()->show();
    if (!Measure::waitFor([&] { return painted.ns != 0; }, 30000))
        return 1;

    if (clickAtMs >= 0) {
        // The delay counts from the paint, not from this line. LL makes the product 64-bit: a
        // delay of 3000 ms is 3,000,000,000 ns, too large for a 32-bit int.
        if (!Measure::waitFor(
                [&] { return Measure::nowNs() - painted.ns >= clickAtMs * 1000000LL; },
                clickAtMs + 1000, 1))
            return 1;
        const double shownMs = session.clickTile(0);
        std::printf("%.1f %.1f\n", shownMs, session.firstFrameMs());
        return 0;
    }

    // The warm-up's parts, as the program and its page see them.
    auto *player = session.form()->findChild<Player *>();
    // 0 means not reached yet, so mark() keeps the first time only: a page that loads again does
    // not move it.
    QList<qint64> at(Parts.size(), 0);
    const auto mark = [&](int part) {
        if (!at[part])
            at[part] = Measure::nowNs();
    };
    QSignalSpy ready(player, &Player::engineReady);
    QObject::connect(player, &Player::prepared, [&] { mark(3); });
    QObject::connect(player, &Player::engineReady, [&] { mark(4); });
    QTimer look;
    look.setInterval(1);
    // The page may not exist yet, so it is looked for every millisecond. Its first sighting counts
    // as the engine's start and is the one moment loadFinished is connected; the timer stops once
    // the page has a renderer process.
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto *page = player->findChild<PlayerPage *>();
        if (!page)
            return;
        if (!at[0]) {
            mark(0);
            QObject::connect(page, &PlayerPage::loadFinished, [&] { mark(2); });
        }
        if (page->renderProcessPid() > 0) {
            mark(1);
            look.stop();
        }
    });
    look.start();
    if (!ready.wait(60000))
        return 1;
    // One column per part, in ms after the paint, with -1.0 for a part not seen.
    for (qint64 ns : at)
        std::printf("%.1f ", ns ? (ns - painted.ns) / 1e6 : -1.0);
    std::printf("\n");
    return 0;
}

int startBenchmark(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QString self = QCoreApplication::applicationFilePath();
    runChild(self, 1000); // warm the file cache
    const bool fullOnly = argc > 2 && QByteArray(argv[2]) == "full";
    if (!fullOnly)
        printParts(self);

    // Its two movies are made once and linked into the cache of each child, so the folder must
    // outlast the runs.
    QTemporaryDir fullCache;
    BenchmarkFiles::writeCartoon(fullCache.filePath(ClickedFile), 0);
    BenchmarkFiles::writeCartoon(fullCache.filePath(FillerFile), 1);
    if (!fullOnly) {
        printClicks(self, 300, 1000, QString());
        printClicks(self, 1000, 500, QString());
    }
    // The cache's files are read at start, to mark the movies kept offline: 149 of 3.4 MB here,
    // and the movie clicked is one of them.
    printClicks(self, 300, 1000, fullCache.path());
    // An earlier click may take longer: at 300 ms the goal is 1000, at 1000 ms it is 500, which
    // puts the movie on screen by 1500 ms, the same limit the warm-up has.
    printClicks(self, 1000, 500, fullCache.path());
    return 0;
}
