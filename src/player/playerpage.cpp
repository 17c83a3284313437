#include "player/playerpage.h"

#include "player/pagemessage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QWebEngineNewWindowRequest>

PlayerPage::PlayerPage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent)
{
    // Left unanswered, the request opens nothing.
    connect(this, &QWebEnginePage::newWindowRequested, this,
            [this](QWebEngineNewWindowRequest &request) {
                emit linkRequested(request.requestedUrl());
            });
}

bool PlayerPage::acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame)
{
    if (isMainFrame && url == address())
        return true;
    // getURL or navigateToURL into the player's own window: the page stays.
    emit linkRequested(url);
    return false;
}

void PlayerPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &message,
                                          int, const QString &)
{
    if (!message.startsWith(PageMessage::Prefix))
        return;
    const QString text = message.mid(PageMessage::Prefix.size());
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
        const QJsonObject stage = QJsonDocument::fromJson(detail.toUtf8()).object();
        emit firstFrame(movie,
                        QSizeF(stage.value(QLatin1String("width")).toDouble(),
                               stage.value(QLatin1String("height")).toDouble()),
                        QColor(stage.value(QLatin1String("background")).toString()));
    } else if (what == PageMessage::Error) {
        emit movieFailed(movie, detail);
    } else if (what == PageMessage::Resized) {
        emit resized();
    }
}
