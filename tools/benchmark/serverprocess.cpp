/*
 * Starts the movieserver program beside this one, takes its address from its first output, and
 * ends it with the object.
 */
#include "serverprocess.h"

#include <QCoreApplication>
#include <QRegularExpression>

ServerProcess::ServerProcess(const QString &root, qint64 bytesPerSecond)
{
    m_process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/movieserver"),
                    {QStringLiteral("--root"), root, QStringLiteral("--rate"),
                     QString::number(bytesPerSecond)});
    m_process.waitForReadyRead(10000);
    const auto match = QRegularExpression(QStringLiteral("(http://\\S+)"))
                           .match(QString::fromLocal8Bit(m_process.readAllStandardOutput()));
    // Empty when the first output, awaited for up to 10 s, holds no address.
    m_base = match.captured(1);
}

ServerProcess::~ServerProcess()
{
    m_process.terminate();
    m_process.waitForFinished(5000);
}
