/*
 * Times our FileDownload and curl in turn on the same file from a local server process, and
 * samples this program's memory while ours runs. The file is made first, and both write to the
 * same path, which is removed after each download. Medians of the speeds and the highest memory
 * growth of all runs are printed.
 */
#include "downloadbenchmark.h"

#include "measure.h"
#include "movies/filedownload.h"
#include "serverprocess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

int downloadBenchmark(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir served, target;
    const qint64 size = 50 * 1024 * 1024;
    {
        // The block closes the file, so its buffered data is on disk before the server starts.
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
        // Taken anew for each run, so that memory kept from an earlier one does not count as
        // growth.
        const qint64 baseline = Measure::rssKb();
        QTimer sampler;
        QObject::connect(&sampler, &QTimer::timeout,
                         [&] { peakGrowthKb = qMax(peakGrowthKb, Measure::rssKb() - baseline); });
        // The timer fires while finished.wait() runs the event loop.
        sampler.start(5);
        QSignalSpy finished(&job, &FileDownload::finished);
        QElapsedTimer clock;
        clock.start();
        job.start();
        finished.wait(120000);
        // Bytes to MB of 1e6 and ms to s: 52,428,800 bytes in 500 ms are about 105 MB/s.
        ours << size / 1e6 / (clock.elapsed() / 1000.0);
        sampler.stop();
        QFile::remove(dest);

        QProcess process;
        // Restarted before the process starts, so curl's time includes its own launch.
        clock.restart();
        process.start(QStringLiteral("curl"),
                      {QStringLiteral("-s"), QStringLiteral("-o"), dest, url});
        process.waitForFinished(120000);
        curl << size / 1e6 / (clock.elapsed() / 1000.0);
        QFile::remove(dest);
    }
    const double oursMedian = Measure::median(ours), curlMedian = Measure::median(curl);
    std::printf("download of 50 MB from a loopback server, median of %d: ours %.0f MB/s, curl "
                "%.0f MB/s, ratio %.2f (goal >= 0.90)\n",
                runs, oursMedian, curlMedian, oursMedian / curlMedian);
    std::printf("memory growth during the download: peak %.1f MB over %lld MB downloaded "
                "(goal: flat)\n",
                peakGrowthKb / 1024.0, static_cast<long long>(size / 1024 / 1024));
    return 0;
}
