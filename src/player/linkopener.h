#pragma once

#include <QUrl>
#include <QWebEnginePage>

// The window a movie opens a link in: it never opens; the address it would load is passed on
// for the player to decide on.
class LinkOpener : public QWebEnginePage
{
    Q_OBJECT
public:
    explicit LinkOpener(QWebEngineProfile *profile, QObject *parent = nullptr);

signals:
    void linkRequested(const QUrl &url);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
};
