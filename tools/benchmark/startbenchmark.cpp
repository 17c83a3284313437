#include "startbenchmark.h"

#include "app/application.h"
#include "cataloguesession.h"
#include "measure.h"
#include "player/player.h"
#include "window/form21.h"
#include "window/metropolisstyle.h"
#include "window/stylecatalogue.h"

#include <QCoreApplication>
#include <QEvent>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>

#include <cstdio>

namespace
{

constexpr int Runs = 7;
const QStringList Parts = {QStringLiteral("engine started"), QStringLiteral("renderer up"),
                           QStringLiteral("page loaded"), QStringLiteral("first instance built"),
                           QStringLiteral("ready (rehearsed, drawn)")};

// When the window was first painted.
class FirstPaint : public QObject
{
public:
    qint64 ns = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !ns)
            ns = Measure::nowNs();
        return false;
    }
};

QList<double> runChild(const QString &self, const QString &clickAtMs)
{
    QProcess child;
    QStringList arguments{QStringLiteral("start-child")};
    if (!clickAtMs.isEmpty())
        arguments << clickAtMs;
    child.start(self, arguments);
    child.waitForFinished(120000);
    QList<double> values;
    for (const QByteArray &field : child.readAllStandardOutput().simplified().split(' '))
        if (!field.isEmpty())
            values << field.toDouble();
    return values;
}

} // namespace

int startChild(int argc, char **argv)
{
    const int clickAtMs = argc > 2 ? QByteArray(argv[2]).toInt() : -1;
    Player::initialize();
    Application app(argc, argv);
    StyleCatalogue::trySetStyle(MetropolisStyle::styleName());
    CatalogueSession session(QStringLiteral("http://127.0.0.1:9"), {0}); // cached: no server
    FirstPaint painted;
    session.form()->installEventFilter(&painted);
    session.form()->show();
    if (!QTest::qWaitFor([&] { return painted.ns != 0; }, 30000))
        return 1;

    if (clickAtMs >= 0) {
        if (!QTest::qWaitFor([&] { return Measure::nowNs() - painted.ns >= clickAtMs * 1000000LL; },
                             clickAtMs + 1000))
            return 1;
        std::printf("%.1f\n", session.clickTile(0));
        return 0;
    }

    // The warm-up's parts, as the program and its page see them.
    auto *player = session.form()->findChild<Player *>();
    QList<qint64> at(Parts.size(), 0);
    const auto mark = [&](int part) {
        if (!at[part])
            at[part] = Measure::nowNs();
    };
    QSignalSpy ready(player, &Player::engineReady);
    QObject::connect(player, &Player::prepared, [&] { mark(3); });
    QObject::connect(player, &Player::engineReady, [&] { mark(4); });
    QTimer look;
    look.setInterval(1);
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto *page = player->findChild<QWebEnginePage *>();
        if (!page)
            return;
        if (!at[0]) {
            mark(0);
            QObject::connect(page, &QWebEnginePage::loadFinished, [&] { mark(2); });
        }
        if (page->renderProcessPid() > 0) {
            mark(1);
            look.stop();
        }
    });
    look.start();
    if (!ready.wait(60000))
        return 1;
    for (qint64 ns : at)
        std::printf("%.1f ", ns ? (ns - painted.ns) / 1e6 : -1.0);
    std::printf("\n");
    return 0;
}

int startBenchmark(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QString self = QCoreApplication::applicationFilePath();
    runChild(self, QStringLiteral("1000")); // warm the file cache

    QList<QList<double>> parts(Parts.size());
    for (int run = 0; run < Runs; ++run) {
        const QList<double> values = runChild(self, QString());
        for (int part = 0; part < Parts.size() && part < values.size(); ++part)
            parts[part] << values.at(part);
    }
    std::printf("the warm-up's parts, ms after the window's first paint, medians of %d starts:\n",
                Runs);
    for (int part = 0; part < Parts.size(); ++part)
        std::printf("  %-26s %6.0f\n", qPrintable(Parts.at(part)), Measure::median(parts.at(part)));
    std::printf("  (goal: ready within 1500 ms)\n");

    for (const auto &[clickAt, goalMs] : {std::pair{300, 1000}, std::pair{1000, 500}}) {
        QList<double> ms;
        for (int run = 0; run < Runs; ++run) {
            const QList<double> values = runChild(self, QString::number(clickAt));
            ms << (values.isEmpty() ? -1 : values.first());
        }
        QStringList each;
        for (double value : ms)
            each << QString::number(value, 'f', 0);
        std::printf("click %d ms after the first paint -> movie on screen, median of %d starts: "
                    "%.0f ms (goal <= %d ms); each: %s\n",
                    clickAt, Runs, Measure::median(ms), goalMs,
                    qPrintable(each.join(QLatin1Char(' '))));
    }
    return 0;
}
