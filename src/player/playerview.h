#pragma once

#include <QQuickView>

class HeldPicture;
class QQuickWebEngineProfile;

// The player's web view in a window of its own, which the player lays in its place: its page is
// drawn straight into that window, not first into a texture of the catalogue's window and then
// composed with it.
class PlayerView : public QQuickView
{
    Q_OBJECT
public:
    PlayerView(QQuickWebEngineProfile *profile, const QUrl &address);

    // The web view's item: run(), its signals and properties (playerview.qml).
    QQuickItem *webView() const { return rootObject(); }
    // Over the web view, shown only while it holds a picture.
    HeldPicture *heldPicture() const { return m_held; }

protected:
    bool event(QEvent *event) override;

signals:
    // A click or key press reached the page.
    void userAction();

private:
    HeldPicture *m_held = nullptr;
};
