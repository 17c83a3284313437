#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QUrl>

// What one movie may read of the saves when it starts, and how much it may keep.
struct MovieSaves {
    // The movie's address on the movie server, which its saves belong to; empty for none.
    QUrl address;
    // The saved objects it may read, by the engine's name for each, as the engine wrote them.
    QMap<QString, QByteArray> entries;
    // Bytes that these entries together may take, their names' included (SaveRules::sizeOf).
    qint64 room = 0;
};
