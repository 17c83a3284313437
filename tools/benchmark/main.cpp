// Prints the catalogue's speed figures. Not a test: nothing here passes or fails.
//
//   benchmark launch    launch -> first paint of the window that stays, against a bare window;
//                       native windows made for it while the engine warms up
//   benchmark repaint   CPU time to repaint the strip after one wheel step
//   benchmark player    the engine's limit and a cached click, side by side; first click after
//                       start; uncached click; memory over 60 plays
//   benchmark download  a 50 MB download against curl from the same server; its peak memory
//   benchmark chromium  warm Chromium with the same Ruffle: click on a link -> movie on screen
//   benchmark realsize  movies of real size: clicks beside a copy-in, a 6 MB movie against a
//                       small one, keeping every movie offline against curl, an uncached movie
//                       at 2 MB/s, memory while a 6 MB movie plays; one group alone with
//                       "realsize clicks|offline|arriving"
//   benchmark start     the first movie: a click 0.3 s and 1 s after the window's first paint,
//                       and both again on a real-size movie in a cache full of them; where the
//                       warm-up's time goes; "start full" for the full cache alone
//   benchmark survival  the next movie after a movie stuck in its script, and after the
//                       engine's renderer was killed
//   benchmark fullscreen  F11 -> a playing real-size movie over the whole screen; Esc -> back;
//                         a bare web view over the whole screen for comparison
//   benchmark cpu       what a playing movie costs, in CPU and frames shown, against Chromium
#include "chromiumbenchmark.h"
#include "cpubenchmark.h"
#include "downloadbenchmark.h"
#include "fullscreenbenchmark.h"
#include "launchbenchmark.h"
#include "playerbenchmark.h"
#include "realsizebenchmark.h"
#include "repaintbenchmark.h"
#include "startbenchmark.h"
#include "survivalbenchmark.h"

#include <QByteArray>

#include <cstdio>

int main(int argc, char **argv)
{
    const QByteArray command = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (command == "launch-child" && argc > 2)
        return launchChild(argc, argv, QByteArray(argv[2]));
    if (command == "start-child")
        return startChild(argc, argv);
    if (command == "player-first-child")
        return playerFirstChild(argc, argv);
    if (command == "launch")
        return launchBenchmark(argc, argv);
    if (command == "repaint")
        return repaintBenchmark(argc, argv);
    if (command == "player")
        return playerBenchmark(argc, argv);
    if (command == "download")
        return downloadBenchmark(argc, argv);
    if (command == "chromium")
        return chromiumBenchmark(argc, argv);
    if (command == "realsize")
        return realSizeBenchmark(argc, argv);
    if (command == "start")
        return startBenchmark(argc, argv);
    if (command == "survival")
        return survivalBenchmark(argc, argv);
    if (command == "fullscreen")
        return fullScreenBenchmark(argc, argv);
    if (command == "cpu")
        return cpuBenchmark(argc, argv);
    std::fprintf(stderr,
                 "usage: benchmark launch|repaint|player|download|chromium|realsize|start|survival|"
                 "fullscreen|cpu\n");
    return 2;
}
