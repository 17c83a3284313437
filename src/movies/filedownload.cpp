#include "movies/filedownload.h"

#include "movies/moviecache.h"

#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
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
    delete m_partial; // never committed: removes the partial file
}

void FileDownload::start()
{
    // The cache folder is never created here: without it the download has nowhere to go.
    m_partial = new QSaveFile(m_destFile);
    m_partial->setDirectWriteFallback(false); // never write into the destination itself
    if (QFileInfo(m_destFile).isDir() || !m_partial->open(QIODevice::WriteOnly)) {
        QTimer::singleShot(0, this, &FileDownload::fail);
        return;
    }

    get(QUrl(m_sourceFile));
}

void FileDownload::get(const QUrl &address)
{
    QNetworkRequest request(address);
    // Redirects are followed here, one request per hop: Qt 6.4's own following sends a hop
    // twice when the server closes the connection after a redirect (docs/architecture.md).
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(m_stallTimeoutMs);
    m_reply = m_network->get(request);
    m_reply->setReadBufferSize(ReadBufferSize);
    connect(m_reply, &QNetworkReply::readyRead, this, &FileDownload::receive);
    connect(m_reply, &QNetworkReply::finished, this, &FileDownload::complete);
}

QUrl FileDownload::redirectTarget() const
{
    const QVariant target = m_reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
    return target.isValid() ? m_reply->url().resolved(target.toUrl()) : QUrl();
}

void FileDownload::receive()
{
    const QByteArray chunk = m_reply->readAll();
    if (redirectTarget().isValid())
        return; // a redirect's body is not the movie
    if (m_partial->write(chunk) != chunk.size()) {
        m_reply->disconnect(this);
        m_reply->abort();
        fail();
        return;
    }
    m_written += chunk.size();
    if (chunk.isEmpty())
        return;
    emit received(chunk);
    if (m_start.size() < MovieCache::HeaderSize)
        m_start += chunk.left(MovieCache::HeaderSize - m_start.size());
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    emit progress(m_written,
                  length.isValid() ? length.toLongLong() : MovieCache::fileLength(m_start));
}

void FileDownload::complete()
{
    if (m_reply->isOpen())
        receive();
    if (m_done)
        return;
    const QUrl next = redirectTarget();
    if (next.isValid() && m_reply->error() == QNetworkReply::NoError) {
        const bool lessSafe = m_reply->url().scheme() == QLatin1String("https") &&
                              next.scheme() != QLatin1String("https");
        m_reply->deleteLater();
        if (++m_redirects > MaxRedirects || lessSafe ||
            (next.scheme() != QLatin1String("http") && next.scheme() != QLatin1String("https"))) {
            fail();
            return;
        }
        get(next);
        return;
    }
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    const bool whole = m_reply->error() == QNetworkReply::NoError && status >= 200 &&
                       status < 300 && (!length.isValid() || length.toLongLong() == m_written);
    m_reply->deleteLater();
    // Replaces whatever stands there: only a missing or broken movie is ever downloaded.
    if (!whole || !m_partial->commit()) {
        fail();
        return;
    }
    // Temporary files are private to their owner; a cached movie is an ordinary file.
    QFile::setPermissions(m_destFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ReadGroup | QFileDevice::ReadOther);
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
