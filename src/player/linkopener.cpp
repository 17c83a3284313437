#include "player/linkopener.h"

#include "player/webaddress.h"

#include <QDesktopServices>
#include <QTimer>

LinkOpener::LinkOpener(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent)
{
    QTimer::singleShot(5000, this, &QObject::deleteLater); // no address came
}

void LinkOpener::open(const QUrl &url)
{
    if (isWebAddress(url))
        QDesktopServices::openUrl(url);
}

bool LinkOpener::acceptNavigationRequest(const QUrl &url, NavigationType, bool)
{
    open(url);
    deleteLater();
    return false;
}
