// Prints the catalogue's speed figures. Not a test: nothing here passes or fails.
//
//   benchmark launch    launch -> first paint of the catalogue window, against an empty window
//   benchmark repaint   CPU time to repaint the strip after one wheel step
#include "application.h"
#include "exitlink.h"
#include "form21.h"
#include "metropolisstyle.h"
#include "pictures.h"
#include "player.h"
#include "stylecatalogue.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

namespace
{

qint64 nowNs(clockid_t clock = CLOCK_MONOTONIC)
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
    if (!empty)
        Pictures::preload();
    Player::initialize();
    Application app(argc, argv);
    std::unique_ptr<QWidget> window;
    if (empty) {
        window = std::make_unique<QWidget>();
        window->resize(1200, 850);
    } else {
        StyleCatalogue::trySetStyle(MetropolisStyle::styleName());
        window = std::make_unique<Form21>(QStringLiteral(CATALOGUE_MOVIE_SERVER),
                                          QCoreApplication::applicationFilePath(), seed,
                                          ExitLink::Opener());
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
    StyleCatalogue::trySetStyle(MetropolisStyle::styleName());
    Form21 form(QStringLiteral(CATALOGUE_MOVIE_SERVER), QCoreApplication::applicationFilePath(), 0,
                ExitLink::Opener());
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
    std::fprintf(stderr, "usage: benchmark launch|repaint\n");
    return 2;
}
