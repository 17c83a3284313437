#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class QSaveFile;

// One movie download into the cache. The body is streamed into a temporary file beside the
// destination and renamed over it, atomically, only when the whole of a successful response has
// been written, so a failed or interrupted download never leaves a file that would later play as
// if it were the movie. Destroying the object abandons the download and removes what it wrote.
class FileDownload : public QObject
{
    Q_OBJECT
public:
    // A transfer that receives no byte for this long is given up.
    static constexpr int DefaultStallTimeoutMs = 30000;
    static constexpr int MaxRedirects = 5;

    FileDownload(QNetworkAccessManager *network, const QString &sourceFile, const QString &destFile,
                 QObject *parent = nullptr);
    ~FileDownload() override;

    void setStallTimeout(int milliseconds) { m_stallTimeoutMs = milliseconds; }
    void start();

    QString sourceFile() const { return m_sourceFile; }
    QString destFile() const { return m_destFile; }

signals:
    // The body's bytes, in order, as they are written: a player can start on them at once.
    void received(const QByteArray &bytes);
    // Emitted once; true only when the file now stands at its destination.
    void finished(bool ok);
    // Bytes written so far, and the size the server announced or else the movie's header gives
    // (-1 when neither tells).
    void progress(qint64 received, qint64 total);

private:
    void get(const QUrl &address);
    QUrl redirectTarget() const;
    void receive();
    void complete();
    void fail();

    QNetworkAccessManager *m_network;
    QString m_sourceFile;
    QString m_destFile;
    int m_stallTimeoutMs = DefaultStallTimeoutMs;
    QPointer<QNetworkReply> m_reply;
    QSaveFile *m_partial = nullptr;
    qint64 m_written = 0;
    QByteArray m_start; // the body's first bytes, for the movie's header
    int m_redirects = 0;
    bool m_done = false;
};
