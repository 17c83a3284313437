#include "launchbenchmark.h"

#include "app/application.h"
#include "firstpaint.h"
#include "idlecatalogue.h"
#include "measure.h"
#include "player/player.h"
#include "window/exitlink.h"

#include <QCoreApplication>
#include <QProcess>
#include <QWidget>

#include <cstdio>
#include <memory>

namespace
{

double launchOnce(const QString &self, const QString &kind)
{
    QProcess child;
    const qint64 start = Measure::nowNs();
    child.start(self, {QStringLiteral("launch-child"), kind});
    child.waitForFinished(60000);
    const qint64 painted = child.readAllStandardOutput().trimmed().toLongLong();
    return (painted - start) / 1e6;
}

} // namespace

int launchChild(int argc, char **argv, bool empty)
{
    const quint32 seed = ExitLink::seedFromClock();
    Player::initialize();
    Application app(argc, argv);
    std::unique_ptr<QWidget> window;
    if (empty) {
        window = std::make_unique<QWidget>();
        window->resize(1200, 850);
    } else {
        window = makeIdleCatalogue(seed);
    }
    FirstPaint firstPaint;
    window->installEventFilter(&firstPaint);
    window->show();
    return app.exec();
}

int launchBenchmark(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    const int runs = 7;
    QList<double> catalogue, empty;
    launchOnce(self, QStringLiteral("empty")); // warm the file cache
    for (int i = 0; i < runs; ++i) {
        empty << launchOnce(self, QStringLiteral("empty"));
        catalogue << launchOnce(self, QStringLiteral("catalogue"));
    }
    const double c = Measure::median(catalogue), e = Measure::median(empty);
    std::printf("launch -> first paint, median of %d: catalogue %.1f ms, empty window %.1f ms, "
                "ratio %.2f (goal <= 1.20)\n",
                runs, c, e, c / e);
    return 0;
}
