#pragma once

#include "player/enginestate.h"
#include "player/pagecall.h"

#include <QElapsedTimer>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWidget>

class HangWatchdog;
class QColor;
class QNetworkAccessManager;
class QSizeF;
class PlayerPage;
class PlayerScheme;
class SaveStore;
class SizeHandover;
struct MovieSaves;
class QQuickWebEngineProfile;
class StreamDevice;

// The movie player: Flash movies played by Ruffle, the Flash engine's web build, in a web view
// of its own. The page it runs in reaches nothing but what the program serves it.
class Player : public QWidget
{
    Q_OBJECT
public:
    explicit Player(QWidget *parent = nullptr);
    ~Player() override;

    // A movie opens a browser page only this soon after a click or key press in the player, as
    // browsers allow pop-ups.
    static constexpr int UserActionMs = 1000;
    // The engine sleeps once the player has rested this long with no movie.
    static constexpr int SleepAfterMs = 20000;
    // A renderer that ends this soon after the engine was started again is not started again
    // until the next call: a movie or a machine that kills it at once would make a loop.
    static constexpr int RestartPauseMs = 5000;

    // The program's network, which whatever a movie fetches goes through: set before the first
    // movie or warm-up.
    void setNetwork(QNetworkAccessManager *network) { m_network = network; }
    // Where movies keep their saves; without one, nothing a movie saves is kept.
    void setSaveStore(SaveStore *store) { m_saveStore = store; }

    // Plays a local file; a path with no file behind it leaves the player with no movie. The
    // file came from `address` on the movie server: the movie's network requests count as from
    // there, and its saves belong there.
    void playFile(const QString &path, const QUrl &address = QUrl());
    // Plays the movie at an http or https address from bytes that the program fetches itself
    // and passes on with feed() and endFeed(); the player fetches nothing for it. False, with
    // nothing changed, for any other address.
    bool playFed(const QUrl &address);
    void feed(const QByteArray &bytes);
    // Marks the end of the bytes; a movie cut short plays as far as they go.
    void endFeed();
    // Drops the movie, if any.
    void stop();
    // The movie playing: a local file's URL or a web address; empty for none.
    QUrl source() const { return m_source; }

    // Starts the engine with no movie, so that the first movie starts quickly.
    void warmUp();
    // The engine has warmed up, and a movie starts at once.
    bool isReady() const { return m_engine == EngineState::Ready; }

    // The player is about to take a new size, and its window waits for drawnAtNewSize. Only then
    // are the view's renderings read: each read waits for that rendering to end.
    void watchNextSize();
    // As watchNextSize, and until the view shows the page drawn at the new size the player
    // shows the movie's picture as it is now, laid out at that size, and none of the view's
    // frames: the window need not wait for the page. False, with nothing changed, if there is no
    // movie's picture to hold.
    bool holdPicture();

    // Shows the player for a movie.
    void wake();
    // Takes the player from the screen: hides it, or once the engine runs, lays it under its
    // siblings, still shown, since a hidden page costs the next movie its first frames.
    void rest();
    // Shown for a movie, rather than hidden or resting.
    bool isShowing() const { return isVisible() && !m_resting; }

signals:
    void engineReady();
    // The next movie's engine instance is built: a movie now starts at once.
    void prepared();
    // The current movie's first frame is on screen.
    void firstFrame();
    void movieFailed(const QString &reason);
    // The engine's renderer ended, and the movie showing, if any, with it. The engine starts
    // again by itself; the movie is not played again.
    void engineLost();
    // isShowing() changed.
    void showingChanged(bool showing);
    // The page has drawn at the player's new size, and the view shows that drawing.
    void drawnAtNewSize();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The web engine is costly to start, so it starts when first needed, not with the window.
    void startEngine();
    void restartEngine();
    void rendererEnded(QWebEnginePage::RenderProcessTerminationStatus status, int exitCode);
    void lieUnder();
    // Where the view's window lies: over the player, or out of sight while it rests.
    void placeView();
    // The warm-up goes to the page once it has loaded, with a number of its own.
    void queueWarmUp();
    void openLink(const QUrl &url);
    bool isPlaying(int movie) const;
    void pageReady(int movie);
    void pageFirstFrame(int movie, const QSizeF &stage, const QColor &background);
    // The saves of the movie about to play, numbered m_movie, which came from `address`.
    MovieSaves savesOfNewMovie(const QUrl &address);
    void keepSave(int movie, const QString &key, const QByteArray *value);
    void moveTo(EngineState next);
    void run(const PageCall &call);
    void runPending();

    QQuickWebEngineProfile *m_profile = nullptr;
    PlayerScheme *m_scheme = nullptr;
    PlayerPage *m_page = nullptr;
    QWidget *m_container = nullptr; // holds the view's window
    QUrl m_source;
    // Every movie handed to the page, the warm-up's included, has a number of its own.
    int m_movies = 0;      // numbers given so far
    int m_movie = 0;       // the playing movie's; 0 for none
    int m_warmUpMovie = 0; // the last warm-up's
    QPointer<StreamDevice> m_feed;
    QNetworkAccessManager *m_network = nullptr;
    SaveStore *m_saveStore = nullptr;
    // The addresses of the last movies handed to the page, by number: a movie's saves may still
    // come once it has been dropped for the next one.
    QMap<int, QUrl> m_saveAddresses;
    QElapsedTimer m_sinceUserAction;
    EngineState m_engine = EngineState::Off;
    // Made once the page is there: the last call (a movie, or none), then the warm-up.
    PageCall m_pending;
    PageCall m_warmUp;
    PageCall m_lastCall; // made again in a new renderer when the page was stuck in it
    bool m_resting = false;
    QTimer m_sleep;
    HangWatchdog *m_watchdog = nullptr; // these two with the engine
    SizeHandover *m_handover = nullptr;
    QElapsedTimer m_sinceRestart;
};
