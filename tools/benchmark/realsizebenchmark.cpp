/*
 * Times the catalogue with movies of real size, in three groups that can be run one at a time. It
 * first writes a handful of movie files into a temporary folder and links one of them in for the
 * remaining rows. All groups draw on that folder: the first links its files straight into the
 * session's cache, the other two serve it over loopback. Each group has a CatalogueSession of its
 * own. Small helpers built on timers and an event filter watch from the same event loop, so they
 * must exist before the click they observe.
 */
#include "realsizebenchmark.h"

#include "app/application.h"
#include "benchmarkfiles.h"
#include "cataloguesession.h"
#include "measure.h"
#include "movies/cachewatcher.h"
#include "movies/movietable.h"
#include "movies/offlinekeeper.h"
#include "player/enginesetup.h"
#include "player/player.h"
#include "serverprocess.h"
#include "window/form21.h"
#include "window/metropolisstyle.h"
#include "window/stylecatalogue.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <sys/resource.h>

#include <cstdio>

namespace
{

// The row ranges below are built from these counts and must not meet: small rows are 0 to 6,
// uncached ones 13 to 15, copied ones 20 to 26. An eleventh run would take small row 10, which is
// BigRow.
constexpr int Runs = 7;
constexpr int UncachedRuns = 3;
constexpr int Plays = 20;
constexpr int EarlyPlays = 5;
constexpr qint64 SlowRate = 2000000; // bytes per second

// Rows, by what their movie is in the run.
constexpr int SmallRow = 0;          // small demo movies: rows 0 to Runs - 1, cached
constexpr int BigRow = 10;           // 6 MB inflated, zlib
constexpr int LzmaRow = 11;          // 6 MB inflated, LZMA
constexpr int FillerRow = 12;        // its movie stands for every row not named here
constexpr int FirstUncachedRow = 13; // each its own movie, fetched at 2 MB/s
constexpr int FirstCopiedRow = 20;   // copied into the cache during the run, one a click

QString servedPath(const QString &root, int row)
{
    return root + QString(MovieTable::rows().at(row).RemotePath).replace("//", "/");
}

// User plus system time of this process, all threads included: 1.5 s user and 0.25 s system give
// 1.75. RUSAGE_SELF leaves out child processes, so the movie server and curl do not count.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double sum(const QMap<qint64, Measure::ProcessPss> &processes)
{
    double mb = 0;
    for (const Measure::ProcessPss &process : processes)
        mb += process.mb;
    return mb;
}

// The longest time the event loop did not turn, while it runs.
class StallWatch
{
public:
    StallWatch()
    {
        m_tick.setInterval(5);
        // A gap is known only when the next tick arrives, so a block of 200 ms shows up once it is
        // over. The 5 ms interval is part of each gap, which puts even an idle loop at about 5 ms.
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            const qint64 now = Measure::nowNs();
            m_longestNs = qMax(m_longestNs, now - m_lastNs);
            m_lastNs = now;
        });
        // Without a start value the first gap would be counted from 0 and outweigh any real pause.
        m_lastNs = Measure::nowNs();
        m_tick.start();
    }
    double longestMs() const { return m_longestNs / 1e6; }

private:
    QTimer m_tick;
    qint64 m_lastNs = 0;
    qint64 m_longestNs = 0;
};

// Answers the message that ends keeping every movie offline, and keeps its text.
class SummaryAnswer
{
public:
    // A modal box's own event loop still fires timers, so polling can find the box and close it
    // even where the code that opened it is held up until then.
    SummaryAnswer()
    {
        m_poll.setInterval(20);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                m_text = box->text();
                box->accept();
            }
        });
        m_poll.start();
    }
    QString text() const { return m_text; }

private:
    QTimer m_poll;
    QString m_text;
};

// When the movie progress bar was first painted after a click.
class BarWatch : public QObject
{
public:
    BarWatch() { qApp->installEventFilter(this); }
    void reset() { m_paintedNs = 0; }
    qint64 paintedNs() const { return m_paintedNs; }

protected:
    // Runs before the widget handles the event, so the time is the start of the paint. Only the
    // first paint after reset() counts, 0 being the mark for none yet, and returning false lets
    // the event go on to the widget.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_paintedNs &&
            watched->objectName() == QLatin1String("MovieProgress"))
            m_paintedNs = Measure::nowNs();
        return false;
    }

private:
    qint64 m_paintedNs = 0;
};

void printRatio(const char *what, double ms, double againstMs, const char *against, double goal)
{
    std::printf("%s: %.0f ms against %s %.0f ms: %.2fx (goal <= %.2fx)\n", what, ms, against,
                againstMs, ms / againstMs, goal);
}

} // namespace

int realSizeBenchmark(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each figure as soon as it is measured
    EngineSetup::apply();
    Application app(argc, argv);
    StyleCatalogue::trySetStyle(MetropolisStyle::styleName());

    // The collection on the movie server: real-size movies for every row but the small ones.
    QTemporaryDir served;
    const QString root = served.path();
    const QList<MovieEntry> &rows = MovieTable::rows();
    QElapsedTimer making;
    making.start();
    BenchmarkFiles::writeCartoon(servedPath(root, BigRow), BigRow);
    BenchmarkFiles::writeCartoon(servedPath(root, LzmaRow), LzmaRow, SwfWriter::Compression::Lzma);
    BenchmarkFiles::writeCartoon(servedPath(root, FillerRow), FillerRow);
    for (int i = 0; i < UncachedRuns; ++i)
        BenchmarkFiles::writeCartoon(servedPath(root, FirstUncachedRow + i), FirstUncachedRow + i);
    qint64 collectionBytes = 0;
    for (int row = 0; row < rows.size(); ++row) {
        const bool own = row == BigRow || row == LzmaRow || row == FillerRow ||
                         (row >= FirstUncachedRow && row < FirstUncachedRow + UncachedRuns);
        if (!own)
            BenchmarkFiles::link(servedPath(root, FillerRow), servedPath(root, row));
        // Linked rows count in full, since each row is fetched by its own path: this is the size
        // transferred, not the disk space used.
        collectionBytes += QFileInfo(servedPath(root, row)).size();
    }
    std::printf("collection: 150 movies, %.0f MB (a 6 MB movie: %.2f MB zlib, %.2f MB LZMA), "
                "made in %.1f s\n",
                collectionBytes / 1e6, QFileInfo(servedPath(root, BigRow)).size() / 1e6,
                QFileInfo(servedPath(root, LzmaRow)).size() / 1e6, making.elapsed() / 1000.0);

    // One group alone when named: clicks, offline or arriving.
    const QByteArray only = argc > 2 ? QByteArray(argv[2]) : QByteArray();

    // 1. The cache full of real-size movies: clicks, the copy-in, memory.
    if (only.isEmpty() || only == "clicks") {
        QList<int> small;
        for (int i = 0; i < Runs; ++i)
            small << SmallRow + i;
        CatalogueSession session(QStringLiteral("http://127.0.0.1:9"), small);
        for (int row = 0; row < rows.size(); ++row) {
            // Left out of the cache so that the loop below has one new file to copy in at each
            // run.
            if (row >= FirstCopiedRow && row < FirstCopiedRow + Runs)
                continue;
            if (!small.contains(row))
                BenchmarkFiles::link(servedPath(root, row), session.cacheFile(row));
        }
        // Attached before the window shows, as the judging starts then and signals sent earlier
        // would be missing from the count.
        QSignalSpy marked(session.form()->findChild<CacheWatcher *>(),
                          &CacheWatcher::cachedChanged);
        session.showAndWarmUp();
        // Every file judged before the clicks: each is read once when the window shows.
        const int cached = int(rows.size()) - Runs;
        // Starts after the warm-up, whose length is added back when printing. With 150 rows and 7
        // left out, 143 signals are awaited; after two minutes the run goes on without printing
        // this figure.
        QElapsedTimer judging;
        judging.start();
        if (Measure::waitFor([&] { return marked.size() >= cached; }, 120000))
            std::printf("the cache's %d files judged %.1f s after the window showed\n", cached,
                        (judging.elapsed() + session.warmUpMs()) / 1000.0);

        QList<double> idle, copied, big, bigLimit, lzma;
        for (int i = 0; i < Runs; ++i) {
            // The idle click takes the row after the copied one, so the pair never shares a movie:
            // run 0 plays rows 1 and 0, run 6 plays rows 0 and 6. Over the 7 runs each small row
            // serves once for either figure.
            idle << session.clickTile(SmallRow + (i + 1) % Runs);
            session.leaveMovie();
            // There is no wait between the copy and the click, so the program's handling of the
            // new file can fall into the timed click. QFile::copy() does not overwrite, hence a
            // new row each run.
            QFile::copy(servedPath(root, FillerRow), session.cacheFile(FirstCopiedRow + i));
            copied << session.clickTile(SmallRow + i);
            session.leaveMovie();
            big << session.clickTile(BigRow);
            session.leaveMovie();
            bigLimit << session.loadBytesInPage(BigRow);
            session.leaveMovie();
            lzma << session.clickTile(LzmaRow);
            session.leaveMovie();
        }
        const double idleMs = Measure::median(idle);
        printRatio("cached small click right after a 3.4 MB movie was copied into the cache, "
                   "median of 7",
                   Measure::median(copied), idleMs, "an idle click", 1.2);
        printRatio("cached 6 MB movie (zlib) click -> on screen, median of 7", Measure::median(big),
                   idleMs, "a small movie's click", 1.3);
        std::printf("  the engine's limit for the same 6 MB, its bytes already in the page: %.0f "
                    "ms; the click is %.2fx that\n",
                    Measure::median(bigLimit), Measure::median(big) / Measure::median(bigLimit));
        printRatio("cached 6 MB movie (LZMA) click -> on screen, median of 7",
                   Measure::median(lzma), idleMs, "a small movie's click", 1.3);

        QMap<qint64, Measure::ProcessPss> early, late;
        double peak = 0;
        for (int play = 1; play <= Plays; ++play) {
            session.clickTile(BigRow);
            Measure::wait(1000);
            const QMap<qint64, Measure::ProcessPss> pss = session.pss(0);
            // The highest of 20 readings, each taken a second after its click returned.
            peak = qMax(peak, sum(pss));
            if (play == EarlyPlays)
                early = pss;
            if (play == Plays)
                late = pss;
            session.leaveMovie();
        }
        std::printf("PSS while a 6 MB movie plays: highest over %d plays %.0f MB (goal <= 450 MB); "
                    "play %d %.1f MB, play %d %.1f MB, %+.1f%% (goal: flat)\n",
                    Plays, peak, EarlyPlays, sum(early), Plays, sum(late),
                    (sum(late) / sum(early) - 1) * 100);
    }

    // 2. Keeping every movie offline from a loopback server, against curl two at a time.
    if (only.isEmpty() || only == "offline") {
        ServerProcess server(root);
        QTemporaryDir curlTarget;
        QString config;
        // Two lines per movie in curl's config format. The three strings fill %1 to %3 in one call
        // and the row then takes %4, so row 5 is saved as 5.swf.
        for (int row = 0; row < rows.size(); ++row)
            config += QStringLiteral("url = \"%1%2\"\noutput = \"%3/%4.swf\"\n")
                          .arg(server.base(), rows.at(row).RemotePath, curlTarget.path())
                          .arg(row);
        BenchmarkFiles::write(curlTarget.filePath(QStringLiteral("curl.conf")), config.toUtf8());
        QList<double> curl;
        for (int run = 0; run < 3; ++run) {
            QElapsedTimer clock;
            clock.start();
            QProcess process;
            process.setStandardOutputFile(QProcess::nullDevice());
            process.setStandardErrorFile(QProcess::nullDevice());
            process.start(QStringLiteral("curl"),
                          {QStringLiteral("-s"), QStringLiteral("--parallel"),
                           QStringLiteral("--parallel-max"), QStringLiteral("2"),
                           QStringLiteral("-K"), curlTarget.filePath(QStringLiteral("curl.conf"))});
            process.waitForFinished(600000);
            curl << clock.elapsed();
        }

        CatalogueSession session(server.base(), {SmallRow});
        session.showAndWarmUp();
        Measure::wait(2000);
        auto *keeper = session.form()->findChild<OfflineKeeper *>();
        // The run ends with a message, as the user sees it; the time is taken at the last movie.
        QSignalSpy finished(keeper, &OfflineKeeper::finished);
        SummaryAnswer summary;
        qint64 lastMovieNs = 0;
        // The report with done equal to total sets the end time, so the message box and the 20 ms
        // poll that closes it stay out of the transfer time.
        QObject::connect(keeper, &OfflineKeeper::progress, [&](int done, int total) {
            if (done == total)
                lastMovieNs = Measure::nowNs();
        });
        StallWatch stalls;
        const double cpuBefore = cpuSeconds();
        const qint64 start = Measure::nowNs();
        QTest::mouseClick(session.form()->findChild<QToolButton *>(QStringLiteral("OfflineButton")),
                          Qt::LeftButton);
        finished.wait(600000);
        const double keepMs = (lastMovieNs - start) / 1e6;
        const double cpu = cpuSeconds() - cpuBefore;
        const double curlMs = Measure::median(curl);
        std::printf("keep every movie offline, %.0f MB from a loopback server: %.0f ms against "
                    "curl two at a time %.0f ms (median of 3): %.2fx (goal <= 1.5x); the "
                    "program's CPU %.0f ms, %.2f of the transfer time; the event loop's longest "
                    "pause %.0f ms; its message: %s\n",
                    collectionBytes / 1e6, keepMs, curlMs, keepMs / curlMs, cpu * 1000,
                    cpu * 1000 / keepMs, stalls.longestMs(), qPrintable(summary.text()));
        // Usable throughout: a click while another run fetches everything again.
        for (int row = 0; row < rows.size(); ++row) {
            // The small movie stays, as it is the one clicked; the others must be gone or the
            // second run would have nothing to fetch.
            if (row != SmallRow)
                QFile::remove(session.cacheFile(row));
        }
        Measure::wait(1000);
        // Forgets the first run's signal, so that an empty spy below means the second run is still
        // going.
        finished.clear();
        QTest::mouseClick(session.form()->findChild<QToolButton *>(QStringLiteral("OfflineButton")),
                          Qt::LeftButton);
        Measure::wait(300);
        const double during = session.clickTile(SmallRow);
        session.leaveMovie();
        // QSignalSpy::wait() wants a new signal: if the run ended during the click, waiting would
        // last the full ten minutes.
        if (finished.isEmpty())
            finished.wait(600000);
        const double after = session.clickTile(SmallRow);
        session.leaveMovie();
        std::printf("  a cached small click while every movie is being kept: %.0f ms, once done: "
                    "%.0f ms\n",
                    during, after);
    }

    // 3. Uncached movies at 2 MB/s: the progress bar, the first frame, the last byte.
    if (only.isEmpty() || only == "arriving") {
        ServerProcess server(root, SlowRate);
        CatalogueSession session(server.base(), {});
        session.showAndWarmUp();
        BarWatch bar;
        QList<double> toBar, toFrame, toLastByte;
        for (int i = 0; i < UncachedRuns; ++i) {
            const int row = FirstUncachedRow + i;
            const QString file = session.cacheFile(row);
            qint64 lastByteNs = 0;
            QTimer poll;
            // The appearance of the cache file stands for the last byte, seen to within about 2 ms
            // while the event loop turns. The timer belongs to this pass of the loop, so it never
            // looks for another row's file.
            QObject::connect(&poll, &QTimer::timeout, [&] {
                if (!lastByteNs && QFileInfo::exists(file))
                    lastByteNs = Measure::nowNs();
            });
            poll.start(2);
            bar.reset();
            const qint64 start = Measure::nowNs();
            toFrame << session.clickTile(row);
            // The click may return before the file is there, so the wait goes on after it. If no
            // file comes in 30 s the figure becomes 0 ms; a bar never painted gives -1.
            if (!Measure::waitFor([&] { return lastByteNs != 0; }, 30000))
                lastByteNs = start;
            toBar << (bar.paintedNs() ? (bar.paintedNs() - start) / 1e6 : -1);
            toLastByte << (lastByteNs - start) / 1e6;
            session.leaveMovie();
        }
        std::printf("uncached %.1f MB movie at 2 MB/s, median of %d: progress bar painted %.0f ms "
                    "after the click (goal <= 100 ms), last byte at %.0f ms, movie on screen at "
                    "%.0f ms\n",
                    QFileInfo(servedPath(root, FirstUncachedRow)).size() / 1e6, UncachedRuns,
                    Measure::median(toBar), Measure::median(toLastByte), Measure::median(toFrame));
    }
    return 0;
}
