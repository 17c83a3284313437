/*
 * Keeps the saves in memory, grouped by origin, and mirrors them to one JSON file. The constructor
 * reads that file; put and remove check SaveRules, change the map and start a single timer, at
 * whose end the whole map is written. savesFor answers from memory, so it sees changes that are
 * not in the file yet.
 */
#include "saves/savestore.h"

#include "saves/saverules.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

SaveStore::SaveStore(const QString &file, QObject *parent)
    : QObject(parent)
    , m_file(file)
{
    m_writeSoon.setSingleShot(true);
    m_writeSoon.setInterval(WriteDelayMs);
    connect(&m_writeSoon, &QTimer::timeout, this, &SaveStore::write);
    read();
}

SaveStore::~SaveStore()
{
    // A running timer means that a change has not reached the file; otherwise there is nothing to
    // write.
    if (m_writeSoon.isActive())
        write();
}

MovieSaves SaveStore::savesFor(const QUrl &address) const
{
    MovieSaves saves;
    saves.address = address;
    const QString origin = SaveRules::originOf(address);
    // Saves this movie may not use still count toward the origin's limit: if they take 30 KiB of
    // the 100, the room is 70 KiB. The movie's own entries are not taken off, as the room is for
    // them too.
    qint64 others = 0;
    const QMap<QString, QByteArray> entries = m_origins.value(origin);
    for (auto entry = entries.cbegin(); entry != entries.cend(); ++entry) {
        if (SaveRules::mayUse(address, entry.key()))
            saves.entries.insert(entry.key(), entry.value());
        else
            others += SaveRules::sizeOf(entry.key(), entry.value());
    }
    saves.room = SaveRules::keepsSaves(address) ? SaveRules::OriginLimit - others : 0;
    return saves;
}

bool SaveStore::put(const QUrl &address, const QString &key, const QByteArray &value)
{
    if (!SaveRules::mayUse(address, key)) {
        refused(address, key, "not the movie's own");
        return false;
    }
    const QString origin = SaveRules::originOf(address);
    QMap<QString, QByteArray> &entries = m_origins[origin];
    const auto old = entries.constFind(key);
    // An unchanged value counts as kept but starts no write, so a movie that repeats the same save
    // leaves the file alone.
    if (old != entries.cend() && *old == value)
        return true;
    // The origin's size includes the old value, which is therefore taken off: with 1000 bytes
    // kept, replacing a value of 10 bytes by one of 15 gives 1005. A total of exactly the limit is
    // still accepted.
    const qint64 size = sizeOf(origin) + SaveRules::sizeOf(key, value) -
                        (old == entries.cend() ? 0 : SaveRules::sizeOf(key, *old));
    if (size > SaveRules::OriginLimit) {
        refused(address, key, "over its site's limit");
        return false;
    }
    entries.insert(key, value);
    writeSoon();
    return true;
}

void SaveStore::remove(const QUrl &address, const QString &key)
{
    if (!SaveRules::mayUse(address, key)) {
        refused(address, key, "not the movie's own");
        return;
    }
    const QString origin = SaveRules::originOf(address);
    const auto entries = m_origins.find(origin);
    if (entries == m_origins.end() || entries->remove(key) == 0)
        return;
    // An origin whose last save is gone is dropped, so that no empty object is written for it.
    if (entries->isEmpty())
        m_origins.erase(entries);
    writeSoon();
}

void SaveStore::writeSoon()
{
    // Not put off again by each change: a movie that saves every frame is written too.
    if (!m_writeSoon.isActive())
        m_writeSoon.start();
}

void SaveStore::read()
{
    QFile file(m_file);
    if (!file.exists())
        return;
    // {"<origin>": {"<key>": "<base64 value>"}}
    QJsonParseError error{};
    // A file that cannot be opened gives a null document, which fails isObject() just as broken
    // JSON does.
    const QJsonDocument json = file.open(QIODevice::ReadOnly)
                                   ? QJsonDocument::fromJson(file.readAll(), &error)
                                   : QJsonDocument();
    // Closed before the rename further down, which on some platforms fails for an open file.
    file.close();
    bool sound = json.isObject();
    const QJsonObject origins = json.object();
    for (auto origin = origins.begin(); sound && origin != origins.end(); ++origin) {
        sound = origin->isObject();
        const QJsonObject entries = origin->toObject();
        for (auto entry = entries.begin(); sound && entry != entries.end(); ++entry) {
            auto value = QByteArray::fromBase64Encoding(entry->toString().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
            // Both checks are needed: a number or null turns into an empty string, which decodes
            // without an error.
            sound = entry->isString() && value;
            if (sound)
                m_origins[origin.key()].insert(entry.key(), *value);
        }
    }
    if (sound)
        return;
    // The file counts as a whole: entries taken in before the bad one was met are dropped too.
    m_origins.clear();
    const QString aside = m_file + QStringLiteral(".damaged");
    // QFile::rename does not overwrite, so an earlier set-aside file has to go first; only the
    // latest is kept.
    QFile::remove(aside);
    if (QFile::rename(m_file, aside)) {
        qWarning().noquote() << "Movie saves in" << m_file << "could not be read; set aside as"
                             << aside << "and movies start with no saves";
    } else {
        // Left where it is, for the user to rescue: this run's saves are not written over it.
        m_writable = false;
        qWarning().noquote() << "Movie saves in" << m_file
                             << "could not be read nor set aside; movies keep nothing this run";
    }
}

void SaveStore::write()
{
    m_writeSoon.stop();
    // Changes then live in memory only: savesFor still serves them until the run ends.
    if (!m_writable)
        return;
    QJsonObject origins;
    for (auto origin = m_origins.cbegin(); origin != m_origins.cend(); ++origin) {
        QJsonObject entries;
        for (auto entry = origin->cbegin(); entry != origin->cend(); ++entry)
            entries.insert(entry.key(), QString::fromLatin1(entry.value().toBase64()));
        origins.insert(origin.key(), entries);
    }
    // QSaveFile makes no folders, so the first write may need this.
    QDir().mkpath(QFileInfo(m_file).absolutePath());
    // Written whole to a new file that then takes the old one's place: a run cut short leaves
    // the saves as they were.
    QSaveFile file(m_file);
    // After a failure the changes stay in m_origins and go out with the next write, which the next
    // change starts.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QJsonDocument(origins).toJson(QJsonDocument::Compact)) < 0 || !file.commit())
        qWarning().noquote() << "Movie saves could not be written to" << m_file << ":"
                             << file.errorString();
}

qint64 SaveStore::sizeOf(const QString &origin) const
{
    qint64 size = 0;
    const QMap<QString, QByteArray> entries = m_origins.value(origin);
    for (auto entry = entries.cbegin(); entry != entries.cend(); ++entry)
        size += SaveRules::sizeOf(entry.key(), entry.value());
    return size;
}

void SaveStore::refused(const QUrl &address, const QString &key, const char *why)
{
    const QString refusal = key + QLatin1Char(' ') + QLatin1String(why);
    // The key and the reason identify a refusal, not the address: two movies refused the same key
    // for the same reason log one line.
    if (m_refusalsLogged.contains(refusal))
        return;
    m_refusalsLogged.insert(refusal);
    qWarning().noquote() << "Refused a movie's save" << key << "for" << address.toDisplayString()
                         << ":" << why;
}
