#include "chromiumbenchmark.h"

#include "chromiumwindow.h"
#include "measure.h"
#include "moviecolour.h"
#include "movies/movietable.h"
#include "pageserver.h"

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QRect>
#include <QScreen>
#include <QTest>

#include <cstdio>
#include <utility>

namespace
{

constexpr int WarmUps = 2; // clicks before the timed ones: the browser has the engine by then
constexpr int Runs = 7;
constexpr int MomentMs = 300; // between the list showing again and the next click

// The list page: grey (no movie's colour), a grid of links from (ListLeft, ListTop).
const QColor ListGrey(128, 128, 128);
constexpr int Columns = 15, ListLeft = 10, ListTop = 40, StepX = 66, StepY = 58;
constexpr int LinkWidth = 60, LinkHeight = 52;

QPoint linkCentre(int index)
{
    return QPoint(ListLeft + index % Columns * StepX + LinkWidth / 2,
                  ListTop + index / Columns * StepY + LinkHeight / 2);
}

QByteArray listPage()
{
    QByteArray html = "<!doctype html>\n<html><head><meta charset=\"utf-8\"><style>\n"
                      "html, body { margin: 0; height: 100%; background: " +
                      ListGrey.name().toLatin1() +
                      "; font: 11px sans-serif; }\n"
                      "a { position: absolute; display: block; width: " +
                      QByteArray::number(LinkWidth) +
                      "px; height: " + QByteArray::number(LinkHeight) +
                      "px; background: #fff; color: #00c; overflow: hidden; }\n"
                      "</style></head><body>\n";
    const QList<MovieEntry> &rows = MovieTable::rows();
    for (int i = 0; i < rows.size(); ++i) {
        const QString path = QString(rows.at(i).RemotePath).replace("//", "/");
        const QPoint centre = linkCentre(i);
        html += "<a href=\"movie.html?movie=demo" + path.toLatin1() +
                "\" style=\"left: " + QByteArray::number(centre.x() - LinkWidth / 2) +
                "px; top: " + QByteArray::number(centre.y() - LinkHeight / 2) + "px\">" +
                path.section(QLatin1Char('/'), -1).toLatin1() + "</a>\n";
    }
    return html + "</body></html>\n";
}

// The first and last index whose count is at least `least`; -1, -1 for none.
std::pair<int, int> firstLast(const QList<int> &counts, int least)
{
    int first = -1, last = -1;
    for (int i = 0; i < counts.size(); ++i)
        if (counts.at(i) >= least) {
            last = i;
            if (first < 0)
                first = i;
        }
    return std::make_pair(first, last);
}

// Where Chromium's page is on screen, once it holds still (an info bar slides in over its top):
// the bounds of the rows and columns that are mostly the list's grey, so that grey pixels of
// the info bar's text do not count; empty if it never showed.
QRect findPage(int ms)
{
    QRect previous;
    for (int waited = 0; waited < ms; waited += 200) {
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        QList<int> inRow(screen.height()), inColumn(screen.width());
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x)
                if (Measure::sameColour(screen.pixelColor(x, y), ListGrey)) {
                    ++inRow[y];
                    ++inColumn[x];
                }
        const auto [top, bottom] = firstLast(inRow, 900);
        const auto [left, right] = firstLast(inColumn, 400);
        const QRect found =
            top < 0 || left < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
        if (found == previous && !found.isEmpty())
            return found;
        previous = found;
        Measure::wait(200);
    }
    return QRect();
}

// A real click, through the X server, as a user's: xdotool's XTEST input.
void xdotool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    tool.waitForFinished(5000);
}

} // namespace

int chromiumBenchmark(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (!ChromiumWindow::installed()) {
        std::fprintf(stderr, "needs Chromium: apt-get install chromium\n");
        return 1;
    }
    // The site: the list, the movie page and the demo movies.
    ChromiumWindow chromium;
    chromium.addPage(QStringLiteral("index.html"), listPage());
    chromium.addFolder(QStringLiteral("demo"), QStringLiteral(DEMO_DIR));
    PageServer &server = chromium.server();
    chromium.open(QStringLiteral("/index.html"));

    const QRect page = findPage(60000);
    QList<double> shown, firstFrame;
    if (page.isEmpty()) {
        std::fprintf(stderr, "Chromium showed no page within 60 s\n");
    } else {
        const QPoint probe = page.topLeft() + QPoint(60, 20); // as for our player
        Measure::wait(1000);
        for (int i = 0; i < WarmUps + Runs; ++i) {
            const QPoint link = page.topLeft() + linkCentre(i);
            xdotool({QStringLiteral("mousemove"), QString::number(link.x()),
                     QString::number(link.y())});
            Measure::wait(MomentMs);
            server.clearFirstFrame();
            xdotool({QStringLiteral("click"), QStringLiteral("1")});
            // From when the click was sent: the tool's own start is not Chromium's time.
            const qint64 start = Measure::nowNs();
            const qint64 seen = Measure::waitForColour(probe, MovieColour::of(i), 30000);
            for (int waited = 0; !server.firstFrameNs() && waited < 5000; waited += 5)
                Measure::wait(5);
            if (i >= WarmUps) {
                shown << (seen ? (seen - start) / 1e6 : -1);
                firstFrame << (server.firstFrameNs() ? (server.firstFrameNs() - start) / 1e6 : -1);
            }
            server.answerFirstFrame(); // the page goes back to the list
            Measure::waitForColour(probe, ListGrey, 10000);
        }
    }
    const QString renderer = chromium.close();
    std::printf("Chromium (%s, warm, its page %dx%d) + the same Ruffle (our patched copy, "
                "renderer %s): click on a list link -> movie on screen, median of %d: %.0f ms "
                "(page's first frame at %.0f ms)\n",
                qPrintable(ChromiumWindow::version()), page.width(), page.height(),
                renderer.isEmpty() ? "unknown" : qPrintable(renderer), Runs,
                shown.isEmpty() ? -1 : Measure::median(shown),
                firstFrame.isEmpty() ? -1 : Measure::median(firstFrame));
    return 0;
}
