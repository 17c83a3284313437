#pragma once

#include "player/callwatch.h"
#include "player/threadclock.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

class PageCall;
class PlayerPage;

// Tells a page stuck in a movie's script from one that is only slow, and ends a stuck page's
// renderer. Every call to the page goes through it; only calls made while a movie runs are timed,
// and once a movie's own frames run the page is also asked a trivial question now and then.
class HangWatchdog : public QObject
{
    Q_OBJECT
public:
    // A page running a movie that takes longer than this to answer a call is stuck in that
    // movie's script: its renderer is ended and the call made again in a new one.
    static constexpr int StuckMs = 1000;
    // Unless its thread ran for less than this share of the time (percent): it waits, then, and
    // is given the limit again, up to SilentMs in all. A script that never yields keeps it
    // running; a page held up by this program or by a busy machine does not.
    static constexpr int StuckRunPercent = 50;
    static constexpr int SilentMs = 5000;
    // Once a movie's frames run and while the page owes no answer, it is asked a trivial question
    // this often: a call then made behind an unanswered one is judged from when the page was
    // asked, so a page stuck long enough already is ended at once when the user leaves.
    static constexpr int ProbeMs = 250;

    explicit HangWatchdog(PlayerPage *page, QObject *parent = nullptr);

    // A call is about to go to the page. False if the page, running a movie, was stuck long
    // enough already and its renderer is being ended: the call is then for the new renderer.
    bool admit();
    // Makes the call in the page, timed if a movie runs in it.
    void run(const PageCall &call);
    // The movie the page runs has its own frames running now.
    void movieStarted();
    // The page's renderer ended: what was waited for is forgotten. True if this ended it.
    bool rendererEnded();

private:
    // Ends the renderer if the page, owing an answer, is stuck; else looks again later. True if
    // it ended it.
    bool endIfStuck();
    void lookAgain();
    void probe();
    void judgeProbe();

    PlayerPage *m_page;
    CallWatch m_watch{StuckMs};
    QTimer m_probe;
    QElapsedTimer m_unanswered;  // since the probe the page has not answered yet was made
    ThreadClock m_sinceAnswer;   // since the page last answered a call or a probe
    QTimer m_probeLimit;         // for a call made behind that probe
    QTimer m_stuckAgain;         // the next look at a page that waited rather than ran
    bool m_movieRunning = false; // a movie's call was made and no other since: it may be stuck
    bool m_ending = false;
};
