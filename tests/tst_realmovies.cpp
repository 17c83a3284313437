// Sample movies from the engine's own regression suite, played in a real player and compared,
// pixel by pixel, with the images the suite expects of them.
#include "pagescript.h"
#include "player/player.h"
#include "player/playerpage.h"
#include "testmain.h"

#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <utility>

namespace
{

// The engine's frames come this far apart here, whatever a movie asks for. The player shows the
// first frame at once, so frame N shows from N - 1 periods after the stage first shows until N.
constexpr int FramePeriod = 500;
// How long a frame's picture may take to settle: bitmaps, for one, decode after the frame that
// shows them, and until then their place is empty.
constexpr int SettleTimeoutMs = 10000;

// Halfway through frame N's time on screen, counted from when the stage first shows.
qint64 middleOf(int frame)
{
    return qint64(frame) * FramePeriod - FramePeriod / 2;
}

// test.toml flattened to "section.key" -> value, quotes around section names dropped.
QMap<QString, QString> readSettings(const QString &path)
{
    QFile file(path);
    QMap<QString, QString> settings;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return settings;
    QString section;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            section = line.mid(1, line.size() - 2).remove(QLatin1Char('"')) + QLatin1Char('.');
        } else if (line.contains(QLatin1Char('=')) && !line.startsWith(QLatin1Char('#'))) {
            settings.insert(section + line.section(QLatin1Char('='), 0, 0).trimmed(),
                            line.section(QLatin1Char('='), 1).trimmed());
        }
    }
    return settings;
}

QJsonArray readInput(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).array();
}

// Frames are timed by the engine's clock, so reaching one is waiting for that clock.
void waitUntil(const QElapsedTimer &clock, qint64 when)
{
    // Cannot time out: the time-out lies past the moment waited for.
    static_cast<void>(QTest::qWaitFor([&] { return clock.elapsed() >= when; },
                                      int(when - clock.elapsed()) + 1000));
}

struct Difference {
    int outliers = 0; // pixel channels over the tolerance
    int largest = 0;  // the largest difference in any channel
};

// Compares the pictures channel by channel; `diff`, if given, shows the pixels with a channel
// over the tolerance in red on a dimmed copy of the reference.
Difference compare(const QImage &shot, const QImage &expected, int tolerance,
                   QImage *diff = nullptr)
{
    Difference result;
    if (diff)
        *diff = QImage(expected.size(), QImage::Format_RGB32);
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb a = shot.pixel(x, y);
            const QRgb b = expected.pixel(x, y);
            const int channels[] = {qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b)),
                                    qAbs(qBlue(a) - qBlue(b))};
            int over = 0;
            for (int channel : channels) {
                result.largest = qMax(result.largest, channel);
                over += channel > tolerance;
            }
            result.outliers += over;
            if (diff) {
                const int grey = qGray(b) / 3;
                diff->setPixel(x, y, over ? qRgb(255, 0, 0) : qRgb(grey, grey, grey));
            }
        }
    }
    return result;
}

// The mouse events that have reached a window.
class PointerWatch : public QObject
{
public:
    explicit PointerWatch(QWindow *window)
        : m_window(window)
    {
        window->installEventFilter(this);
    }
    ~PointerWatch() override { m_window->removeEventFilter(this); }
    void forget() { m_seen.clear(); }
    // An event of that type has reached the window at `point` since the last forget().
    bool seen(QEvent::Type type, QPoint point) const { return m_seen.contains({type, point}); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress ||
            event->type() == QEvent::MouseButtonRelease)
            m_seen.append({event->type(), static_cast<QMouseEvent *>(event)->position().toPoint()});
        return false;
    }

private:
    QWindow *m_window;
    QList<std::pair<QEvent::Type, QPoint>> m_seen;
};

// Makes one pointer event in the X server, as a user's mouse does, and waits until the view has
// it: events the program makes itself would reach the view beside the ones the X server makes
// for the real pointer, and in another order.
bool pointer(QWindow *view, PointerWatch &watch, const QString &type, QPoint point,
             const QString &button)
{
    const QPoint global = view->mapToGlobal(point);
    const auto wait = [&](QEvent::Type seen) {
        return QTest::qWaitFor([&] { return watch.seen(seen, point); }, 5000);
    };
    watch.forget();
    if (QCursor::pos() != global &&
        (!xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                   QString::number(global.x()), QString::number(global.y())}) ||
         !wait(QEvent::MouseMove)))
        return false;
    if (type == QLatin1String("MouseMove"))
        return true;
    const bool down = type == QLatin1String("MouseDown");
    watch.forget();
    return xdotool({down ? QStringLiteral("mousedown") : QStringLiteral("mouseup"), button}) &&
           wait(down ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease);
}

// Plays input.json's mouse events into the stage. Those before the Nth "Wait" belong to frame
// N, so they go in while frame N - 1 shows, a little apart so that none is merged with another.
// `held` gets the buttons (xdotool's numbers) left pressed.
bool replay(QWindow *view, const QJsonArray &events, int frames, const QElapsedTimer &clock,
            QSet<QString> &held)
{
    static const QHash<QString, QString> buttons = {{QStringLiteral("Left"), QStringLiteral("1")},
                                                    {QStringLiteral("Middle"), QStringLiteral("2")},
                                                    {QStringLiteral("Right"), QStringLiteral("3")}};
    constexpr int gap = 30;
    PointerWatch watch(view);
    int frame = 1;
    for (const QJsonValue &value : events) {
        const QJsonObject event = value.toObject();
        const QString type = event.value(QLatin1String("type")).toString();
        if (type == QLatin1String("Wait") && ++frame > frames)
            return true;
        if (type == QLatin1String("Wait"))
            continue;
        waitUntil(clock, middleOf(frame - 1));
        const QJsonArray position = event.value(QLatin1String("pos")).toArray();
        const QPoint point =
            QPointF(position.at(0).toDouble(), position.at(1).toDouble()).toPoint();
        const QString button = buttons.value(event.value(QLatin1String("btn")).toString());
        if (type == QLatin1String("MouseDown"))
            held.insert(button);
        else if (type == QLatin1String("MouseUp"))
            held.remove(button);
        if (!pointer(view, watch, type, point, button))
            return false;
        QTest::qWait(gap);
    }
    return true;
}

} // namespace

class TestRealMovies : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    // Lets go of what the last replay held pressed.
    void cleanup();
    void matchesTheReference_data();
    void matchesTheReference();

private:
    QImage grabStage() const;

    std::unique_ptr<Player> m_player;
    QSet<QString> m_held;
    QDir m_output;
};

void TestRealMovies::initTestCase()
{
    if (!QFileInfo(QStringLiteral(SAMPLES_DIR)).isDir())
        QSKIP("No sample movies at " SAMPLES_DIR);
    QVERIFY(QDir().mkpath(QStringLiteral(OUTPUT_DIR)));
    m_output.setPath(QStringLiteral(OUTPUT_DIR));

    m_player = std::make_unique<Player>();
    m_player->setWindowFlag(Qt::FramelessWindowHint);
    m_player->move(0, 0);
    m_player->setFixedSize(550, 400);
    m_player->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_player.get()));
    QSignalSpy ready(m_player.get(), &Player::engineReady);
    m_player->warmUp();
    QVERIFY(ready.wait(30000));
    m_player->findChild<PlayerPage *>()->runJavaScript(
        QStringLiteral("RufflePlayer.config.frameRate = %1").arg(1000.0 / FramePeriod));
    // The pointer is over the player, as a user's is before the movie's first move: the view, a
    // window of its own, takes in what comes into it only once the pointer has entered it.
    const QPoint corner = playerView()->mapToGlobal(QPoint(1, 1));
    QCursor::setPos(corner);
    QTRY_COMPARE(QCursor::pos(), corner);
}

void TestRealMovies::cleanup()
{
    for (const QString &button : std::exchange(m_held, {}))
        QVERIFY(xdotool({QStringLiteral("mouseup"), button}));
}

void TestRealMovies::cleanupTestCase()
{
    m_player.reset();
}

// The stage as the screen shows it. QWidget::grab() would render the web view's scene once more
// and read it back, and that read crashed the software GL driver in one run of about twenty.
QImage TestRealMovies::grabStage() const
{
    const QPoint origin = m_player->mapToGlobal(QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, origin.x(), origin.y(), m_player->width(), m_player->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

void TestRealMovies::matchesTheReference_data()
{
    QTest::addColumn<QString>("movie");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<int>("frame");
    QTest::addColumn<int>("tolerance");
    QTest::addColumn<int>("maxOutliers");
    QTest::addColumn<QString>("quality");

    const QDir samples(QStringLiteral(SAMPLES_DIR));
    const QStringList folders = samples.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &folder : folders) {
        const QDir dir(samples.filePath(folder));
        const QMap<QString, QString> settings = readSettings(dir.filePath("test.toml"));
        const int frames = settings.value("num_frames", settings.value("num_ticks", "1")).toInt();
        const QString quality =
            QRegularExpression(QStringLiteral("quality = \"(\\w+)\""))
                .match(settings.value(QStringLiteral("player_options.with_renderer")))
                .captured(1);
        const QStringList images = dir.entryList({QStringLiteral("*.expected.png")});
        for (const QString &image : images) {
            const QString name = image.chopped(int(qstrlen(".expected.png")));
            const QString key = QStringLiteral("image_comparisons.") + name + QLatin1Char('.');
            QTest::addRow("%s/%s", qPrintable(folder), qPrintable(name))
                << dir.filePath("test.swf") << dir.filePath(image)
                << settings.value(key + "trigger", QString::number(frames)).toInt()
                << settings.value(key + "tolerance", "0").toInt()
                << settings.value(key + "max_outliers", "0").toInt() << quality;
        }
    }
}

void TestRealMovies::matchesTheReference()
{
    QFETCH(QString, movie);
    QFETCH(QString, reference);
    QFETCH(int, frame);
    QFETCH(int, tolerance);
    QFETCH(int, maxOutliers);
    QFETCH(QString, quality);

    const QImage expected = QImage(reference).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!expected.isNull());
    m_player->setFixedSize(expected.size());
    // Frames are timed from the moment the empty stage shows: the page is black until then.
    QImage black(expected.size(), QImage::Format_RGB32);
    black.fill(Qt::black);
    // Each reference was drawn at a render quality of its own, which decides the edges'
    // anti-aliasing; the player otherwise plays at high quality. Set before the player drops its
    // movie, since the instance the next movie gets is built then.
    m_player->findChild<PlayerPage *>()->runJavaScript(
        QStringLiteral("RufflePlayer.config.quality = '%1'")
            .arg(quality.isEmpty() ? QStringLiteral("high") : quality));
    m_player->stop();
    QTRY_COMPARE(grabStage(), black);
    m_player->playFile(movie);
    QTRY_VERIFY_WITH_TIMEOUT(grabStage() != black, 15000);
    QElapsedTimer clock;
    clock.start();
    QVERIFY2(replay(playerView(), readInput(QFileInfo(movie).dir().filePath("input.json")), frame,
                    clock, m_held),
             "a pointer event did not reach the player's view");
    // Not before the middle of the frame's time; from then on until the picture has settled.
    waitUntil(clock, middleOf(frame));
    QImage shot;
    qint64 shotAt = 0;
    const bool settled = QTest::qWaitFor(
        [&] {
            shot = grabStage();
            shotAt = clock.elapsed();
            return compare(shot, expected, tolerance).outliers <= maxOutliers;
        },
        SettleTimeoutMs);

    QImage diff;
    const Difference difference = compare(shot, expected, tolerance, &diff);
    const QString name = QString::fromLatin1(QTest::currentDataTag()).replace('/', '-');
    shot.save(m_output.filePath(name + ".png"));
    diff.save(m_output.filePath(name + ".diff.png"));
    qInfo("largest difference %d, %d outliers (%d allowed over %d), %lld ms after the frame's "
          "time, reference at %s quality",
          difference.largest, difference.outliers, maxOutliers, tolerance,
          static_cast<long long>(shotAt - middleOf(frame)), qPrintable(quality));
    QVERIFY2(settled, qPrintable("see " + m_output.filePath(name + ".diff.png")));
}

CATALOGUE_TEST_MAIN(TestRealMovies)
#include "tst_realmovies.moc"
