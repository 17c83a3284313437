#pragma once

#include "swfwriter.h"

#include <QByteArray>
#include <QString>

// Files the benchmarks lay out; each stops the run when it cannot be made.
namespace BenchmarkFiles
{

void write(const QString &path, const QByteArray &bytes);
// A stand-in for a real cartoon (RealSizeMovie) in the row's colour, of a cartoon's size.
void writeCartoon(const QString &path, int row,
                  SwfWriter::Compression compression = SwfWriter::Compression::Zlib);
// The same bytes under another name without taking the disk twice.
void link(const QString &from, const QString &to);

} // namespace BenchmarkFiles
