/*
 * Times a launch by starting this same executable as a child process and subtracting the parent's
 * start stamp from the paint stamp the child prints. launchBenchmark() is the parent: it runs
 * launchOnce() for the three kinds in turn and prints medians and maxima. launchChild() runs in
 * the child: it shows one window, polls a FirstPaint until there is a paint and the watch time is
 * over, then prints three numbers and exits. That line carries the whole result, so its printf and
 * the parsing in launchOnce() have to change together.
 */
#include "launchbenchmark.h"

#include "app/application.h"
#include "firstpaint.h"
#include "idlecatalogue.h"
#include "measure.h"
#include "player/enginesetup.h"
#include "player/player.h"
#include "window/exitlink.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace
{

// The catalogue's engine starts after the first paint and warms up within this time; a native
// window made again for its web view would be made within it.
constexpr int CatalogueWatchMs = 3000;

struct Launch {
    double ms = 0;
    int surfaces = 0;
    int windowIds = 0;
};

Launch launchOnce(const QString &self, const QString &kind)
{
    QProcess child;
    const qint64 start = Measure::nowNs();
    child.start(self, {QStringLiteral("launch-child"), kind});
    child.waitForFinished(60000);
    const QList<QByteArray> fields = child.readAllStandardOutput().simplified().split(' ');
    Launch launch;
    if (fields.size() == 3) {
        // CLOCK_MONOTONIC is shared by all processes, so the child's stamp can be set against the
        // parent's: 5120000000 - 5000000000 ns gives 120 ms.
        launch.ms = (fields.at(0).toLongLong() - start) / 1e6;
        launch.surfaces = fields.at(1).toInt();
        launch.windowIds = fields.at(2).toInt();
    }
    return launch;
}

} // namespace

int launchChild(int argc, char **argv, const QByteArray &kind)
{
    const quint32 seed = ExitLink::seedFromClock();
    EngineSetup::apply();
    Application app(argc, argv);
    const bool bare = kind != "catalogue";
    std::unique_ptr<QWidget> window;
    if (bare) {
        window = std::make_unique<QWidget>();
        window->resize(1200, 850);
        if (kind == "bare-gl") {
            window->setAttribute(Qt::WA_NativeWindow);
            // The attribute gives the widget its QWindow before show(); the surface type has to be
            // set before the platform window is created.
            window->windowHandle()->setSurfaceType(QSurface::OpenGLSurface);
        }
    } else {
        window = makeIdleCatalogue(seed);
    }
    FirstPaint watch(window.get());
    QElapsedTimer sinceShow;
    window->show();
    sinceShow.start();
    const int watchMs = bare ? 0 : CatalogueWatchMs;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Polling adds nothing to the figure, as the paint's own stamp is printed: a catalogue
        // painted after 200 ms still reports that moment once its 3 s are over.
        if (!watch.paintedNs() || sinceShow.elapsed() < watchMs)
            return;
        std::printf("%lld %d %d\n", static_cast<long long>(watch.paintedNs()),
                    watch.surfacesCreated(), watch.windowIds());
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    poll.start(10);
    return app.exec();
}

int launchBenchmark(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    const int runs = 7;
    QList<double> catalogue, bare, bareGl;
    int mostSurfaces = 0, mostIds = 0;
    launchOnce(self, QStringLiteral("bare")); // warm the file cache
    for (int i = 0; i < runs; ++i) {
        bare << launchOnce(self, QStringLiteral("bare")).ms;
        bareGl << launchOnce(self, QStringLiteral("bare-gl")).ms;
        const Launch launch = launchOnce(self, QStringLiteral("catalogue"));
        catalogue << launch.ms;
        // The maximum, not the median: a window made twice in a single launch has to show up.
        mostSurfaces = std::max(mostSurfaces, launch.surfaces);
        mostIds = std::max(mostIds, launch.windowIds);
    }
    const double c = Measure::median(catalogue), b = Measure::median(bare);
    std::printf("launch -> first paint of the window that stays, median of %d: catalogue %.1f ms, "
                "bare 1200x850 window %.1f ms, ratio %.2f (goal <= 1.15)\n",
                runs, c, b, c / b);
    std::printf("  a bare window made with an OpenGL surface, as the catalogue's is: %.1f ms\n",
                Measure::median(bareGl));
    std::printf("native windows made for the catalogue window in its first %d s (engine warming "
                "up), most in one launch of %d: %d, window ids %d (goal 1)\n",
                CatalogueWatchMs / 1000, runs, mostSurfaces, mostIds);
    return 0;
}
