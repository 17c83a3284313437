#include "app/quitonsignal.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace
{

// A signal handler may do next to nothing: it writes a byte into this pipe, and the event loop
// reads it. Its ends are closed on exec, so the engine's helper processes do not hold them.
int signalPipe[2] = {-1, -1};

void writeToPipe(int)
{
    const int savedErrno = errno;
    const char byte = 1;
    // Non-blocking: when the pipe is full, a byte is there to read already.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

QuitOnSignal::QuitOnSignal()
{
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [] {
        char bytes[16];
        while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
        }
        // Not quit(): that closes the window, and closing it opens the exit link in a browser.
        QCoreApplication::exit(0);
    });
    struct sigaction action = {};
    action.sa_handler = writeToPipe;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGINT, SIGTERM})
        sigaction(signal, &action, nullptr);
}

QuitOnSignal::~QuitOnSignal() = default;
