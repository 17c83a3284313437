#include "chromiumwindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <csignal>
#include <unistd.h>

namespace
{

const QString Browser = QStringLiteral("/usr/bin/chromium");

} // namespace

ChromiumWindow::ChromiumWindow()
{
    QFile::copy(QStringLiteral(":/benchmark/chromiumpage.html"),
                m_site.filePath(QStringLiteral("movie.html")));
    const QDir ruffle(QCoreApplication::applicationDirPath() + QStringLiteral("/ruffle"));
    QDir(m_site.path()).mkdir(QStringLiteral("ruffle"));
    for (const QString &name : ruffle.entryList(QDir::Files))
        QFile::copy(ruffle.filePath(name), m_site.filePath(QStringLiteral("ruffle/") + name));
    m_server = std::make_unique<PageServer>(m_site.path());
}

ChromiumWindow::~ChromiumWindow()
{
    close();
}

bool ChromiumWindow::installed()
{
    return QFile::exists(Browser);
}

QString ChromiumWindow::version()
{
    QProcess chromium;
    chromium.start(Browser, {QStringLiteral("--version")});
    chromium.waitForFinished(10000);
    // "Chromium 156.0.8078.149 built on Debian ...": the first two words.
    return QString::fromLocal8Bit(chromium.readAllStandardOutput()).section(QLatin1Char(' '), 0, 1);
}

void ChromiumWindow::addPage(const QString &name, const QByteArray &html)
{
    QFile page(m_site.filePath(name));
    page.open(QIODevice::WriteOnly);
    page.write(html);
}

void ChromiumWindow::addFolder(const QString &name, const QString &folder)
{
    QFile::link(folder, m_site.filePath(name));
}

void ChromiumWindow::open(const QString &path, const QProcessEnvironment &environment)
{
    QStringList arguments{
        // As our player: Chromium draws WebGL on a software GL (Mesa's llvmpipe here) only with
        // this, and Ruffle's WebGL renderer needs it. Its default GL otherwise, as ours.
        QStringLiteral("--ignore-gpu-blocklist"),
        QStringLiteral("--autoplay-policy=no-user-gesture-required"), // as our player
        QStringLiteral("--no-first-run"),
        QStringLiteral("--no-default-browser-check"),
        QStringLiteral("--disable-background-networking"),
        QStringLiteral("--disable-component-update"),
        QStringLiteral("--disable-sync"),
        QStringLiteral("--disable-default-apps"),
        QStringLiteral("--password-store=basic"),
        QStringLiteral("--enable-logging=stderr"), // Ruffle's console line names its renderer
        QStringLiteral("--user-data-dir=") + m_profile.path(),
        QStringLiteral("--window-position=0,0"),
        QStringLiteral("--window-size=1005,682"), // our player's size
        QStringLiteral("--app=") + m_server->base() + path,
    };
    if (geteuid() == 0) // Chromium will not run its sandbox as root
        arguments << QStringLiteral("--no-sandbox");
    m_process.setProcessEnvironment(environment);
    m_process.setChildProcessModifier([] { ::setpgid(0, 0); });
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.setStandardErrorFile(m_profile.filePath(QStringLiteral("log.txt")));
    m_process.start(Browser, arguments);
}

QString ChromiumWindow::close()
{
    if (m_process.state() != QProcess::NotRunning) {
        // Its whole process group at once, or a helper may still write into the profile after
        // the browser is gone and the profile folder is removed.
        ::kill(-pid_t(m_process.processId()), SIGKILL);
        m_process.waitForFinished(5000);
    }
    QFile log(m_profile.filePath(QStringLiteral("log.txt")));
    log.open(QIODevice::ReadOnly);
    return QRegularExpression(QStringLiteral("Used renderer: ([\\w-]+)"))
        .match(QString::fromLocal8Bit(log.readAll()))
        .captured(1);
}
