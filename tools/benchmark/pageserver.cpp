#include "pageserver.h"

#include "measure.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTcpSocket>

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
    m_timeout.setSingleShot(true);
    QObject::connect(&m_timeout, &QTimer::timeout, &m_loop, &QEventLoop::quit);
}

QString PageServer::base() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

qint64 PageServer::waitForFirstFrame(int ms)
{
    m_firstFrame = 0;
    m_timeout.start(ms);
    m_loop.exec();
    m_timeout.stop();
    return m_firstFrame;
}

// One GET per connection; a request from a local browser comes in one piece.
void PageServer::answer(QTcpSocket *socket)
{
    const QString path = QString::fromLatin1(socket->readAll().split(' ').value(1));
    if (path == QLatin1String("/first-frame")) {
        m_firstFrame = Measure::nowNs();
        m_loop.quit();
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
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: " +
                      types.value(QFileInfo(path).suffix(), "application/octet-stream") +
                      "\r\nContent-Length: " + QByteArray::number(body.size()) +
                      "\r\nConnection: close\r\n\r\n" + body);
    }
    socket->disconnectFromHost();
}
