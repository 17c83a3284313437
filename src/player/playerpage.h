#pragma once

#include <QColor>
#include <QSizeF>
#include <QWebEnginePage>

// The page the movie engine runs in. It never navigates away and opens no window: links a movie
// opens, in this window or a new one, are passed on for the player to decide on. What the page's
// script says comes out as typed signals, each about the movie numbered `movie`.
class PlayerPage : public QWebEnginePage
{
    Q_OBJECT
public:
    static QUrl address() { return QUrl(QStringLiteral("player://app/index.html")); }

    explicit PlayerPage(QWebEngineProfile *profile, QObject *parent = nullptr);

signals:
    void linkRequested(const QUrl &url);
    // The warm-up numbered `movie` has drawn its frame.
    void ready(int movie);
    // The next movie's instance is built.
    void prepared();
    // The movie's own frames run now.
    void started(int movie);
    // The movie's first frame is shown; its stage has this size and background.
    void firstFrame(int movie, const QSizeF &stage, const QColor &background);
    void movieFailed(int movie, const QString &reason);
    // The page has drawn at its new size.
    void resized();

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                  int line, const QString &source) override;
};
