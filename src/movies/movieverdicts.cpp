#include "movies/movieverdicts.h"

#include "movies/moviecache.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace
{

// A file that changed while it was read is read again after this, not at once: one still being
// written would otherwise be read over and over.
constexpr int RereadAfterMs = 100;

} // namespace

MovieVerdicts::MovieVerdicts(QObject *parent)
    : QObject(parent)
{
    m_background.reader.setMaxThreadCount(1);
    m_background.reader.setThreadPriority(QThread::IdlePriority);
    m_urgent.reader.setMaxThreadCount(1);
}

MovieVerdicts::~MovieVerdicts()
{
    // A read still under way posts its result to this object, which drops it as it goes.
    m_background.reader.waitForDone();
    m_urgent.reader.waitForDone();
}

MovieVerdicts::Version MovieVerdicts::versionOf(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile()) // a folder, or a link to nothing
        return {};
    return {info.size(), info.lastModified().toMSecsSinceEpoch()};
}

std::optional<bool> MovieVerdicts::known(const QString &path) const
{
    const Version now = versionOf(path);
    if (now.size < 0)
        return false;
    const auto verdict = m_verdicts.constFind(path);
    if (verdict != m_verdicts.cend() && verdict->version == now)
        return verdict->whole;
    return std::nullopt;
}

void MovieVerdicts::ask(const QString &path, QObject *context, Answer answer, bool urgent)
{
    if (const std::optional<bool> whole = known(path)) {
        answer(*whole);
        return;
    }
    m_waiting[path].append({context, std::move(answer)});
    if (urgent) {
        m_background.queue.removeOne(path);
        if (!m_urgent.queue.contains(path))
            m_urgent.queue.append(path);
    } else if (!queued(path)) {
        m_background.queue.append(path);
    }
    checkNext();
}

void MovieVerdicts::vouch(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) ||
        !MovieCache::hasSignature(file.read(MovieCache::HeaderSize)))
        return;
    m_verdicts.insert(path, {versionOf(path), true});
    answerWaiting(path);
}

bool MovieVerdicts::queued(const QString &path) const
{
    return m_background.queue.contains(path) || m_urgent.queue.contains(path);
}

void MovieVerdicts::checkNext()
{
    checkNext(m_urgent);
    checkNext(m_background);
}

void MovieVerdicts::checkNext(Lane &lane)
{
    while (!lane.reading && !lane.queue.isEmpty()) {
        const QString path = lane.queue.takeFirst();
        if (answerWaiting(path))
            continue; // vouched for, or read by the other lane, meanwhile
        lane.reading = true;
        lane.reader.start([this, &lane, path] {
            // A file that changes while it is read has no verdict: it is read again.
            const Version before = versionOf(path);
            const bool whole = MovieCache::isCached(path);
            const Version version = versionOf(path) == before ? before : Version{};
            QMetaObject::invokeMethod(
                this, [this, &lane, path, version, whole] { checked(lane, path, version, whole); },
                Qt::QueuedConnection);
        });
    }
}

void MovieVerdicts::checked(Lane &lane, const QString &path, const Version &version, bool whole)
{
    lane.reading = false;
    if (version.size >= 0)
        m_verdicts.insert(path, {version, whole});
    // Changed since it was read: read again, for those who wait on it.
    if (!answerWaiting(path) && m_waiting.contains(path))
        QTimer::singleShot(RereadAfterMs, this, [this, &lane, path] { askAgain(lane, path); });
    checkNext();
}

void MovieVerdicts::askAgain(Lane &lane, const QString &path)
{
    if (!m_waiting.contains(path) || queued(path))
        return;
    lane.queue.prepend(path);
    checkNext();
}

bool MovieVerdicts::answerWaiting(const QString &path)
{
    const std::optional<bool> whole = known(path);
    if (!whole)
        return false;
    const QList<Waiter> waiting = m_waiting.take(path);
    for (const Waiter &waiter : waiting) {
        if (waiter.context)
            waiter.answer(*whole);
    }
    return true;
}
