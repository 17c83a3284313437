/*
 * Reports by signal the address a new window is asked to load, refuses the load, then deletes
 * itself.
 */
#include "player/linkopener.h"

#include <QTimer>

LinkOpener::LinkOpener(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent)
{
    QTimer::singleShot(5000, this, &QObject::deleteLater); // no address came
}

bool LinkOpener::acceptNavigationRequest(const QUrl &url, NavigationType, bool)
{
    emit linkRequested(url);
    deleteLater();
    return false;
}
