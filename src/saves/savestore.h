#pragma once

#include "saves/moviesaves.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QUrl>

// The saves movies keep, in one file of the user's, by the rules of SaveRules: kept by origin,
// each origin's within its limit. Changes reach the file soon after they are made, and at the
// latest when the store goes. A file that cannot be read is set aside, and movies start with no
// saves.
class SaveStore : public QObject
{
    Q_OBJECT
public:
    // Changes made within this long reach the file in one write.
    static constexpr int WriteDelayMs = 500;

    explicit SaveStore(const QString &file, QObject *parent = nullptr);
    ~SaveStore() override;

    // What the movie at `address` may read, and the room it has.
    MovieSaves savesFor(const QUrl &address) const;
    // Keeps `value` as the save `key` of the movie at `address`; false, with nothing kept, if the
    // rules refuse it or it would take the origin over its limit.
    bool put(const QUrl &address, const QString &key, const QByteArray &value);
    void remove(const QUrl &address, const QString &key);

private:
    void read();
    void write();
    void writeSoon();
    qint64 sizeOf(const QString &origin) const;
    // Logs each refusal once for each save.
    void refused(const QUrl &address, const QString &key, const char *why);

    QString m_file;
    QHash<QString, QMap<QString, QByteArray>> m_origins; // origin -> key -> value
    QTimer m_writeSoon;
    bool m_writable = true;
    QSet<QString> m_refusalsLogged;
};
