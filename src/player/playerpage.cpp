#include "player/playerpage.h"

#include "player/linkopener.h"
#include "player/pagemessage.h"

PlayerPage::PlayerPage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent)
{
}

bool PlayerPage::acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame)
{
    if (isMainFrame && url == address())
        return true;
    // getURL or navigateToURL into the player's own window: the page stays.
    emit linkRequested(url);
    return false;
}

QWebEnginePage *PlayerPage::createWindow(WebWindowType)
{
    auto *opener = new LinkOpener(profile(), this);
    connect(opener, &LinkOpener::linkRequested, this, &PlayerPage::linkRequested);
    return opener;
}

void PlayerPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &message,
                                          int, const QString &)
{
    if (!message.startsWith(PageMessage::Prefix))
        return;
    const QString text = message.mid(PageMessage::Prefix.size());
    emit scriptMessage(text.section(QLatin1Char(' '), 0, 0),
                       text.section(QLatin1Char(' '), 1, 1).toInt(),
                       text.section(QLatin1Char(' '), 2));
}
