#include "chromiumbenchmark.h"

#include "measure.h"
#include "pageserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace
{

// Start of Chromium -> first frame of the page at `url`, in ms. A fresh profile every time.
double chromiumOnce(PageServer &server, const QString &url)
{
    QTemporaryDir profile;
    QStringList arguments{
        QStringLiteral("--ignore-gpu-blocklist"), // as our player
        QStringLiteral("--no-first-run"),
        QStringLiteral("--disable-background-networking"),
        QStringLiteral("--disable-component-update"),
        QStringLiteral("--disable-sync"),
        QStringLiteral("--disable-default-apps"),
        QStringLiteral("--user-data-dir=") + profile.path(),
        QStringLiteral("--window-size=1005,682"), // our player's size
        QStringLiteral("--app=") + url,
    };
    if (geteuid() == 0) // Chromium will not run its sandbox as root
        arguments << QStringLiteral("--no-sandbox");
    QProcess chromium;
    chromium.setChildProcessModifier([] { ::setpgid(0, 0); });
    chromium.setStandardOutputFile(QProcess::nullDevice());
    chromium.setStandardErrorFile(QProcess::nullDevice());
    const qint64 start = Measure::nowNs();
    chromium.start(QStringLiteral("/usr/bin/chromium"), arguments);
    const qint64 drawn = server.waitForFirstFrame(60000);
    if (!drawn)
        std::fprintf(stderr, "Chromium drew no frame within 60 s\n");
    // Its whole process group at once, or a helper may still write into the profile after the
    // browser is gone and the profile folder is removed.
    ::kill(-pid_t(chromium.processId()), SIGKILL);
    chromium.waitForFinished(5000);
    return ((drawn ? drawn : Measure::nowNs()) - start) / 1e6;
}

} // namespace

int chromiumBenchmark(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!QFile::exists(QStringLiteral("/usr/bin/chromium"))) {
        std::fprintf(stderr, "needs Chromium: apt-get install chromium\n");
        return 1;
    }
    // The page (Ruffle with our player's settings and our player page's first-frame probe:
    // once the movie has drawn, it asks its server for /first-frame), Ruffle's runtime as the
    // build copied it, and the first tile's demo movie.
    QTemporaryDir site;
    QFile source(QStringLiteral(":/benchmark/chromiumpage.html"));
    source.open(QIODevice::ReadOnly);
    QFile page(site.filePath(QStringLiteral("index.html")));
    page.open(QIODevice::WriteOnly);
    page.write(source.readAll());
    page.close();
    const QDir ruffle(QCoreApplication::applicationDirPath() + QStringLiteral("/ruffle"));
    QDir(site.path()).mkdir(QStringLiteral("ruffle"));
    for (const QString &name : ruffle.entryList(QDir::Files))
        QFile::copy(ruffle.filePath(name), site.filePath(QStringLiteral("ruffle/") + name));
    QFile::copy(QStringLiteral(DEMO_DIR "/20101125/2012/z1225.swf"),
                site.filePath(QStringLiteral("movie.swf")));
    PageServer server(site.path());
    const QString url = server.base() + QStringLiteral("/index.html");

    const int runs = 5;
    chromiumOnce(server, url); // warm the file cache
    QList<double> times;
    for (int i = 0; i < runs; ++i)
        times << chromiumOnce(server, url);
    std::printf("Chromium + Ruffle, launch -> first frame, median of %d: %.0f ms\n", runs,
                Measure::median(times));
    return 0;
}
