/*
 * Stands between the web view's item and the player: scripts go in by number, and the item's
 * signals come out typed. A callback waits in a table under its script's number until the answer
 * arrives; a load or the renderer's end empties that table. Console lines with the page's prefix
 * are parsed into signals.
 */
#include "player/playerpage.h"

#include "player/pagemessage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>

PlayerPage::PlayerPage(QQuickItem *webView, QObject *parent)
    : QObject(parent)
    , m_webView(webView)
{
    // Names and argument types are matched at run time: a mismatch only logs a warning, and that
    // signal then never arrives.
    connect(webView, SIGNAL(consoleLine(QString)), this, SLOT(consoleLine(QString)));
    connect(webView, SIGNAL(linkRequested(QUrl)), this, SIGNAL(linkRequested(QUrl)));
    connect(webView, SIGNAL(answered(int, QVariant)), this, SLOT(answered(int, QVariant)));
    connect(webView, SIGNAL(loaded(bool)), this, SIGNAL(loadFinished(bool)));
    connect(webView, SIGNAL(rendererEnded(int, int)), this, SLOT(rendererEnded(int, int)));
}

void PlayerPage::load()
{
    // Its renderer's calls are never answered.
    m_answers.clear();
    // The flag records that a load was asked for, not that it succeeded, so a second call reloads
    // even after a failed first one.
    if (std::exchange(m_loadedOnce, true))
        QMetaObject::invokeMethod(m_webView, "reload");
    else
        m_webView->setProperty("url", address());
}

void PlayerPage::runJavaScript(const QString &script)
{
    runJavaScript(script, nullptr);
}

void PlayerPage::runJavaScript(const QString &script,
                               std::function<void(const QVariant &)> onAnswer)
{
    // Numbers go on across reloads, so a late answer from an earlier page can't reach a newer
    // callback.
    const int call = ++m_calls;
    if (onAnswer)
        m_answers.insert(call, std::move(onAnswer));
    QMetaObject::invokeMethod(m_webView, "run", Q_ARG(QVariant, call), Q_ARG(QVariant, script));
}

void PlayerPage::answered(int call, const QVariant &result)
{
    // Taken out before it runs, so a callback runs at most once. A script run without one finds
    // nothing here.
    if (const auto answer = m_answers.take(call))
        answer(result);
}

qint64 PlayerPage::renderProcessPid() const
{
    return m_webView->property("renderProcessPid").toLongLong();
}

void PlayerPage::rendererEnded(int status, int exitCode)
{
    // Cleared before the signal, since a receiver may load the page and run scripts at once, and
    // their callbacks must stay.
    m_answers.clear();
    emit renderProcessTerminated(QWebEnginePage::RenderProcessTerminationStatus(status), exitCode);
}

void PlayerPage::consoleLine(const QString &message)
{
    if (!message.startsWith(PageMessage::Prefix))
        return;
    const QString text = message.mid(PageMessage::Prefix.size());
    // "@@player:error 3 bad file" gives "error", 3 and "bad file": the detail keeps its spaces. A
    // missing or unreadable number becomes 0, which is no movie's.
    const QString what = text.section(QLatin1Char(' '), 0, 0);
    const int movie = text.section(QLatin1Char(' '), 1, 1).toInt();
    const QString detail = text.section(QLatin1Char(' '), 2);
    if (what == PageMessage::Ready) {
        emit ready(movie);
    } else if (what == PageMessage::Prepared) {
        emit prepared();
    } else if (what == PageMessage::Started) {
        emit started(movie);
    } else if (what == PageMessage::FirstFrame) {
        // Detail that doesn't parse gives a 0 by 0 stage and an invalid colour, and the signal is
        // still sent.
        const QJsonObject stage = QJsonDocument::fromJson(detail.toUtf8()).object();
        emit firstFrame(movie,
                        QSizeF(stage.value(QLatin1String("width")).toDouble(),
                               stage.value(QLatin1String("height")).toDouble()),
                        QColor(stage.value(QLatin1String("background")).toString()));
    } else if (what == PageMessage::Error) {
        emit movieFailed(movie, detail);
    } else if (what == PageMessage::Resized) {
        emit resized();
    } else if (what == PageMessage::Saved) {
        const QJsonObject save = QJsonDocument::fromJson(detail.toUtf8()).object();
        const QString key = save.value(QLatin1String("key")).toString();
        const QJsonValue value = save.value(QLatin1String("value"));
        const auto bytes = QByteArray::fromBase64Encoding(value.toString().toLatin1(),
                                                          QByteArray::AbortOnBase64DecodingErrors);
        // Only an explicit null removes a save; a missing value is refused, as is broken base64.
        // An empty string is kept as an empty save.
        if (key.isEmpty() || !(value.isNull() || (value.isString() && bytes)))
            qWarning().noquote() << "Refused a movie's save that is not one:" << detail.left(80);
        else if (value.isNull())
            emit saveRemoved(movie, key);
        else
            emit saved(movie, key, *bytes);
    }
}
