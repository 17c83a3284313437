#pragma once

#include <QColor>
#include <QHash>
#include <QObject>
#include <QSizeF>
#include <QUrl>
#include <QVariant>
#include <QWebEnginePage>

#include <functional>

class QQuickItem;

// The page the movie engine runs in, in the player's web view. It never navigates away and opens
// no window: links a movie opens, in this window or a new one, are passed on for the player to
// decide on. What the page's script says comes out as typed signals, each about the movie
// numbered `movie`.
class PlayerPage : public QObject
{
    Q_OBJECT
public:
    static QUrl address() { return QUrl(QStringLiteral("player://app/index.html")); }

    // `webView` is the view's item (playerview.qml).
    explicit PlayerPage(QQuickItem *webView, QObject *parent = nullptr);

    // Loads the page, again if it is there already.
    void load();
    void runJavaScript(const QString &script);
    // `onAnswer` gets the script's value once the page has run it; never, if its renderer ends.
    void runJavaScript(const QString &script, std::function<void(const QVariant &)> onAnswer);
    qint64 renderProcessPid() const;

signals:
    void loadFinished(bool ok);
    void renderProcessTerminated(QWebEnginePage::RenderProcessTerminationStatus status,
                                 int exitCode);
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
    // The movie kept `value` as its save `key`, or removed that save.
    void saved(int movie, const QString &key, const QByteArray &value);
    void saveRemoved(int movie, const QString &key);

private slots:
    // From the view's item, by name: its signals are declared in QML.
    void consoleLine(const QString &message);
    void answered(int call, const QVariant &result);
    void rendererEnded(int status, int exitCode);

private:
    QQuickItem *m_webView;
    bool m_loadedOnce = false;
    int m_calls = 0;
    QHash<int, std::function<void(const QVariant &)>> m_answers;
};
