#pragma once

#include <QObject>
#include <QTimer>

// Watches the page's answers to the calls made into it. The page runs calls one after another, so
// a call that goes unanswered for too long means the page's thread is held up: by a movie's
// script, for a call made while a movie runs. Calls made with no movie running wait at most
// behind the page's own work (building an instance takes seconds in a new renderer), which is
// not timed.
class CallWatch : public QObject
{
    Q_OBJECT
public:
    explicit CallWatch(int limitMs, QObject *parent = nullptr);

    // A call was made; the number it returns goes to answered().
    int sent(bool timed);
    void answered(int call);
    // The page is gone, and with it every call it had not answered.
    void forget();
    // Some call has not been answered yet.
    bool waiting() const { return m_lastAnswered < m_calls; }
    // A timed call has not been answered yet.
    bool timedWaiting() const { return m_lastAnswered < m_lastTimed; }

signals:
    // A timed call has gone unanswered for the limit.
    void stuck();

private:
    QTimer m_wait;
    int m_calls = 0;
    int m_lastTimed = 0;
    int m_lastAnswered = 0;
};
