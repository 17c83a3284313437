// Prints the catalogue's speed figures. Not a test: nothing here passes or fails.
//
//   benchmark launch    launch -> first paint of the catalogue window, against an empty window
//   benchmark repaint   CPU time to repaint the strip after one wheel step
//   benchmark player    tile click -> first movie frame, cached and not; memory while playing
//   benchmark download  a 50 MB download against curl from the same server; its peak memory
//   benchmark chromium  Chromium launch -> first frame of a demo movie, with the same Ruffle
#include "chromiumbenchmark.h"
#include "downloadbenchmark.h"
#include "launchbenchmark.h"
#include "playerbenchmark.h"
#include "repaintbenchmark.h"

#include <QByteArray>

#include <cstdio>

int main(int argc, char **argv)
{
    const QByteArray command = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (command == "launch-child" && argc > 2)
        return launchChild(argc, argv, QByteArray(argv[2]) == "empty");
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
    std::fprintf(stderr, "usage: benchmark launch|repaint|player|download|chromium\n");
    return 2;
}
