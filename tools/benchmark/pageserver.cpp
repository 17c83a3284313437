#include "pageserver.h"

#include "measure.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTcpSocket>

namespace
{

const QByteArray Empty = "HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n";

} // namespace

PageServer::PageServer(const QString &root)
    : m_root(root)
{
    m_server.listen(QHostAddress::LocalHost);
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket,
                             [this, socket] { answer(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QString PageServer::base() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

void PageServer::answerFirstFrame()
{
    if (!m_firstFrame)
        return;
    m_firstFrame->write(Empty);
    m_firstFrame->disconnectFromHost();
    m_firstFrame = nullptr;
}

// One GET per connection; a request from a local browser comes in one piece.
void PageServer::answer(QTcpSocket *socket)
{
    const QString target = QString::fromLatin1(socket->readAll().split(' ').value(1));
    const QString path = target.section(QLatin1Char('?'), 0, 0);
    if (path == QLatin1String("/first-frame")) {
        m_firstFrameNs = Measure::nowNs();
        answerFirstFrame(); // an earlier page's, if any: that page is gone
        m_firstFrame = socket;
        return;
    }
    static const QHash<QString, QByteArray> types{
        {QStringLiteral("html"), "text/html"},
        {QStringLiteral("js"), "text/javascript"},
        {QStringLiteral("wasm"), "application/wasm"},
        {QStringLiteral("swf"), "application/x-shockwave-flash"},
    };
    QFile file(m_root + path);
    if (path.contains(QLatin1String("..")) || !file.open(QIODevice::ReadOnly)) {
        socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    } else {
        const QByteArray body = file.readAll();
        // Cached for an hour, as a site serving the engine would let it be: the browser keeps
        // the engine, and its compiled code, between pages.
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: " +
                      types.value(QFileInfo(path).suffix(), "application/octet-stream") +
                      "\r\nContent-Length: " + QByteArray::number(body.size()) +
                      "\r\nCache-Control: public, max-age=3600\r\nConnection: close\r\n\r\n" +
                      body);
    }
    socket->disconnectFromHost();
}
