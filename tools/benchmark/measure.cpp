/*
 * Reads clocks, process costs under /proc and pixels on the screen, and offers waits that keep the
 * Qt event loop running. The process figures come in two kinds: pssFrom() walks the tree by
 * recursion and looks at /proc anew for each process, while cpuSeconds() takes one snapshot and
 * walks that. The waits all end in waitFor(): wait() gives it a condition that never holds, and
 * waitForColours() has it watch an atomic that a reader thread sets. That thread borrows the
 * caller's locals, so it is joined before they go.
 */
#include "measure.h"

#include <QColor>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QMultiMap>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>

#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <unistd.h>

namespace Measure
{

qint64 nowNs(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    // Widened before the multiplication, which would overflow a 32-bit time_t: 3 s and 5 ns give
    // 3000000005.
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    // Sorted 1, 5, 9 give 5; 1, 5, 9, 11 give (5 + 9) / 2 = 7. The list must hold at least one
    // value.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void printMedian(const char *what, const QList<double> &ms, double goalMs)
{
    QStringList each;
    for (double value : ms)
        each << QString::number(value, 'f', 0);
    const QString goal = goalMs > 0 ? QStringLiteral(" (goal <= %1 ms)").arg(goalMs) : QString();
    std::printf("%s: median %.0f ms%s; each: %s\n", what, median(ms), qPrintable(goal),
                qPrintable(each.join(QLatin1Char(' '))));
}

namespace
{

// Every process's /proc/<pid>/stat fields after its command's name (state, parent, ...), by
// process id.
QMap<qint64, QStringList> processStats()
{
    QMap<qint64, QStringList> stats;
    for (QDirIterator it(QStringLiteral("/proc"), QDir::Dirs); it.hasNext();) {
        const QString dir = it.next();
        QFile stat(dir + QStringLiteral("/stat"));
        // A process may end between the listing and this open; it is then left out.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromLatin1(stat.readAll());
        // The name stands in parentheses and may itself hold spaces or a ')', so the split begins
        // two characters after the last one: "42 (a b) S 7" gives "S" at index 0 and the parent,
        // "7", at index 1.
        stats.insert(QFileInfo(dir).fileName().toLongLong(),
                     text.mid(text.lastIndexOf(QLatin1Char(')')) + 2).split(' '));
    }
    return stats;
}

QMap<qint64, ProcessPss> pssFrom(qint64 pid, qint64 excluding, const QString &parentName)
{
    QMap<qint64, ProcessPss> found;
    // An empty map here drops the excluded process and, since the recursion stops, everything
    // below it.
    if (pid == excluding)
        return found;
    ProcessPss own;
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (rollup.open(QIODevice::ReadOnly)) {
        const auto match = QRegularExpression(QStringLiteral("^Pss:\\s+(\\d+)"),
                                              QRegularExpression::MultilineOption)
                               .match(QString::fromLatin1(rollup.readAll()));
        // The kernel gives kB, so 2048 becomes 2 MB; with no match the captured text is empty and
        // converts to 0.
        own.mb = match.captured(1).toDouble() / 1024;
    }
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (comm.open(QIODevice::ReadOnly))
        own.name = QString::fromLocal8Bit(comm.readAll()).trimmed();
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (cmdline.open(QIODevice::ReadOnly)) {
        // Chromium's helpers say what they are in --type=...; a renderer is forked from the
        // zygote and keeps its command line.
        for (const QByteArray &argument : cmdline.readAll().split('\0'))
            if (argument.startsWith("--type="))
                own.name += QLatin1Char(' ') + QString::fromLatin1(argument.mid(7));
        // The parent's name decides: a zygote started by the browser process keeps its name, one
        // below another zygote is listed as a renderer.
        if (own.name.endsWith(QLatin1String(" zygote")) &&
            parentName.endsWith(QLatin1String(" zygote")))
            own.name.replace(QLatin1String(" zygote"), QLatin1String(" renderer"));
    }
    found.insert(pid, own);
    const QMap<qint64, QStringList> stats = processStats();
    for (auto it = stats.cbegin(); it != stats.cend(); ++it) {
        if (it.value().size() > 1 && it.value().at(1).toLongLong() == pid)
            found.insert(pssFrom(it.key(), excluding, own.name));
    }
    return found;
}

} // namespace

QMap<qint64, ProcessPss> pssByProcess(qint64 pid, qint64 excluding)
{
    return pssFrom(pid, excluding, QString());
}

double pssMb(qint64 pid, qint64 excluding)
{
    double mb = 0;
    for (const ProcessPss &process : pssByProcess(pid, excluding))
        mb += process.mb;
    return mb;
}

double cpuSeconds(qint64 pid, qint64 excluding)
{
    // Every process's parent and CPU time, read at once, then the tree below `pid`.
    QMultiMap<qint64, qint64> children;
    QMap<qint64, double> ticks;
    const QMap<qint64, QStringList> stats = processStats();
    for (auto it = stats.cbegin(); it != stats.cend(); ++it) {
        const QStringList &fields = it.value();
        if (fields.size() < 13)
            continue;
        children.insert(fields.at(1).toLongLong(), it.key());
        // User and system time are fields 14 and 15 of stat; with the process id and name cut off
        // they are at 11 and 12, hence the check for 13 fields.
        ticks.insert(it.key(), fields.at(11).toDouble() + fields.at(12).toDouble());
    }
    double total = 0;
    QList<qint64> todo{pid};
    while (!todo.isEmpty()) {
        const qint64 process = todo.takeLast();
        // Skipped before its children are queued, so its descendants are not counted either.
        if (process == excluding)
            continue;
        total += ticks.value(process);
        todo += children.values(process);
    }
    // At 100 ticks a second, 250 ticks are 2.5 s.
    return total / double(sysconf(_SC_CLK_TCK));
}

qint64 rssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    return QRegularExpression(QStringLiteral("VmRSS:\\s+(\\d+)"))
        .match(QString::fromLatin1(status.readAll()))
        .captured(1)
        .toLongLong();
}

QColor screenColour(const QPoint &at)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, at.x(), at.y(), 1, 1)
        .toImage()
        .pixelColor(0, 0);
}

bool sameColour(const QColor &a, const QColor &b)
{
    // The three differences are added up and alpha is ignored: off by 3, 3 and 2 is 8 and the
    // same, off by 3, 3 and 3 is 9 and different.
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) < 9;
}

bool waitFor(const std::function<bool()> &done, int ms, int everyMs)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer look;
    look.setTimerType(Qt::PreciseTimer);
    look.setInterval(everyMs);
    bool held = false;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        look.stop(); // `done` may wait in turn, and must not be asked again meanwhile
        held = done();
        if (held)
            loop.quit();
        else
            look.start();
    });
    // Ends the loop with `held` as the last look left it; the condition is not asked once more at
    // the deadline.
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    look.start();
    loop.exec();
    return held;
}

void wait(int ms)
{
    waitFor([] { return false; }, ms, ms);
}

qint64 waitForColours(const QList<ScreenPoint> &points, int ms)
{
    // Read on a connection and a thread of their own, so that when the screen showed the colours
    // is known even while this thread is held (the window composing its next frame, for one).
    std::atomic<qint64> shown{0};
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        QList<xcb_get_image_cookie_t> asked(points.size());
        while (!stop && !xcb_connection_has_error(connection)) {
            // Taken before the requests go out, so the time spent waiting for replies is not added
            // to the result.
            const qint64 now = nowNs();
            // All requests are sent before the first reply is awaited, which reads the points
            // close together instead of a round trip apart.
            for (qsizetype i = 0; i < points.size(); ++i)
                asked[i] =
                    xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root,
                                  qint16(points[i].at.x()), qint16(points[i].at.y()), 1, 1, ~0u);
            bool all = true;
            // No early exit on a wrong colour: xcb holds each reply until it is fetched, and the
            // ones left behind would pile up round after round.
            for (qsizetype i = 0; i < points.size(); ++i) {
                xcb_get_image_reply_t *image = xcb_get_image_reply(connection, asked[i], nullptr);
                const bool read = image != nullptr;
                quint32 pixel = 0; // 24 bits of colour in 32, as X keeps a 24-bit screen
                if (read)
                    std::memcpy(&pixel, xcb_get_image_data(image), sizeof pixel);
                std::free(image);
                all = all && read && sameColour(QColor::fromRgb(pixel), points[i].colour);
            }
            if (all) {
                shown = now;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        xcb_disconnect(connection);
    });
    waitFor([&] { return shown != 0; }, ms);
    // After a timeout the reader is still looping, and join() would not return without this.
    stop = true;
    reader.join();
    return shown;
}

qint64 waitForColour(const QPoint &at, const QColor &colour, int ms)
{
    return waitForColours({{at, colour}}, ms);
}

} // namespace Measure
