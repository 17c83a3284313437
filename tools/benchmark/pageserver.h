#pragma once

#include <QEventLoop>
#include <QString>
#include <QTcpServer>
#include <QTimer>

class QTcpSocket;

// Serves a folder to Chromium on 127.0.0.1 with the content types any web server would give
// (the movie server sends anything but movies as a download), and notes the page's /first-frame.
class PageServer
{
public:
    explicit PageServer(const QString &root);
    QString base() const;

    // When the next /first-frame request came, on Measure::nowNs()'s clock; 0 if none within
    // the time.
    qint64 waitForFirstFrame(int ms);

private:
    void answer(QTcpSocket *socket);

    QString m_root;
    QTcpServer m_server;
    QEventLoop m_loop;
    QTimer m_timeout;
    qint64 m_firstFrame = 0;
};
