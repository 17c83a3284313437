#pragma once

#include "movieserver.h"

#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QTimer>

class QTcpSocket;

// One client connection: reads a single request, then writes the reply and closes. A file body
// is fed in chunks as the socket drains, so big files never sit in memory whole.
class MovieConnection : public QObject
{
    Q_OBJECT
public:
    // Becomes the socket's child; the socket deletes itself once disconnected.
    explicit MovieConnection(QTcpSocket *socket);

    // Replies with an empty body.
    void sendStatus(int code);
    // Replies 302 to location, an absolute URL.
    void sendRedirect(const QByteArray &location);
    // Replies 200 with the file's contents, spoiled as the fault says and sent at no more than
    // bytesPerSecond (0: no limit; Slow keeps its own pace); 404 if it cannot be read.
    void sendFile(const QString &path, MovieServer::Fault fault, qint64 bytesPerSecond);

signals:
    void requestReceived(const QByteArray &method, const QByteArray &target);

private:
    void readRequest();
    // fields: header lines beyond the length and the close, each ending in CR LF.
    void writeHead(int code, const QByteArray &fields, qint64 length);
    void writeChunk(qint64 size);
    void drained();
    void pace();
    void finish();

    QTcpSocket *m_socket;
    QByteArray m_request;
    bool m_answered = false;
    bool m_head = false;
    QFile m_file;
    qint64 m_remaining = 0; // body bytes still to send
    MovieServer::Fault m_fault = MovieServer::Fault::None;
    // Feeds the body on its ticks rather than as the socket drains: for Slow, and for a rate.
    QTimer m_paceTimer;
    qint64 m_rate = 0;         // bytes per second; 0 when no rate paces the body
    QElapsedTimer m_paceClock; // since the body began
    qint64 m_paced = 0;        // body bytes the rate has let out or let lapse
};
