#pragma once

#include <QList>

#include <ctime>

// What the figures are measured with.
namespace Measure
{

// Now on the given clock, in nanoseconds.
qint64 nowNs(clockid_t clock = CLOCK_MONOTONIC);

double median(QList<double> values);

// Proportional set size, in MB, of a process and all its descendants.
double pssMb(qint64 pid);

// Resident set size of this process, in kB.
qint64 rssKb();

} // namespace Measure
