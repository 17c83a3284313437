#pragma once

#include <memory>

class QSocketNotifier;

// Ends the event loop with exit code 0 when the process is asked to stop (SIGINT: Ctrl+C in a
// terminal; SIGTERM: kill, or a session ending), so the program shuts down as after a quit rather
// than dying where it stands. Linux only.
class QuitOnSignal
{
public:
    // Needs the application object.
    QuitOnSignal();
    ~QuitOnSignal();

private:
    std::unique_ptr<QSocketNotifier> m_notifier;
};
