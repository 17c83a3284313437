// Prints the catalogue's speed figures. Not a test: nothing here passes or fails.
//
//   benchmark launch    launch -> first paint of the catalogue window, against an empty window
//   benchmark repaint   CPU time to repaint the strip after one wheel step
//   benchmark player    tile click -> first movie frame, cached and not; memory while playing
//   benchmark download  a 50 MB download against curl from the same server; its peak memory
//   benchmark chromium  Chromium launch -> first frame of a demo movie, with the same Ruffle
#include "app/application.h"
#include "moviecolour.h"
#include "movies/filedownload.h"
#include "movies/movietable.h"
#include "player/player.h"
#include "window/exitlink.h"
#include "window/form21.h"
#include "window/metropolisstyle.h"
#include "window/pictures.h"
#include "window/playback.h"
#include "window/stylecatalogue.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

#include <csignal>
#include <unistd.h>

namespace
{

qint64 nowNs(clockid_t clock = CLOCK_MONOTONIC)
{
    timespec t{};
    clock_gettime(clock, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Launch and repaint play no movie; their window is given a server it never asks.
const QString UnusedServer = QStringLiteral("http://127.0.0.1:9");

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Reports the moment the first paint of a window has been done.
class FirstPaint : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            // Queued, so the paint that is under way finishes and reaches the screen first.
            QTimer::singleShot(0, [] {
                std::printf("%lld\n", static_cast<long long>(nowNs()));
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_done = false;
};

// One launch, in a process of its own: the catalogue as the program starts it, or an empty
// window of the same size.
int launchChild(int argc, char **argv, bool empty)
{
    const quint32 seed = ExitLink::seedFromClock();
    Player::initialize();
    Application app(argc, argv);
    std::unique_ptr<QWidget> window;
    if (empty) {
        window = std::make_unique<QWidget>();
        window->resize(1200, 850);
    } else {
        Pictures::preload();
        StyleCatalogue::trySetStyle(MetropolisStyle::styleName());
        window = std::make_unique<Form21>(UnusedServer, QCoreApplication::applicationFilePath(),
                                          seed, ExitLink::Opener());
    }
    FirstPaint firstPaint;
    window->installEventFilter(&firstPaint);
    window->show();
    return app.exec();
}

double launchOnce(const QString &self, const QString &kind)
{
    QProcess child;
    const qint64 start = nowNs();
    child.start(self, {QStringLiteral("launch-child"), kind});
    child.waitForFinished(60000);
    const qint64 painted = child.readAllStandardOutput().trimmed().toLongLong();
    return (painted - start) / 1e6;
}

int launch(const QString &self)
{
    const int runs = 7;
    QList<double> catalogue, empty;
    launchOnce(self, QStringLiteral("empty")); // warm the file cache
    for (int i = 0; i < runs; ++i) {
        empty << launchOnce(self, QStringLiteral("empty"));
        catalogue << launchOnce(self, QStringLiteral("catalogue"));
    }
    const double c = median(catalogue), e = median(empty);
    std::printf("launch -> first paint, median of %d: catalogue %.1f ms, empty window %.1f ms, "
                "ratio %.2f (goal <= 1.20)\n",
                runs, c, e, c / e);
    return 0;
}

int repaint(int argc, char **argv)
{
    Player::initialize();
    Application app(argc, argv);
    Pictures::preload();
    StyleCatalogue::trySetStyle(MetropolisStyle::styleName());
    Form21 form(UnusedServer, QCoreApplication::applicationFilePath(), 0, ExitLink::Opener());
    form.show();
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 500)
        QCoreApplication::processEvents();
    auto *view = form.findChild<QScrollArea *>(QStringLiteral("ScrollBox1"));
    QList<double> cpu;
    for (int i = 0; i < 200; ++i) {
        const qint64 before = nowNs(CLOCK_PROCESS_CPUTIME_ID);
        form.ScrollBox1MouseWheel(i < 100 ? -120 : 120);
        view->viewport()->repaint();
        cpu << (nowNs(CLOCK_PROCESS_CPUTIME_ID) - before) / 1e6;
    }
    std::printf("repaint after one wheel step, CPU time over 200 steps: median %.2f ms, "
                "max %.2f ms (goal <= 4 ms)\n",
                median(cpu), *std::max_element(cpu.begin(), cpu.end()));
    return 0;
}

// The movie server in a process of its own, as a real one would be.
class ServerProcess
{
public:
    explicit ServerProcess(const QString &root)
    {
        m_process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/movieserver"),
                        {QStringLiteral("--root"), root});
        m_process.waitForReadyRead(10000);
        const auto match = QRegularExpression(QStringLiteral("(http://\\S+)"))
                               .match(QString::fromLocal8Bit(m_process.readAllStandardOutput()));
        m_base = match.captured(1);
    }
    ~ServerProcess()
    {
        m_process.terminate();
        m_process.waitForFinished(5000);
    }
    QString base() const { return m_base; }

private:
    QProcess m_process;
    QString m_base;
};

// Proportional set size, in MB, of a process and all its descendants.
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

int player(int argc, char **argv)
{
    Player::initialize();
    Application app(argc, argv);
    StyleCatalogue::trySetStyle(MetropolisStyle::styleName());
    ServerProcess server(QStringLiteral(DEMO_DIR));
    QTemporaryDir folder;
    QDir(folder.path()).mkdir(QStringLiteral("cygs"));
    const QList<MovieEntry> &rows = MovieTable::rows();
    // Page 1's first row and a half in the cache; its next movies left to the server.
    for (int i = 0; i < 6; ++i) {
        QString name = rows.at(i).LocalName;
        QFile::copy(QStringLiteral(DEMO_DIR) + QString(rows.at(i).RemotePath).replace("//", "/"),
                    folder.filePath(name.replace(QLatin1Char('\\'), QLatin1Char('/'))));
    }

    Form21 form(server.base(), folder.filePath(QStringLiteral("catalogue")), 0, ExitLink::Opener());
    auto *movie = form.findChild<Player *>();
    auto *frameButton = form.findChild<QToolButton *>(QStringLiteral("SpeedButton1"));
    QSignalSpy ready(movie, &Player::engineReady);
    QElapsedTimer sinceShow;
    sinceShow.start();
    form.show();
    const bool warmed = ready.wait(30000);
    const qint64 readyAfter = sinceShow.elapsed();

    // Click -> firstFrame, in ms.
    // Click -> the movie's colour on screen, in ms: a few pixels of the stage's corner are read
    // back from the screen until they show the movie's own background.
    auto play = [&](int row) {
        if (movie->isVisible())
            frameButton->click();
        QTest::qWait(500);
        const QColor colour = MovieColour::of(row);
        auto onScreen = [&] {
            const QPoint corner = movie->mapToGlobal(QPoint(60, 20));
            const QColor seen = QGuiApplication::primaryScreen()
                                    ->grabWindow(0, corner.x(), corner.y(), 1, 1)
                                    .toImage()
                                    .pixelColor(0, 0);
            return qAbs(seen.red() - colour.red()) + qAbs(seen.green() - colour.green()) +
                       qAbs(seen.blue() - colour.blue()) <
                   9;
        };
        QElapsedTimer clock;
        clock.start();
        form.findChild<QToolButton *>(rows.at(row).Tile)->click();
        while (!onScreen() && clock.elapsed() < 30000)
            QTest::qWait(5);
        return double(clock.elapsed());
    };
    QTest::qWait(1000);
    const double first = play(0);
    QList<double> cached, remote;
    for (int row = 1; row < 6; ++row)
        cached << play(row);
    for (int row = 6; row < 11; ++row)
        remote << play(row);
    QTest::qWait(2000);
    const double pss = pssMb(QCoreApplication::applicationPid());

    std::printf("engine ready %lld ms after the window was shown%s\n",
                static_cast<long long>(readyAfter), warmed ? "" : " (timed out)");
    std::printf("first click after start (cached) -> first frame: %.0f ms (goal <= 400 ms)\n",
                first);
    std::printf("click on a cached movie -> first frame, median of 5: %.0f ms (goal <= 200 ms)\n",
                median(cached));
    std::printf("click on an uncached movie (loopback server) -> first frame, median of 5: "
                "%.0f ms\n",
                median(remote));
    std::printf("PSS of the program and its engine processes while playing: %.0f MB "
                "(goal <= 350 MB)\n",
                pss);
    return 0;
}

int download(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir served, target;
    const qint64 size = 50 * 1024 * 1024;
    {
        QFile file(served.filePath(QStringLiteral("big.swf")));
        file.open(QIODevice::WriteOnly);
        const QByteArray block(1024 * 1024, 'x');
        for (qint64 written = 0; written < size; written += block.size())
            file.write(block);
    }
    ServerProcess server(served.path());
    const QString url = server.base() + QStringLiteral("/big.swf");
    QNetworkAccessManager network;
    const int runs = 5;
    QList<double> ours, curl;
    qint64 peakGrowthKb = 0;
    for (int run = 0; run < runs; ++run) {
        const QString dest = target.filePath(QStringLiteral("big%1.swf").arg(run));
        FileDownload job(&network, url, dest);
        const qint64 baseline = rssKb();
        QTimer sampler;
        QObject::connect(&sampler, &QTimer::timeout,
                         [&] { peakGrowthKb = qMax(peakGrowthKb, rssKb() - baseline); });
        sampler.start(5);
        QSignalSpy finished(&job, &FileDownload::finished);
        QElapsedTimer clock;
        clock.start();
        job.start();
        finished.wait(120000);
        ours << size / 1e6 / (clock.elapsed() / 1000.0);
        sampler.stop();
        QFile::remove(dest);

        QProcess process;
        clock.restart();
        process.start(QStringLiteral("curl"),
                      {QStringLiteral("-s"), QStringLiteral("-o"), dest, url});
        process.waitForFinished(120000);
        curl << size / 1e6 / (clock.elapsed() / 1000.0);
        QFile::remove(dest);
    }
    std::printf("download of 50 MB from a loopback server, median of %d: ours %.0f MB/s, curl "
                "%.0f MB/s, ratio %.2f (goal >= 0.90)\n",
                runs, median(ours), median(curl), median(ours) / median(curl));
    std::printf("memory growth during the download: peak %.1f MB over %lld MB downloaded "
                "(goal: flat)\n",
                peakGrowthKb / 1024.0, static_cast<long long>(size / 1024 / 1024));
    return 0;
}

// Ruffle with our player's settings, and our player page's first-frame probe. Once the movie
// has drawn, the page asks its server for /first-frame.
const char chromiumPage[] = R"html(<!doctype html>
<html>
<head>
<meta charset="utf-8">
<style>
  html, body { margin: 0; width: 100%; height: 100%; overflow: hidden; background: #000; }
  ruffle-player { display: block; width: 100%; height: 100%; }
</style>
<script>
  window.RufflePlayer = {
    config: {
      autoplay: "on", unmuteOverlay: "hidden", splashScreen: false, backgroundColor: null,
      letterbox: "off", quality: "high", scale: "showAll", wmode: "window", logLevel: "error",
      preferredRenderer: "wgpu-webgl",
    },
  };
</script>
<script src="ruffle/ruffle.js"></script>
</head>
<body>
<script>
  "use strict";
  const probe = document.createElement("canvas").getContext("2d", { willReadFrequently: true });
  const whenDrawn = (p, then, deadline = performance.now() + 5000) => {
    const c = p.shadowRoot.querySelector("canvas");
    if (c && c.width > 0 && c.height > 0) {
      probe.clearRect(0, 0, 1, 1);
      probe.drawImage(c, c.width >> 1, c.height >> 1, 1, 1, 0, 0, 1, 1);
      if (probe.getImageData(0, 0, 1, 1).data[3] > 0) return then();
    }
    if (performance.now() > deadline) return then();
    requestAnimationFrame(() => whenDrawn(p, then, deadline));
  };
  const p = window.RufflePlayer.newest().createPlayer();
  p.addEventListener("loadeddata", () => whenDrawn(p, () =>
    requestAnimationFrame(() => fetch("/first-frame"))));
  document.body.appendChild(p);
  p.ruffle().load({ url: "movie.swf" });
</script>
</body>
</html>
)html";

// Serves a folder to Chromium on 127.0.0.1 with the content types any web server would give
// (the movie server sends anything but movies as a download), and notes the page's /first-frame.
class PageServer
{
public:
    explicit PageServer(const QString &root)
        : m_root(root)
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [this, socket] { answer(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        m_timeout.setSingleShot(true);
        QObject::connect(&m_timeout, &QTimer::timeout, &m_loop, &QEventLoop::quit);
    }
    QString base() const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
    }

    // When the next /first-frame request came, on nowNs()'s clock; 0 if none within the time.
    qint64 waitForFirstFrame(int ms)
    {
        m_firstFrame = 0;
        m_timeout.start(ms);
        m_loop.exec();
        m_timeout.stop();
        return m_firstFrame;
    }

private:
    // One GET per connection; a request from a local browser comes in one piece.
    void answer(QTcpSocket *socket)
    {
        const QString path = QString::fromLatin1(socket->readAll().split(' ').value(1));
        if (path == QLatin1String("/first-frame")) {
            m_firstFrame = nowNs();
            m_loop.quit();
        }
        static const QHash<QString, QByteArray> types{
            {QStringLiteral("html"), "text/html"},
            {QStringLiteral("js"), "text/javascript"},
            {QStringLiteral("wasm"), "application/wasm"},
            {QStringLiteral("swf"), "application/x-shockwave-flash"},
        };
        QFile file(m_root + path);
        if (path.contains(QLatin1String("..")) || !file.open(QIODevice::ReadOnly)) {
            socket->write(
                "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        } else {
            const QByteArray body = file.readAll();
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: " +
                          types.value(QFileInfo(path).suffix(), "application/octet-stream") +
                          "\r\nContent-Length: " + QByteArray::number(body.size()) +
                          "\r\nConnection: close\r\n\r\n" + body);
        }
        socket->disconnectFromHost();
    }

    QString m_root;
    QTcpServer m_server;
    QEventLoop m_loop;
    QTimer m_timeout;
    qint64 m_firstFrame = 0;
};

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
    const qint64 start = nowNs();
    chromium.start(QStringLiteral("/usr/bin/chromium"), arguments);
    const qint64 drawn = server.waitForFirstFrame(60000);
    if (!drawn)
        std::fprintf(stderr, "Chromium drew no frame within 60 s\n");
    // Its whole process group at once, or a helper may still write into the profile after the
    // browser is gone and the profile folder is removed.
    ::kill(-pid_t(chromium.processId()), SIGKILL);
    chromium.waitForFinished(5000);
    return ((drawn ? drawn : nowNs()) - start) / 1e6;
}

int chromium()
{
    if (!QFile::exists(QStringLiteral("/usr/bin/chromium"))) {
        std::fprintf(stderr, "needs Chromium: apt-get install chromium\n");
        return 1;
    }
    // The page, Ruffle's runtime as the build copied it, and the first tile's demo movie.
    QTemporaryDir site;
    QFile page(site.filePath(QStringLiteral("index.html")));
    page.open(QIODevice::WriteOnly);
    page.write(chromiumPage);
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
                median(times));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const QString command = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (command == QLatin1String("launch-child") && argc > 2)
        return launchChild(argc, argv, QByteArray(argv[2]) == "empty");
    if (command == QLatin1String("launch")) {
        QCoreApplication app(argc, argv);
        return launch(QCoreApplication::applicationFilePath());
    }
    if (command == QLatin1String("repaint"))
        return repaint(argc, argv);
    if (command == QLatin1String("player"))
        return player(argc, argv);
    if (command == QLatin1String("download"))
        return download(argc, argv);
    if (command == QLatin1String("chromium")) {
        QCoreApplication app(argc, argv);
        return chromium();
    }
    std::fprintf(stderr, "usage: benchmark launch|repaint|player|download|chromium\n");
    return 2;
}
