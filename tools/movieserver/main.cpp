#include "movieserver.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

#include <csignal>
#include <cstdio>

namespace
{

volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int)
{
    stopRequested = 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Serves the movie files under a folder over HTTP on a loopback address."));
    parser.addHelpOption();
    const QCommandLineOption rootOption(QStringLiteral("root"), QStringLiteral("Folder to serve."),
                                        QStringLiteral("dir"));
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port to listen on; 0 picks a free one."),
                                        QStringLiteral("n"), QStringLiteral("0"));
    const QCommandLineOption addressOption(
        QStringLiteral("address"), QStringLiteral("Loopback address to listen on."),
        QStringLiteral("ip"), QHostAddress(QHostAddress::LocalHost).toString());
    const QCommandLineOption rateOption(
        QStringLiteral("rate"),
        QStringLiteral("Bytes per second each body goes at; 0 for no limit."), QStringLiteral("n"),
        QStringLiteral("0"));
    parser.addOptions({rootOption, portOption, addressOption, rateOption});
    parser.process(app);

    const QString root = parser.value(rootOption);
    if (!QFileInfo(root).isDir()) {
        std::fprintf(stderr, "movieserver: --root must name a folder\n");
        return 1;
    }
    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535) {
        std::fprintf(stderr, "movieserver: --port must be a number from 0 to 65535\n");
        return 1;
    }
    bool rateOk = false;
    const qint64 rate = parser.value(rateOption).toLongLong(&rateOk);
    if (!rateOk || rate < 0) {
        std::fprintf(stderr,
                     "movieserver: --rate must be a number of bytes per second, 0 or more\n");
        return 1;
    }
    const QHostAddress address(parser.value(addressOption));
    if (!address.isLoopback()) {
        std::fprintf(stderr, "movieserver: --address must be a loopback address\n");
        return 1;
    }
    MovieServer server(root);
    server.setRate(rate);
    if (!server.listen(quint16(port), address)) {
        std::fprintf(stderr, "movieserver: cannot listen on %s port %u\n",
                     qPrintable(address.toString()), port);
        return 1;
    }
    std::printf("Serving %s at %s\n", qPrintable(root), qPrintable(server.baseUrl()));
    std::fflush(stdout);

    // A signal handler may only set a flag; the event loop looks at it a few times a second.
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    QTimer stopCheck;
    QObject::connect(&stopCheck, &QTimer::timeout, &app, [] {
        if (stopRequested)
            QCoreApplication::quit();
    });
    stopCheck.start(100);
    return app.exec();
}
