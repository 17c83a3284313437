/*
 * Builds a window whose root object is the QML web view, with the held picture laid over it, and
 * reports presses on their way to the page.
 */
#include "player/playerview.h"

#include "player/heldpicture.h"

#include <QQuickItem>
#include <QQuickWebEngineProfile>

PlayerView::PlayerView(QQuickWebEngineProfile *profile, const QUrl &address)
{
    setColor(Qt::black);
    setResizeMode(QQuickView::SizeRootObjectToView);
    // The page is made with its profile and address: set later, it would be made twice.
    setInitialProperties({{QStringLiteral("profile"), QVariant::fromValue(profile)},
                          {QStringLiteral("address"), address}});
    setSource(QUrl(QStringLiteral("qrc:/page/playerview.qml")));
    // A failed load ends the program here, as webView() hands out the root object unchecked.
    if (!rootObject())
        qFatal("The player's view could not be made: %s", qPrintable(errors().value(0).toString()));
    m_held = new HeldPicture(contentItem());
}

bool PlayerView::event(QEvent *event)
{
    // Signalled before the base class delivers the event, which goes on unchanged.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)
        emit userAction();
    return QQuickView::event(event);
}
