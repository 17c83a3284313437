#pragma once

#include "movieserver.h"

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
    // Replies 200 with the file's contents, spoiled as the fault says; 404 if it cannot be read.
    void sendFile(const QString &path, MovieServer::Fault fault);

signals:
    void requestReceived(const QByteArray &method, const QByteArray &target);

private:
    void readRequest();
    // fields: header lines beyond the length and the close, each ending in CR LF.
    void writeHead(int code, const QByteArray &fields, qint64 length);
    void writeChunk(qint64 size);
    void drained();
    void finish();

    QTcpSocket *m_socket;
    QByteArray m_request;
    bool m_answered = false;
    bool m_head = false;
    QFile m_file;
    qint64 m_remaining = 0; // body bytes still to send
    MovieServer::Fault m_fault = MovieServer::Fault::None;
    QTimer m_slowTimer;
};
