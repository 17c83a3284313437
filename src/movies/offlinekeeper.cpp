/*
 * Fetches the movies that have no whole copy in the cache, one run at a time, driven by callbacks.
 * start asks about files without a verdict, and once the answers are in, begin lists what is
 * missing and startMore fills the free slots. Each download that ends, and each verdict that comes
 * late, calls startMore again, until the queue is spent and no slot is in use; then finished is
 * emitted.
 */
#include "movies/offlinekeeper.h"

#include "movies/cachefolder.h"
#include "movies/filedownload.h"
#include "movies/moviedownloads.h"
#include "movies/movietable.h"
#include "movies/movieverdicts.h"

OfflineKeeper::OfflineKeeper(MovieVerdicts *verdicts, MovieDownloads *downloads,
                             CacheFolder *folder, QObject *parent)
    : QObject(parent)
    , m_verdicts(verdicts)
    , m_movieDownloads(downloads)
    , m_folder(folder)
{
}

OfflineKeeper::~OfflineKeeper()
{
    // Before the network they use goes, so each removes its partial file itself.
    cancel();
}

void OfflineKeeper::start()
{
    if (m_running)
        return;
    m_running = true;
    // Files there but not judged yet are read first (most were, when the window showed), so
    // that the count of missing movies is right from the start.
    for (const MovieEntry &entry : MovieTable::rows()) {
        const QString path = m_movieDownloads->destination(entry);
        // Tests that a verdict exists, not what it says: an absent file is known too and needs no
        // reading.
        if (m_verdicts->known(path))
            continue;
        ++m_asking;
        m_verdicts->ask(path, this, [this, run = m_run](bool) {
            if (run == m_run && --m_asking == 0)
                begin();
        });
    }
    if (m_asking == 0)
        begin();
}

void OfflineKeeper::begin()
{
    QList<const MovieEntry *> missing;
    for (const MovieEntry &entry : MovieTable::rows()) {
        // A file without a verdict counts as missing as well, for instance one changed since it
        // was read; startMore asks about it again at its turn.
        if (m_verdicts->known(m_movieDownloads->destination(entry)) != true)
            missing.append(&entry);
    }
    if (!missing.isEmpty() && !m_folder->make()) {
        m_running = false;
        emit folderMissing();
        return;
    }
    m_queue = missing;
    m_next = 0;
    m_done = 0;
    m_failed = 0;
    m_bytes = 0;
    emit progress(0, int(m_queue.size()), 0);
    startMore();
}

void OfflineKeeper::cancel()
{
    // Answers still to come carry the old number and are ignored, so they cannot lower the
    // m_asking of a later run.
    ++m_run;
    m_asking = 0;
    m_running = false;
    m_queue.clear();
    m_next = 0;
    qDeleteAll(m_downloads);
    m_downloads.clear();
}

void OfflineKeeper::startMore()
{
    // A file being read takes up a slot just as a download does. m_running is tested each time
    // round because a slot connected to progress may call cancel.
    while (m_running && m_downloads.size() + m_asking < Parallel && m_next < m_queue.size()) {
        const MovieEntry *entry = m_queue.at(m_next++);
        const QString dest = m_movieDownloads->destination(*entry);
        // A click may have fetched it meanwhile, or it was there but not yet judged.
        const std::optional<bool> cached = m_verdicts->known(dest);
        if (cached == true) {
            movieEnded();
        } else if (cached == false) {
            download(*entry);
        } else {
            ++m_asking;
            m_verdicts->ask(dest, this, [this, entry, run = m_run](bool whole) {
                if (run != m_run)
                    return; // cancelled meanwhile
                --m_asking;
                if (whole)
                    movieEnded();
                else
                    download(*entry);
                startMore();
            });
        }
    }
    if (m_running && m_downloads.isEmpty() && m_asking == 0 && m_next == m_queue.size()) {
        m_running = false;
        emit finished(m_failed, int(m_queue.size()));
    }
}

void OfflineKeeper::download(const MovieEntry &entry)
{
    FileDownload *download = m_movieDownloads->make(entry, this);
    connect(download, &FileDownload::progress, this,
            [this, counted = qint64(0)](qint64 received, qint64) mutable {
                // `received` is this download's running total, so only the growth is added:
                // reports of 1000 and then 1500 add 1000 and 500.
                m_bytes += received - counted;
                counted = received;
                emit progress(m_done, int(m_queue.size()), m_bytes);
            });
    connect(download, &FileDownload::finished, this,
            [this, download](bool ok) { downloadFinished(download, ok); });
    m_downloads.append(download);
    download->start();
}

void OfflineKeeper::downloadFinished(FileDownload *download, bool ok)
{
    // Only taken off the list, since MovieDownloads::make has already arranged its deletion; left
    // here, the pointer would outlive the object and reach qDeleteAll in cancel. It also frees the
    // slot that startMore fills below.
    m_downloads.removeOne(download);
    if (!ok)
        ++m_failed;
    movieEnded();
    startMore();
}

void OfflineKeeper::movieEnded()
{
    ++m_done;
    emit progress(m_done, int(m_queue.size()), m_bytes);
}
