#pragma once

#include <QColor>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QString>

#include <ctime>
#include <functional>

// What the figures are measured with.
namespace Measure
{

// Now on the given clock, in nanoseconds.
qint64 nowNs(clockid_t clock = CLOCK_MONOTONIC);

double median(QList<double> values);

// Prints "<what>: median <m> ms (goal <= <goal> ms); each: ..." on one line; a figure given
// for comparison has no goal (0).
void printMedian(const char *what, const QList<double> &ms, double goalMs);

struct ProcessPss {
    QString name; // its command, and Chromium's process type if any
    double mb = 0;
};

// Proportional set size of a process and each of its descendants but `excluding` and its own
// descendants, by process id.
QMap<qint64, ProcessPss> pssByProcess(qint64 pid, qint64 excluding = 0);

// Their sum, in MB.
double pssMb(qint64 pid, qint64 excluding = 0);

// The user and system CPU time of a process and each of its descendants but `excluding` and
// its own descendants, in seconds, as far as they have run.
double cpuSeconds(qint64 pid, qint64 excluding = 0);

// Resident set size of this process, in kB.
qint64 rssKb();

// The colour on screen at a point in global coordinates.
QColor screenColour(const QPoint &at);

// Whether two colours are the same but for rounding on the way to the screen.
bool sameColour(const QColor &a, const QColor &b);

// Runs the event loop, as the program's own does, until `done` holds (looked at every
// `everyMs`) or `ms` have passed; true if it held. QTest::qWaitFor sleeps between rounds of
// events instead, and the web engine's work on this thread (its browser side) waits meanwhile:
// that made the engine's start seem up to a second slower than it is.
bool waitFor(const std::function<bool()> &done, int ms, int everyMs = 5);

// Lets the program run for `ms`, as waitFor does.
void wait(int ms);

// A colour expected on screen at a point in global coordinates.
struct ScreenPoint {
    QPoint at;
    QColor colour;
};

// When the screen first showed all `points` in their colours at once, on nowNs()'s clock; 0 if
// not within `ms`. The screen is read every 5 ms by a thread of its own, while this thread runs
// its event loop: a read made by this thread would wait behind whatever holds it (the program
// composing its window, for one) and see the screen late.
qint64 waitForColours(const QList<ScreenPoint> &points, int ms);

// The same for one point.
qint64 waitForColour(const QPoint &at, const QColor &colour, int ms);

} // namespace Measure
