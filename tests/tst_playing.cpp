// Movies played through the real engine in a real window, checked by the pixels on screen.
#include "app/catalogue.h"
#include "boxmovie.h"
#include "catalogueuser.h"
#include "moviecolour.h"
#include "movies/moviecache.h"
#include "movies/movietable.h"
#include "movieserver.h"
#include "pagescript.h"
#include "player/player.h"
#include "realsizemovie.h"
#include "testmain.h"
#include "window/form21.h"

#include <QDir>
#include <QFile>
#include <QScreen>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

class TestPlaying : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void showAllKeepsTheStageInProportion_data();
    void showAllKeepsTheStageInProportion();
    void aBigCachedMoviePlays_data();
    void aBigCachedMoviePlays();
    void everyTilePlaysItsOwnMovie();
    void aShaderThatFailsFailsItsProgram();
    void aPlayerRemovedWhileItsInstanceIsBuiltPlaysNothing();

private:
    QImage grabPlayer() const;
    QString cacheFile(const QString &tile) const;
    bool cache(const QString &tile, const QByteArray &movie) const;
    bool playUntil(const QString &tile, QPoint point, QColor colour);
    void click(QToolButton *button);

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<MovieServer> m_server;
    std::unique_ptr<Form21> m_form;
};

namespace
{

const QColor Red(220, 20, 30);
const QColor Blue(20, 40, 200);

int rowOf(const QString &tile)
{
    return int(MovieTable::find(tile) - MovieTable::rows().data());
}

bool near(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) <= 3 && qAbs(a.green() - b.green()) <= 3 &&
           qAbs(a.blue() - b.blue()) <= 3;
}

} // namespace

void TestPlaying::initTestCase()
{
    makeProgramFolder(m_folder);
    m_server = std::make_unique<MovieServer>(QStringLiteral(DEMO_DIR));
    QVERIFY(m_server->listen());
    openCatalogue(m_form, m_server->baseUrl(), m_folder->filePath("catalogue"));
}

void TestPlaying::cleanupTestCase()
{
    m_form.reset();
    m_server.reset();
}

void TestPlaying::click(QToolButton *button)
{
    m_form->findChild<QScrollArea *>()->ensureWidgetVisible(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

QImage TestPlaying::grabPlayer() const
{
    const auto *player = m_form->findChild<Player *>();
    const QPoint origin = player->mapToGlobal(QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, origin.x(), origin.y(), player->width(), player->height())
        .toImage();
}

// Where the catalogue keeps the tile's movie.
QString TestPlaying::cacheFile(const QString &tile) const
{
    return MovieCache::cachePath(m_folder->filePath(QStringLiteral("catalogue")),
                                 MovieTable::find(tile)->LocalName);
}

bool TestPlaying::cache(const QString &tile, const QByteArray &movie) const
{
    QFile cached(cacheFile(tile));
    return cached.open(QIODevice::WriteOnly) && cached.write(movie) == movie.size();
}

// Clicks the tile and waits until the screen shows the colour at the point of the player.
bool TestPlaying::playUntil(const QString &tile, QPoint point, QColor colour)
{
    QSignalSpy firstFrame(m_form->findChild<Player *>(), &Player::firstFrame);
    click(m_form->findChild<QToolButton *>(tile));
    if (!firstFrame.wait(15000))
        return false;
    return QTest::qWaitFor([&] { return near(grabPlayer().pixelColor(point), colour); }, 5000);
}

void TestPlaying::showAllKeepsTheStageInProportion_data()
{
    // The 400 x 300 stage scaled by 682 / 300 fills the player's height; it is 909 wide and
    // centred, from x 48 to 957. The stage's background colour fills the sides.
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("middle") << QPoint(502, 341) << Blue;
    QTest::newRow("left of the stage") << QPoint(10, 341) << Red;
    QTest::newRow("right of the stage") << QPoint(995, 341) << Red;
    QTest::newRow("stage, left of the box") << QPoint(265, 341) << Red;
    QTest::newRow("box, left edge") << QPoint(285, 341) << Blue;
    QTest::newRow("box, right edge") << QPoint(720, 341) << Blue;
    QTest::newRow("stage, right of the box") << QPoint(740, 341) << Red;
    QTest::newRow("stage, above the box") << QPoint(502, 160) << Red;
    QTest::newRow("box, top edge") << QPoint(502, 180) << Blue;
    QTest::newRow("box, bottom edge") << QPoint(502, 500) << Blue;
    QTest::newRow("stage, below the box") << QPoint(502, 522) << Red;
}

void TestPlaying::showAllKeepsTheStageInProportion()
{
    QFETCH(QPoint, point);
    QFETCH(QColor, colour);
    // The movie plays once, from the cache; each row looks at the same picture.
    static QImage shot;
    if (shot.isNull()) {
        QVERIFY(cache(QStringLiteral("SpeedButton100"), boxMovie(Red, Blue)));
        QVERIFY(playUntil(QStringLiteral("SpeedButton100"), QPoint(502, 341), Blue));
        shot = grabPlayer();
    }
    QCOMPARE(shot.size(), QSize(1005, 682));
    QVERIFY2(near(shot.pixelColor(point), colour),
             qPrintable(shot.pixelColor(point).name() + " at " + QString::number(point.x()) + "," +
                        QString::number(point.y())));
}

void TestPlaying::aBigCachedMoviePlays_data()
{
    // Over 1 MB, so the page reads the file itself; a zlib body it inflates before the engine.
    constexpr qint64 Inflated = 3000000;
    const int row = rowOf(QStringLiteral("SpeedButton100"));
    const QByteArray zlib = RealSizeMovie::build(row, Inflated, SwfWriter::Compression::Zlib);
    QTest::addColumn<QByteArray>("movie");
    QTest::newRow("zlib") << zlib;
    // Bytes after the zlib stream, which the browser's zlib refuses and the engine reads past.
    QTest::newRow("zlib, padded") << zlib + QByteArray(64, '\0');
    QTest::newRow("lzma") << RealSizeMovie::build(row, Inflated, SwfWriter::Compression::Lzma);
}

void TestPlaying::aBigCachedMoviePlays()
{
    QFETCH(QByteArray, movie);
    auto *frameButton = m_form->findChild<QToolButton *>(QStringLiteral("SpeedButton1"));
    if (m_form->findChild<Player *>()->isShowing())
        QTest::mouseClick(frameButton, Qt::LeftButton);
    QVERIFY(cache(QStringLiteral("SpeedButton100"), movie));
    QVERIFY(playUntil(QStringLiteral("SpeedButton100"), QPoint(60, 20),
                      MovieColour::of(rowOf(QStringLiteral("SpeedButton100")))));
    QTest::mouseClick(frameButton, Qt::LeftButton);
}

void TestPlaying::everyTilePlaysItsOwnMovie()
{
    auto *player = m_form->findChild<Player *>();
    auto *frameButton = m_form->findChild<QToolButton *>(QStringLiteral("SpeedButton1"));
    if (player->isShowing())
        QTest::mouseClick(frameButton, Qt::LeftButton);
    QFile::remove(cacheFile(QStringLiteral("SpeedButton100")));
    const QList<MovieEntry> &rows = MovieTable::rows();
    for (int index = 0; index < rows.size(); ++index) {
        const MovieEntry &entry = rows.at(index);
        // A corner of the stage shows the movie's own background colour.
        const QColor colour = MovieColour::of(index);
        QVERIFY2(playUntil(entry.Tile, QPoint(60, 20), colour),
                 qPrintable(entry.Tile + ": " + grabPlayer().pixelColor(60, 20).name() +
                            " instead of " + colour.name()));
        // The download puts the whole file in place under the table's local name.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(cacheFile(entry.Tile)).isFile(), 10000);
        QTest::mouseClick(frameButton, Qt::LeftButton);
        QVERIFY(!player->isShowing());
    }
    QCOMPARE(QDir(m_folder->filePath("cygs")).entryList(QDir::Files).size(), 150);
}

void TestPlaying::aShaderThatFailsFailsItsProgram()
{
    // The page answers the engine's questions about a shader itself, and leaves the verdict to
    // the program's link: a shader that does not compile must still fail it, with a log.
    auto *player = m_form->findChild<Player *>();
    QTRY_VERIFY_WITH_TIMEOUT(m_form->player()->isReady(), 30000); // nothing else being built
    const QVariant linked = pageScript(player, QStringLiteral(R"((() => {
        const gl = document.createElement("canvas").getContext("webgl2");
        const link = (body) => {
          const program = gl.createProgram();
          const sources = [[gl.VERTEX_SHADER, "void main() { gl_Position = vec4(0.0); }"],
            [gl.FRAGMENT_SHADER, "precision mediump float; out vec4 c; void main() { " + body + " }"]];
          for (const [type, source] of sources) {
            const shader = gl.createShader(type);
            gl.shaderSource(shader, "#version 300 es\n" + source);
            gl.compileShader(shader);
            gl.attachShader(program, shader);
          }
          gl.linkProgram(program);
          return [gl.getProgramParameter(program, gl.LINK_STATUS), gl.getProgramInfoLog(program)];
        };
        const [goodLinked, goodLog] = link("c = vec4(1.0);");
        const [badLinked, badLog] = link("c = noSuchThing;");
        return [goodLinked, goodLog, badLinked, badLog.length > 0];
    })())"));
    QCOMPARE(linked.toList(), QVariantList({true, QString(), false, true}));
}

void TestPlaying::aPlayerRemovedWhileItsInstanceIsBuiltPlaysNothing()
{
    // A movie left, or a warm-up cut short, while its engine instance is still being built: the
    // instance must go once it is there, not play its movie unseen for the rest of the run.
    // Ruffle logs each instance it makes, once it is set up, and each it destroys.
    auto *player = m_form->findChild<Player *>();
    QTRY_VERIFY_WITH_TIMEOUT(m_form->player()->isReady(), 30000); // nothing else being built
    QVERIFY(pageScript(player, QStringLiteral(R"((() => {
        window.instances = [];
        const log = console.log;
        console.log = (...words) => {
          const text = String(words[0]);
          if (text.includes("Ruffle instance created")) instances.push("created");
          if (text.includes("Ruffle instance destroyed")) instances.push("destroyed");
          return log.apply(console, words);
        };
        // One empty frame.
        const movie = new Uint8Array([0x46, 0x57, 0x53, 10, 20, 0, 0, 0, 0x28, 0, 0, 0, 0, 24,
                                      1, 0, 0x40, 0, 0, 0]);
        const p = RufflePlayer.newest().createPlayer();
        document.body.appendChild(p);
        window.dropped = "loading";
        p.ruffle().load({ data: movie }).then(() => (dropped = "played"), () => (dropped = "failed"));
        p.remove();
        return true;
    })())"))
                .toBool());
    QVERIFY(QTest::qWaitFor(
        [&] { return pageScript(player, QStringLiteral("dropped")) != "loading"; }, 15000));
    QCOMPARE(pageScript(player, QStringLiteral("dropped")).toString(), QStringLiteral("failed"));
    QCOMPARE(pageScript(player, QStringLiteral("instances")).toStringList(),
             QStringList(QStringLiteral("destroyed"))); // before it would have said "created"
}

CATALOGUE_TEST_MAIN(TestPlaying)
#include "tst_playing.moc"
