#pragma once

#include <QRect>

#include <atomic>
#include <thread>

// Counts the frames the screen shows, as a user sees them: reads one row of it every
// millisecond, on a thread and an X connection of its own, and counts the reads that differ
// from the one before. A frame shown for less than a read's time is missed, as an eye would.
class FrameCounter
{
public:
    // Starts counting along `row` (global coordinates, one pixel high).
    explicit FrameCounter(const QRect &row);
    ~FrameCounter();

    struct Count {
        double perSecond = 0;
        double cpuSeconds = 0; // this counter's own reading
    };
    // Stops counting.
    Count stop();

private:
    void count(QRect row);

    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    qint64 m_startNs = 0;
    int m_changes = 0;
    double m_cpuSeconds = 0;
};
