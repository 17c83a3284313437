#pragma once

#include <QUrl>
#include <QWebEnginePage>

// Where a link that a movie opens in a new window lands: web addresses go to the desktop's
// browser and the window itself never opens.
class LinkOpener : public QWebEnginePage
{
    Q_OBJECT
public:
    explicit LinkOpener(QWebEngineProfile *profile, QObject *parent = nullptr);

    // Only http and https leave the player, in the default browser.
    static void open(const QUrl &url);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
};
