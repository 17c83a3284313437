/*
 * Judges whether the page is stuck by how long ago it last answered and how much of that time its
 * thread ran. Overdue calls, unanswered probes and repeat looks all lead to endIfStuck, which
 * alone ends the renderer; rendererEnded then clears the state for the next one.
 */
#include "player/hangwatchdog.h"

#include "player/pagecall.h"
#include "player/playerpage.h"

#include <QDebug>
#include <QVariant>

#ifdef Q_OS_UNIX
#include <csignal>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

#include <utility>

namespace
{

void endProcess(qint64 pid)
{
#ifdef Q_OS_WIN
    if (HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, DWORD(pid))) {
        TerminateProcess(process, 1);
        CloseHandle(process);
    }
#else
    ::kill(pid_t(pid), SIGKILL);
#endif
}

} // namespace

HangWatchdog::HangWatchdog(PlayerPage *page, QObject *parent)
    : QObject(parent)
    , m_page(page)
{
    connect(&m_watch, &CallWatch::stuck, this, &HangWatchdog::endIfStuck);
    m_probe.setInterval(ProbeMs);
    connect(&m_probe, &QTimer::timeout, this, &HangWatchdog::probe);
    m_probeLimit.setSingleShot(true);
    m_probeLimit.setTimerType(Qt::PreciseTimer); // a coarse one may fire a little early
    connect(&m_probeLimit, &QTimer::timeout, this, &HangWatchdog::judgeProbe);
    m_stuckAgain.setSingleShot(true);
    connect(&m_stuckAgain, &QTimer::timeout, this, &HangWatchdog::lookAgain);
}

bool HangWatchdog::admit()
{
    if (!m_movieRunning || !m_unanswered.isValid())
        return true;
    // A probe made 400 ms ago leaves 600 ms, after which judgeProbe looks; from 1000 ms on, the
    // page is judged at once.
    const qint64 leftMs = StuckMs - m_unanswered.elapsed();
    if (leftMs > 0) {
        m_probeLimit.start(int(leftMs));
        return true;
    }
    return !endIfStuck(); // known stuck already: the call is made in the new renderer, no wait
}

// The call is timed by what ran before it: the exchange gives the watch the old flag and stores
// whether this call starts a movie. So the start of a first movie is untimed, while the call that
// follows it is timed.
void HangWatchdog::run(const PageCall &call)
{
    // Only a movie's script can keep the page from answering for long.
    const int sent = m_watch.sent(std::exchange(m_movieRunning, call.startsMovie()));
    m_probe.stop(); // until the page starts this movie's frames
    m_page->runJavaScript(call.script(), [this, sent](const QVariant &) {
        m_sinceAnswer.start(m_page->renderProcessPid());
        m_watch.answered(sent);
    });
}

void HangWatchdog::movieStarted()
{
    if (m_movieRunning)
        m_probe.start();
}

void HangWatchdog::probe()
{
    // Behind a call, the probe would time the page's own work for it.
    if (m_unanswered.isValid() || m_watch.waiting())
        return;
    m_unanswered.start();
    m_page->runJavaScript(QStringLiteral("0"), [this](const QVariant &) {
        m_sinceAnswer.start(m_page->renderProcessPid());
        m_unanswered.invalidate();
    });
}

// The limit timer keeps running when the probe is answered, so it may fire with nothing owed or
// with a newer probe pending; hence both checks.
void HangWatchdog::judgeProbe()
{
    if (m_unanswered.isValid() && m_unanswered.elapsed() >= StuckMs)
        endIfStuck();
}

void HangWatchdog::lookAgain()
{
    if (m_watch.timedWaiting())
        endIfStuck();
    else
        judgeProbe();
}

bool HangWatchdog::endIfStuck()
{
    const qint64 pid = m_page->renderProcessPid();
    // On Unix, killing process 0 would signal this program's own process group. Once an end has
    // begun, further looks do nothing until rendererEnded.
    if (pid <= 0 || m_ending)
        return false;
    // Minus one means no answer has been timed yet, which skips the wait below; an answer 300 ms
    // ago brings another look in 700 ms.
    const qint64 silentMs = m_sinceAnswer.isValid() ? m_sinceAnswer.elapsed() : -1;
    if (silentMs >= 0 && silentMs < StuckMs) {
        // It answered while a look was due, and owes a newer call: that one gets the full limit.
        m_stuckAgain.start(int(StuckMs - silentMs));
        return false;
    }
    const int runPercent = qRound(100 * m_sinceAnswer.runShare());
    // With a 20% share after 1000 ms the page gets another 1000 ms, after 4600 ms only 400; from
    // 5000 ms on it is ended whatever its share.
    if (runPercent < StuckRunPercent && silentMs < SilentMs) {
        qInfo().noquote() << "The movie engine has not answered for" << silentMs
                          << "ms, but its thread ran" << runPercent << "% of it: waiting on";
        m_stuckAgain.start(int(qMin<qint64>(StuckMs, SilentMs - silentMs)));
        return false;
    }
    const char *why =
        runPercent < StuckRunPercent ? "held up too long;" : "stuck in a movie's script;";
    qWarning().noquote() << "The movie engine has not answered for" << silentMs
                         << "ms, its thread running" << runPercent << "% of it:" << why
                         << "ending its renderer, process" << pid;
    m_ending = true;
    endProcess(pid);
    return true;
}

bool HangWatchdog::rendererEnded()
{
    m_watch.forget();
    m_probe.stop();
    m_probeLimit.stop();
    m_stuckAgain.stop();
    m_unanswered.invalidate();
    m_movieRunning = false;
    return std::exchange(m_ending, false);
}
