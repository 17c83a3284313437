#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>

class PlayerPage;
class PlayerScheme;
class QWebEngineProfile;
class QWebEngineView;

// The movie player: Flash movies played by Ruffle, the Flash engine's web build, in a web view
// of its own. The page it runs in reaches nothing but what the program serves it.
class Player : public QWidget
{
    Q_OBJECT
public:
    // Sets the web engine up; must run before the application object exists.
    static void initialize();

    explicit Player(QWidget *parent = nullptr);
    ~Player() override;

    // Plays a local file; a path with no file behind it leaves the player with no movie.
    void playFile(const QString &path);
    // Plays the movie at an http or https address. False, with nothing changed, for any other
    // address: the player fetches nothing else.
    bool playAddress(const QUrl &address);
    // Drops the movie, if any.
    void stop();
    // The movie playing: a local file's URL or a web address; empty for none.
    QUrl source() const { return m_source; }

    // Starts the engine with no movie, so that the first movie starts quickly.
    void warmUp();

    void setVisible(bool visible) override;
    // Shown for a movie; while it warms up the player is shown, but under the strip.
    bool isShowing() const { return isVisible() && !m_warming; }

signals:
    void engineReady();
    // The current movie's first frame is on screen.
    void firstFrame();
    void movieFailed(const QString &reason);

private:
    // The web engine is costly to start, so it starts when first needed, not with the window.
    void startEngine();
    void scriptMessage(const QString &what, const QString &detail);
    void run(const QString &script);
    void runPending();

    QWebEngineProfile *m_profile = nullptr;
    PlayerScheme *m_scheme = nullptr;
    PlayerPage *m_page = nullptr;
    QWebEngineView *m_view = nullptr;
    QUrl m_source;
    QString m_pendingScript;
    bool m_pageLoaded = false;
    bool m_warming = false;
};
