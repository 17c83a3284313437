/*
 * Prints the CPU time of single wheel steps on the catalogue strip, each with the repaint that
 * follows it, after half a second of event handling has let the window settle.
 */
#include "repaintbenchmark.h"

#include "app/application.h"
#include "idlecatalogue.h"
#include "measure.h"
#include "player/enginesetup.h"
#include "player/player.h"
#include "window/cataloguestrip.h"

#include <QElapsedTimer>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>

int repaintBenchmark(int argc, char **argv)
{
    EngineSetup::apply();
    Application app(argc, argv);
    const auto form = makeIdleCatalogue(0);
    form->show();
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 500)
        QCoreApplication::processEvents();
    auto *view = form->findChild<CatalogueStrip *>(QStringLiteral("ScrollBox1"));
    QList<double> cpu;
    for (int i = 0; i < 200; ++i) {
        const qint64 before = Measure::nowNs(CLOCK_PROCESS_CPUTIME_ID);
        // A hundred steps one way, then a hundred back.
        view->ScrollBox1MouseWheel(i < 100 ? -120 : 120);
        // repaint() draws before it returns; update() would leave the drawing to the event loop,
        // outside the measured span.
        view->viewport()->repaint();
        cpu << (Measure::nowNs(CLOCK_PROCESS_CPUTIME_ID) - before) / 1e6;
    }
    std::printf("repaint after one wheel step, CPU time over 200 steps: median %.2f ms, "
                "max %.2f ms (goal <= 4 ms)\n",
                Measure::median(cpu), *std::max_element(cpu.begin(), cpu.end()));
    return 0;
}
