#pragma once

#include <QObject>
#include <QStringList>
#include <QTcpServer>

class MovieConnection;

// Serves the files under a root folder over HTTP/1.1 on 127.0.0.1, one request per connection,
// GET and HEAD only. The target is percent-decoded and its empty segments dropped, so
// "/20101125//999/052.swf" is the file <root>/20101125/999/052.swf. Targets with ".." segments
// and files whose real location lies outside the root (through symbolic links) are 404.
class MovieServer : public QObject
{
    Q_OBJECT
public:
    // How the replies to all following requests go wrong. A missing file is 404 in any case.
    enum class Fault {
        None,
        NotFound,      // 404 for every file
        ServerError,   // 500 for every file
        ResetMidBody,  // full Content-Length, half the body, then a TCP reset
        TruncatedBody, // full Content-Length, half the body, then a normal close
        Stall,         // full Content-Length, half the body, then silence on an open connection
        Slow,          // the whole body, 16 KiB every 50 ms
    };
    Q_ENUM(Fault)

    explicit MovieServer(const QString &root, QObject *parent = nullptr);

    // Listens on 127.0.0.1 only; port 0 picks a free one.
    bool listen(quint16 port = 0);
    quint16 port() const;
    QString baseUrl() const; // "http://127.0.0.1:<port>"

    void setFault(Fault fault);

    // Request targets exactly as they arrived, oldest first.
    QStringList requests() const;
    void clearLog();

signals:
    void requested(const QString &path);

private:
    void accept();
    void answer(MovieConnection *connection, const QByteArray &method, const QByteArray &target);
    QString resolve(const QByteArray &target) const;

    QTcpServer m_server;
    QString m_root; // canonical, empty if the folder does not exist
    Fault m_fault = Fault::None;
    QStringList m_requests;
};
