#pragma once

#include <QProcess>
#include <QString>

// The movie server in a process of its own, as a real one would be.
class ServerProcess
{
public:
    explicit ServerProcess(const QString &root);
    ~ServerProcess();
    QString base() const { return m_base; }
    qint64 processId() const { return m_process.processId(); }

private:
    QProcess m_process;
    QString m_base;
};
