#include "playerbenchmark.h"

#include "app/application.h"
#include "measure.h"
#include "moviecolour.h"
#include "movies/movietable.h"
#include "player/player.h"
#include "serverprocess.h"
#include "window/exitlink.h"
#include "window/form21.h"
#include "window/metropolisstyle.h"
#include "window/stylecatalogue.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cstdio>

int playerBenchmark(int argc, char **argv)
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
    const double pss = Measure::pssMb(QCoreApplication::applicationPid());

    std::printf("engine ready %lld ms after the window was shown%s\n",
                static_cast<long long>(readyAfter), warmed ? "" : " (timed out)");
    std::printf("first click after start (cached) -> first frame: %.0f ms (goal <= 400 ms)\n",
                first);
    std::printf("click on a cached movie -> first frame, median of 5: %.0f ms (goal <= 200 ms)\n",
                Measure::median(cached));
    std::printf("click on an uncached movie (loopback server) -> first frame, median of 5: "
                "%.0f ms\n",
                Measure::median(remote));
    std::printf("PSS of the program and its engine processes while playing: %.0f MB "
                "(goal <= 350 MB)\n",
                pss);
    return 0;
}
