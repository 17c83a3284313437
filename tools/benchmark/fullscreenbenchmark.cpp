#include "fullscreenbenchmark.h"

#include "app/application.h"
#include "benchmarkfiles.h"
#include "cataloguesession.h"
#include "measure.h"
#include "moviecolour.h"
#include "player/enginesetup.h"
#include "player/player.h"
#include "window/form21.h"
#include "window/metropolisstyle.h"
#include "window/stylecatalogue.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWebEngineView>
#include <QWindow>

#include <cstdio>

namespace
{

constexpr int Runs = 7;
constexpr int Row = 0;
constexpr int TimeoutMs = 10000;
constexpr int FrameProbe = 40; // px left of the player

double msSince(qint64 startNs, qint64 endNs)
{
    return endNs ? (endNs - startNs) / 1e6 : -1;
}

// A key pressed and released as the window system delivers it: through the event loop. QTest's
// key clicks on a window process all pending events before they return, which here includes
// drawing the movie at its new size, and the figures would start only after that.
void pressKey(QWindow *window, Qt::Key key)
{
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
}

// When the window system first reported a window at `wanted`: the window's own move and resize
// events say so as they come in, where a look from the event loop would wait behind the
// window's composing. (A widget's geometry changes at once, before the window system has it.)
class PlaceClock : public QObject
{
public:
    PlaceClock(QWindow *window, const QRect &wanted)
        : m_window(window)
        , m_wanted(wanted)
    {
        window->installEventFilter(this);
    }
    void start() { m_at = 0; }
    qint64 at() const { return m_at; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && !m_at &&
            m_window->geometry() == m_wanted)
            m_at = Measure::nowNs();
        return false;
    }

private:
    QWindow *m_window;
    QRect m_wanted;
    qint64 m_at = 0;
};

// The program's CPU while the movie plays on, in percent of a core: the web engine composes the
// view in this process and, without a GPU, draws all of it here too.
double cpuWhilePlaying()
{
    Measure::wait(2000); // settled after a change of size
    const qint64 cpuStart = Measure::nowNs(CLOCK_PROCESS_CPUTIME_ID);
    const qint64 start = Measure::nowNs();
    Measure::wait(5000);
    return 100.0 * double(Measure::nowNs(CLOCK_PROCESS_CPUTIME_ID) - cpuStart) /
           double(Measure::nowNs() - start);
}

// The same change of size for a bare frameless window holding only a web view of one colour:
// what this machine's windowing and web engine take by themselves, with no movie to draw.
QList<double> bareViewRuns(const QRect &place, const QRect &screen, QColor colour,
                           const QPoint &corner)
{
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setGeometry(place);
    auto *view = new QWebEngineView(&window);
    view->setGeometry(window.rect());
    view->setHtml(QStringLiteral("<body style='background: %1'>").arg(colour.name()));
    window.show();
    if (!Measure::waitForColour(place.center(), colour, TimeoutMs))
        qFatal("the bare web view did not show");
    Measure::wait(500);

    QList<double> enter;
    for (int run = 0; run < Runs; ++run) {
        const qint64 start = Measure::nowNs();
        window.setGeometry(screen);
        window.setWindowState(Qt::WindowFullScreen);
        view->setGeometry(window.rect());
        enter << msSince(start, Measure::waitForColour(corner, colour, TimeoutMs));
        Measure::wait(500);
        window.setWindowState(Qt::WindowNoState);
        window.setGeometry(place);
        view->setGeometry(window.rect());
        Measure::wait(500);
    }
    return enter;
}

} // namespace

int fullScreenBenchmark(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    EngineSetup::apply();
    Application app(argc, argv);
    StyleCatalogue::trySetStyle(MetropolisStyle::styleName());

    CatalogueSession session(QStringLiteral("http://127.0.0.1:9/"), {Row});
    // A movie of a real cartoon's size, sound and all, in place of the small demo one.
    BenchmarkFiles::writeCartoon(session.cacheFile(Row), Row);
    if (!session.showAndWarmUp())
        qFatal("the engine did not warm up");
    Form21 *form = session.form();
    const Player *player = form->findChild<Player *>();
    if (session.clickTile(Row) < 0)
        qFatal("the movie did not show");

    // The screen's far corner, outside the window: the desktop, or the movie's background in
    // full screen. The player's centre shows the movie in either.
    const QColor movie = MovieColour::of(Row);
    const QPoint corner = form->screen()->geometry().bottomRight();
    const QColor desktop = Measure::screenColour(corner);
    if (Measure::sameColour(desktop, movie))
        qFatal("the desktop has the movie's colour");
    // Beside the player, the window's frame: back on screen only once the program has drawn the
    // window again. Where the window was, the screen shows the desktop as soon as the window
    // system has made it smaller, and inside it what it showed before.
    const QPoint frame = player->mapToGlobal(QPoint(-FrameProbe, player->height() / 2));
    const QColor frameColour = Measure::screenColour(frame);
    if (Measure::sameColour(frameColour, movie))
        qFatal("the window's frame has the movie's colour");

    const QRect screen = form->screen()->geometry();
    const QRect place = form->geometry();
    const QPoint centre = player->mapToGlobal(player->rect().center());
    PlaceClock filling(form->windowHandle(), screen);
    PlaceClock placed(form->windowHandle(), place);
    QList<double> enter;
    QList<double> enterWindow;
    QList<double> enterDrawn;
    qint64 drawnAt = 0;
    QObject::connect(player, &Player::drawnAtNewSize, [&drawnAt] { drawnAt = Measure::nowNs(); });
    QList<double> leave;
    QList<double> leaveWindow;
    for (int run = 0; run < Runs; ++run) {
        // Both the screen and the window are watched from the key on.
        qint64 start = Measure::nowNs();
        filling.start();
        drawnAt = 0;
        pressKey(form->windowHandle(), Qt::Key_F11);
        enter << msSince(start, Measure::waitForColour(corner, movie, TimeoutMs));
        enterWindow << msSince(start, filling.at());
        Measure::wait(500);
        enterDrawn << msSince(start, drawnAt);

        start = Measure::nowNs();
        placed.start();
        pressKey(form->windowHandle(), Qt::Key_Escape);
        leave << msSince(
            start, Measure::waitForColours(
                       {{corner, desktop}, {centre, movie}, {frame, frameColour}}, TimeoutMs));
        leaveWindow << msSince(start, placed.at());
        Measure::wait(500);
    }
    Measure::printMedian("F11 -> the movie over the whole screen", enter, 150);
    Measure::printMedian("  of which the window at the screen's size", enterWindow, 150);
    // Until then the screen shows the movie's picture from before the key, laid out at the
    // screen's size.
    Measure::printMedian("  then the page's own drawing at the screen's size, in the view",
                         enterDrawn, 0);
    Measure::printMedian("Esc -> the window back, the movie in it", leave, 150);
    Measure::printMedian("  of which the window back at its place", leaveWindow, 150);

    const double inWindow = cpuWhilePlaying();
    pressKey(form->windowHandle(), Qt::Key_F11);
    const double fullScreen = cpuWhilePlaying();
    pressKey(form->windowHandle(), Qt::Key_Escape);
    std::printf("the program's CPU while the movie plays: in the window %.0f %% of a core, "
                "full screen %.0f %%\n",
                inWindow, fullScreen);

    Measure::wait(500);
    form->hide();
    Measure::printMedian("a bare web view of one colour over the whole screen, for comparison",
                         bareViewRuns(place, screen, movie, corner), 0);
    return 0;
}
