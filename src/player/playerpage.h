#pragma once

#include <QWebEnginePage>

// The page the movie engine runs in. It never navigates away: links a movie opens, in this
// window or a new one, are passed on for the player to decide on; so are messages from the
// page's script.
class PlayerPage : public QWebEnginePage
{
    Q_OBJECT
public:
    static QUrl address() { return QUrl(QStringLiteral("player://app/index.html")); }

    explicit PlayerPage(QWebEngineProfile *profile, QObject *parent = nullptr);

signals:
    void linkRequested(const QUrl &url);
    // Messages from the page's script (PageMessage), about the movie numbered `movie`.
    void scriptMessage(const QString &what, int movie, const QString &detail);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                  int line, const QString &source) override;
};
