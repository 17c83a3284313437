#pragma once

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

class MovieConnection;

// Serves the files under a root folder over HTTP/1.1 on a loopback address, one request per
// connection, GET and HEAD only. Two servers on two loopback addresses (127.0.0.1, 127.0.0.2)
// are two sites to a browser. The target is percent-decoded and its empty segments dropped, so
// "/20101125//999/052.swf" is the file <root>/20101125/999/052.swf. Targets with ".." segments
// and files whose real location lies outside the root (through symbolic links) are 404.
class MovieServer : public QObject
{
    Q_OBJECT
public:
    // How the replies to all following requests go wrong. A missing file is 404 in any case,
    // except with RedirectLoop.
    enum class Fault {
        None,
        NotFound,      // 404 for every file
        ServerError,   // 500 for every file
        ResetMidBody,  // full Content-Length, half the body, then a TCP reset
        TruncatedBody, // full Content-Length, half the body, then a normal close
        Stall,         // full Content-Length, half the body, then silence on an open connection
        Slow,          // the whole body, 16 KiB every 50 ms
        RedirectLoop,  // 302 to the very target asked for, so a client that follows loops
    };
    Q_ENUM(Fault)

    explicit MovieServer(const QString &root, QObject *parent = nullptr);

    // Listens on a loopback address only, false for any other; port 0 picks a free one.
    bool listen(quint16 port = 0, const QHostAddress &address = QHostAddress::LocalHost);
    quint16 port() const;
    QString baseUrl() const; // "http://<address>:<port>", such as "http://127.0.0.1:8000"

    void setFault(Fault fault);
    // Sends the bodies of all following replies at no more than bytesPerSecond, in pieces every
    // few tens of milliseconds; 0, the default, sends them as fast as the client takes them.
    // The half bodies of the faults go at this rate too; Slow keeps its own pace.
    void setRate(qint64 bytesPerSecond);
    // Answers requests for path (the target without its query, exactly as it arrives) with a
    // 302 to url, whatever the fault; an empty url ends that.
    void setRedirect(const QString &path, const QUrl &url);

    // Request targets exactly as they arrived, query included, oldest first.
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
    qint64 m_rate = 0;                // bytes per second; 0 for no limit
    QHash<QString, QUrl> m_redirects; // by path
    QStringList m_requests;
};
