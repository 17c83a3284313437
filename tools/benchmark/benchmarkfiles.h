#pragma once

#include <QByteArray>
#include <QString>

// Files the benchmarks lay out; each stops the run when it cannot be made.
namespace BenchmarkFiles
{

void write(const QString &path, const QByteArray &bytes);
// The same bytes under another name without taking the disk twice.
void link(const QString &from, const QString &to);

} // namespace BenchmarkFiles
