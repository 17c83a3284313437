/*
 * Keeps the page at its own address, hands other navigation to LinkOpener, and turns marked
 * console lines into scriptMessage signals.
 */
#include "playerpage.h"

#include "linkopener.h"

PlayerPage::PlayerPage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent)
{
}

bool PlayerPage::acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame)
{
    // A subframe's request fails this test whatever its address.
    if (isMainFrame && url == address())
        return true;
    // getURL or navigateToURL into the player's own window: to the browser, and stay here.
    LinkOpener::open(url);
    return false;
}

QWebEnginePage *PlayerPage::createWindow(WebWindowType)
{
    return new LinkOpener(profile(), this);
}

void PlayerPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &message,
                                          int, const QString &)
{
    static const QString prefix = QStringLiteral("@@player:");
    if (!message.startsWith(prefix))
        return;
    const QString text = message.mid(prefix.size());
    // "@@player:size 10 20" gives "size" and "10 20"; without a space the second part is empty.
    emit scriptMessage(text.section(QLatin1Char(' '), 0, 0), text.section(QLatin1Char(' '), 1));
}
