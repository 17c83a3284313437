#include "movieconnection.h"

#include <QTcpSocket>

#include <utility>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <sys/socket.h>
#endif

namespace
{

constexpr qint64 ChunkSize = 64 * 1024;
constexpr qint64 SlowChunkSize = 16 * 1024;
constexpr int SlowIntervalMs = 50;
constexpr int RateIntervalMs = 20;
// A client that fell behind the rate may catch up on this much time's share at once, no more.
constexpr qint64 MaxCatchUpMs = 100;
constexpr qsizetype MaxRequestSize = 16 * 1024;

QByteArray reason(int code)
{
    switch (code) {
    case 200:
        return "OK";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    }
    return {};
}

// By the file name's extension; text for what movies load (variables, XML, policy files).
QByteArray contentType(const QString &path)
{
    // clang-format off
    static const std::pair<QLatin1String, QByteArray> types[] = {
        // extension                type
        {QLatin1String(".swf"),     "application/x-shockwave-flash"},
        {QLatin1String(".txt"),     "text/plain"},
        {QLatin1String(".xml"),     "text/xml"},
    };
    // clang-format on
    for (const auto &[extension, type] : types) {
        if (path.endsWith(extension, Qt::CaseInsensitive))
            return type;
    }
    return "application/octet-stream";
}

} // namespace

MovieConnection::MovieConnection(QTcpSocket *socket)
    : QObject(socket)
    , m_socket(socket)
{
    connect(socket, &QTcpSocket::readyRead, this, &MovieConnection::readRequest);
    connect(socket, &QTcpSocket::bytesWritten, this, &MovieConnection::drained);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(&m_paceTimer, &QTimer::timeout, this, &MovieConnection::pace);
}

void MovieConnection::sendStatus(int code)
{
    writeHead(code, {}, 0);
}

void MovieConnection::sendRedirect(const QByteArray &location)
{
    writeHead(302, "Location: " + location + "\r\n", 0);
}

void MovieConnection::sendFile(const QString &path, MovieServer::Fault fault, qint64 bytesPerSecond)
{
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly))
        return sendStatus(404);
    using Fault = MovieServer::Fault;
    const qint64 size = m_file.size();
    m_fault = m_head ? Fault::None : fault; // a HEAD reply has no body to spoil
    m_remaining = m_head ? 0 : size;
    if (m_fault == Fault::ResetMidBody || m_fault == Fault::TruncatedBody ||
        m_fault == Fault::Stall)
        m_remaining = size / 2;
    writeHead(200, "Content-Type: " + contentType(path) + "\r\n", size);
    if (m_fault == Fault::Slow) {
        m_paceTimer.start(SlowIntervalMs);
    } else if (bytesPerSecond > 0 && m_remaining > 0) {
        m_rate = bytesPerSecond;
        m_paceClock.start();
        m_paceTimer.start(RateIntervalMs);
    }
}

void MovieConnection::readRequest()
{
    // Everything after the first request is read and dropped, so closing does not reset.
    const QByteArray data = m_socket->readAll();
    if (m_answered)
        return;
    m_request += data;
    if (!m_request.contains("\r\n\r\n")) {
        if (m_request.size() > MaxRequestSize)
            sendStatus(400);
        return;
    }
    const QList<QByteArray> line = m_request.left(m_request.indexOf("\r\n")).split(' ');
    if (line.size() != 3 || !line[2].startsWith("HTTP/"))
        return sendStatus(400);
    m_head = line[0] == "HEAD";
    emit requestReceived(line[0], line[1]);
}

void MovieConnection::writeHead(int code, const QByteArray &fields, qint64 length)
{
    m_answered = true;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(code) + ' ' + reason(code) + "\r\n";
    head += fields;
    head += "Content-Length: " + QByteArray::number(length) + "\r\nConnection: close\r\n\r\n";
    m_socket->write(head);
}

void MovieConnection::writeChunk(qint64 size)
{
    if (m_remaining == 0)
        return;
    const QByteArray data = m_file.read(qMin(size, m_remaining));
    if (data.isEmpty()) { // the file shrank or cannot be read any more
        m_socket->abort();
        return;
    }
    m_socket->write(data);
    m_remaining -= data.size();
}

// Keeps about two chunks queued in the socket, unless the body is paced, and ends the reply once
// all of it has gone out.
void MovieConnection::drained()
{
    if (!m_paceTimer.isActive() && m_socket->bytesToWrite() < ChunkSize)
        writeChunk(ChunkSize);
    if (m_remaining == 0 && m_socket->bytesToWrite() == 0)
        finish();
}

void MovieConnection::pace()
{
    if (m_fault == MovieServer::Fault::Slow) {
        if (m_socket->bytesToWrite() == 0)
            writeChunk(SlowChunkSize);
        return;
    }
    // Counted from the body's start, not per tick, so that late ticks lose nothing. Nothing is
    // added while the socket still holds a chunk (the client lags); time beyond MaxCatchUpMs
    // then lapses, so the queue stays short.
    const qint64 allowed = m_rate * m_paceClock.elapsed() / 1000;
    m_paced = qMax(m_paced, allowed - m_rate * MaxCatchUpMs / 1000);
    if (m_socket->bytesToWrite() >= ChunkSize || allowed <= m_paced)
        return;
    const qint64 piece = qMin(allowed - m_paced, m_remaining);
    m_paced += piece;
    writeChunk(piece);
}

void MovieConnection::finish()
{
    m_paceTimer.stop();
    switch (m_fault) {
    case MovieServer::Fault::Stall:
        return; // the connection stays open until the client or the server goes away
    case MovieServer::Fault::ResetMidBody: {
        // Closing with a zero linger time sends a reset instead of the usual FIN.
        const linger noLinger{1, 0};
        setsockopt(m_socket->socketDescriptor(), SOL_SOCKET, SO_LINGER,
                   reinterpret_cast<const char *>(&noLinger), sizeof noLinger);
        m_socket->abort();
        return;
    }
    default:
        m_socket->disconnectFromHost();
    }
}
