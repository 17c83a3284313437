/*
 * Lays out files for benchmark runs, creating folders as needed, and ends the program through
 * qFatal when a step fails, so callers have no result to check.
 */
#include "benchmarkfiles.h"

#include "realsizemovie.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace BenchmarkFiles
{

void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

void writeCartoon(const QString &path, int row, SwfWriter::Compression compression)
{
    write(path, RealSizeMovie::build(row, RealSizeMovie::CartoonBytes, compression));
}

void link(const QString &from, const QString &to)
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    // A hard link needs both names on one file system, and fails if the new name already exists.
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        qFatal("cannot link %s", qPrintable(to));
}

} // namespace BenchmarkFiles
