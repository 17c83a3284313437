#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// All of a file's bytes; empty if it cannot be read.
inline QByteArray fileContents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
