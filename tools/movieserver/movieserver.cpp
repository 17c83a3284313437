#include "movieserver.h"
#include "movieconnection.h"

#include <QFileInfo>
#include <QTcpSocket>

MovieServer::MovieServer(const QString &root, QObject *parent)
    : QObject(parent)
    , m_root(QFileInfo(root).canonicalFilePath())
{
    connect(&m_server, &QTcpServer::newConnection, this, &MovieServer::accept);
}

bool MovieServer::listen(quint16 port, const QHostAddress &address)
{
    // A test server must never be reachable from another machine.
    return address.isLoopback() && m_server.listen(address, port);
}

quint16 MovieServer::port() const
{
    return m_server.serverPort();
}

QString MovieServer::baseUrl() const
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(m_server.serverAddress().toString()); // QUrl puts an IPv6 address in brackets
    url.setPort(port());
    return url.toString();
}

void MovieServer::setFault(Fault fault)
{
    m_fault = fault;
}

void MovieServer::setRate(qint64 bytesPerSecond)
{
    m_rate = bytesPerSecond;
}

void MovieServer::setRedirect(const QString &path, const QUrl &url)
{
    if (url.isEmpty())
        m_redirects.remove(path);
    else
        m_redirects.insert(path, url);
}

QStringList MovieServer::requests() const
{
    return m_requests;
}

void MovieServer::clearLog()
{
    m_requests.clear();
}

void MovieServer::accept()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        auto *connection = new MovieConnection(socket);
        connect(connection, &MovieConnection::requestReceived, this,
                [this, connection](const QByteArray &method, const QByteArray &target) {
                    answer(connection, method, target);
                });
    }
}

void MovieServer::answer(MovieConnection *connection, const QByteArray &method,
                         const QByteArray &target)
{
    const QString path = QString::fromLatin1(target);
    m_requests.append(path);
    emit requested(path);

    if (method != "GET" && method != "HEAD")
        return connection->sendStatus(501);
    const QUrl redirect = m_redirects.value(QString::fromLatin1(target.split('?').constFirst()));
    if (!redirect.isEmpty())
        return connection->sendRedirect(redirect.toEncoded());
    if (m_fault == Fault::RedirectLoop)
        return connection->sendRedirect(baseUrl().toLatin1() + target);
    const QString file = resolve(target);
    if (file.isEmpty() || m_fault == Fault::NotFound)
        return connection->sendStatus(404);
    if (m_fault == Fault::ServerError)
        return connection->sendStatus(500);
    connection->sendFile(file, m_fault, m_rate);
}

// The file a request target names, or nothing if it is missing or not inside the root.
QString MovieServer::resolve(const QByteArray &target) const
{
    if (m_root.isEmpty() || !target.startsWith('/'))
        return {};
    const QByteArray path = target.split('?').constFirst();
    const QStringList segments =
        QString::fromUtf8(QByteArray::fromPercentEncoding(path)).split('/', Qt::SkipEmptyParts);
    if (segments.contains(QStringLiteral("..")))
        return {};
    const QFileInfo info(m_root + '/' + segments.join('/'));
    const QString real = info.canonicalFilePath();
    if (!info.isFile() || !real.startsWith(m_root + '/'))
        return {};
    return real;
}
