#pragma once

#include "pageserver.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// Chromium as a user has it, on a site of its own served from 127.0.0.1: a movie page with the
// same Ruffle as our player (our patched copy) and our player's settings,
// `movie.html?movie=<address>` (chromiumpage.html), Ruffle under ruffle/, and whatever the
// benchmark adds. Its window has our player's size.
class ChromiumWindow
{
public:
    ChromiumWindow();
    ~ChromiumWindow();

    static bool installed();
    // "Chromium 156.0.8078.149", say.
    static QString version();

    void addPage(const QString &name, const QByteArray &html);
    // Serves `folder` as /<name>/ on the site.
    void addFolder(const QString &name, const QString &folder);
    PageServer &server() { return *m_server; }

    // Opens `path` of the site as an application window at the top left of the screen, in
    // `environment` (by default this program's).
    void open(const QString &path,
              const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
    qint64 processId() const { return m_process.processId(); }
    // Ends the browser and all its processes; then the renderer Ruffle says it used.
    QString close();

private:
    QTemporaryDir m_site;
    QTemporaryDir m_profile;
    std::unique_ptr<PageServer> m_server;
    QProcess m_process;
};
