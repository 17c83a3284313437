#include "movies/moviedownloads.h"

#include "movies/cachefolder.h"
#include "movies/filedownload.h"
#include "movies/movieverdicts.h"

MovieDownloads::MovieDownloads(QNetworkAccessManager *network, MovieVerdicts *verdicts,
                               const QString &serverBase, CacheFolder *folder, QObject *parent)
    : QObject(parent)
    , m_network(network)
    , m_verdicts(verdicts)
    , m_serverBase(serverBase)
    , m_folder(folder)
    , m_stallTimeoutMs(FileDownload::DefaultStallTimeoutMs)
{
}

QString MovieDownloads::source(const MovieEntry &entry) const
{
    return m_serverBase + entry.RemotePath;
}

QString MovieDownloads::destination(const MovieEntry &entry) const
{
    return m_folder->filePath(entry);
}

FileDownload *MovieDownloads::make(const MovieEntry &entry, QObject *owner) const
{
    // Without a folder to keep it in, the download fails at once.
    m_folder->make();
    auto *download = new FileDownload(m_network, source(entry), destination(entry), owner);
    download->setStallTimeout(m_stallTimeoutMs);
    // Connected first: the verdict stands before the owner hears the download has finished.
    connect(download, &FileDownload::finished, m_verdicts,
            [verdicts = m_verdicts, download](bool ok) {
                if (ok)
                    verdicts->vouch(download->destFile());
                download->deleteLater();
            });
    return download;
}
