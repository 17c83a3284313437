#include "movies/filedownload.h"

#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryFile>
#include <QTimer>

namespace
{

// Enough to hold a burst from the network without letting the whole movie pile up in memory.
constexpr qint64 ReadBufferSize = 512 * 1024;

} // namespace

FileDownload::FileDownload(QNetworkAccessManager *network, const QString &sourceFile,
                           const QString &destFile, QObject *parent)
    : QObject(parent)
    , m_network(network)
    , m_sourceFile(sourceFile)
    , m_destFile(destFile)
{
}

FileDownload::~FileDownload()
{
    m_done = true;
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    delete m_partial; // removes the partial file
}

void FileDownload::start()
{
    // The cache folder is never created here: without it the download has nowhere to go.
    const QFileInfo dest(m_destFile);
    m_partial = new QTemporaryFile(dest.absolutePath() + QLatin1Char('/') + dest.fileName() +
                                   QStringLiteral(".XXXXXX.part"));
    if (!m_partial->open()) {
        QTimer::singleShot(0, this, &FileDownload::fail);
        return;
    }

    QNetworkRequest request{QUrl(m_sourceFile)};
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(MaxRedirects);
    request.setTransferTimeout(m_stallTimeoutMs);
    m_reply = m_network->get(request);
    m_reply->setReadBufferSize(ReadBufferSize);
    connect(m_reply, &QNetworkReply::readyRead, this, &FileDownload::receive);
    connect(m_reply, &QNetworkReply::finished, this, &FileDownload::complete);
}

void FileDownload::receive()
{
    const QByteArray chunk = m_reply->readAll();
    if (m_partial->write(chunk) != chunk.size()) {
        m_reply->disconnect(this);
        m_reply->abort();
        fail();
        return;
    }
    m_written += chunk.size();
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    emit progress(m_written, length.isValid() ? length.toLongLong() : -1);
}

void FileDownload::complete()
{
    if (m_reply->isOpen())
        receive();
    if (m_done)
        return;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    const bool whole = m_reply->error() == QNetworkReply::NoError && status >= 200 &&
                       status < 300 && (!length.isValid() || length.toLongLong() == m_written);
    m_reply->deleteLater();
    if (!whole || !m_partial->flush()) {
        fail();
        return;
    }
    m_partial->close();
    // Temporary files are private to their owner; a cached movie is an ordinary file.
    m_partial->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // Another download of the same movie may have finished first; its file is as good.
    if (!m_partial->rename(m_destFile) && !QFileInfo(m_destFile).isFile()) {
        fail();
        return;
    }
    m_partial->setAutoRemove(false);
    m_done = true;
    emit finished(true);
}

void FileDownload::fail()
{
    if (m_done)
        return;
    m_done = true;
    delete m_partial;
    m_partial = nullptr;
    emit finished(false);
}
