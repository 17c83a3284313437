/*
 * Numbers the calls in order and runs a single-shot timer while timed ones are unanswered,
 * emitting stuck when it runs out.
 */
#include "player/callwatch.h"

#include <algorithm>

CallWatch::CallWatch(int limitMs, QObject *parent)
    : QObject(parent)
{
    m_wait.setSingleShot(true);
    m_wait.setInterval(limitMs);
    connect(&m_wait, &QTimer::timeout, this, &CallWatch::stuck);
}

int CallWatch::sent(bool timed)
{
    ++m_calls;
    if (timed) {
        m_lastTimed = m_calls;
        if (!m_wait.isActive())
            m_wait.start();
    }
    return m_calls;
}

void CallWatch::answered(int call)
{
    m_lastAnswered = std::max(m_lastAnswered, call);
    // With calls 3 and 5 timed, an answer to 3 restarts the wait and one to 5 ends it.
    if (call >= m_lastTimed)
        m_wait.stop();
    else if (m_wait.isActive())
        m_wait.start(); // the page was alive just now: the timed call behind it gets time anew
}

void CallWatch::forget()
{
    m_wait.stop();
    m_lastTimed = m_lastAnswered = m_calls;
}
