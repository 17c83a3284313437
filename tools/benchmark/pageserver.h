#pragma once

#include <QPointer>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

// Serves a folder to Chromium on 127.0.0.1 with the content types and cache lifetimes any web
// server would give (the movie server sends anything but movies as a download), and notes when
// a page asks for /first-frame; that request is answered only when the benchmark says so.
class PageServer
{
public:
    explicit PageServer(const QString &root);
    QString base() const;

    // When the latest /first-frame request came, on Measure::nowNs()'s clock; 0 if none came
    // since clearFirstFrame().
    qint64 firstFrameNs() const { return m_firstFrameNs; }
    void clearFirstFrame() { m_firstFrameNs = 0; }
    // Answers the /first-frame request waiting, if one is.
    void answerFirstFrame();

private:
    void answer(QTcpSocket *socket);

    QString m_root;
    QTcpServer m_server;
    QPointer<QTcpSocket> m_firstFrame;
    qint64 m_firstFrameNs = 0;
};
