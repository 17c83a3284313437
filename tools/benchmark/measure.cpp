#include "measure.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace Measure
{

qint64 nowNs(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double pssMb(qint64 pid)
{
    double kb = 0;
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (rollup.open(QIODevice::ReadOnly)) {
        const auto match = QRegularExpression(QStringLiteral("^Pss:\\s+(\\d+)"),
                                              QRegularExpression::MultilineOption)
                               .match(QString::fromLatin1(rollup.readAll()));
        kb = match.captured(1).toDouble();
    }
    for (QDirIterator it(QStringLiteral("/proc"), QDir::Dirs); it.hasNext();) {
        const QString dir = it.next();
        QFile stat(dir + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromLatin1(stat.readAll());
        const QStringList fields = text.mid(text.lastIndexOf(QLatin1Char(')')) + 2).split(' ');
        if (fields.size() > 1 && fields.at(1).toLongLong() == pid)
            kb += pssMb(QFileInfo(dir).fileName().toLongLong()) * 1024;
    }
    return kb / 1024;
}

qint64 rssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    return QRegularExpression(QStringLiteral("VmRSS:\\s+(\\d+)"))
        .match(QString::fromLatin1(status.readAll()))
        .captured(1)
        .toLongLong();
}

} // namespace Measure
