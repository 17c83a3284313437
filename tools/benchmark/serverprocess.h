#pragma once

#include <QProcess>
#include <QString>

// The movie server in a process of its own, as a real one would be.
class ServerProcess
{
public:
    // bytesPerSecond: the rate it serves at; 0 for as fast as it can.
    explicit ServerProcess(const QString &root, qint64 bytesPerSecond = 0);
    ~ServerProcess();
    QString base() const { return m_base; }
    qint64 processId() const { return m_process.processId(); }

private:
    QProcess m_process;
    QString m_base;
};
