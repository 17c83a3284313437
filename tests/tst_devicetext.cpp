// Text a movie draws with a font it only names (device text), in a real window: Chinese shows,
// in the style of the font named, Latin too; a font the movie embeds is drawn as embedded.
#include "player/devicefonts.h"
#include "player/player.h"
#include "swfwriter.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Style = DeviceFonts::Style;

namespace
{

const QString Lesson = QString::fromUtf8("小学一年级数学");
const QString Song = QString::fromUtf8("大家一起来唱歌"); // as long, other characters
const QString Latin = QStringLiteral("Hello 123");
constexpr int TextPx = 48;
// Where each line's field lies on the 600 x 240 stage, which the player shows at its own size.
const QRect ChineseLine(10, 20, 580, 80);
const QRect LatinLine(10, 130, 580, 80);

// How a movie reaches the page: each way has the page handle its bytes apart.
enum class Way { File, CompressedFile, BigFile, Fed };

struct Face {
    QString name;
    bool bold = false;
    bool italic = false;
};

// A still white movie with one field of Chinese and one of Latin, both black in the font named.
QByteArray textMovie(const Face &face, const QString &chinese = Lesson)
{
    SwfWriter swf(QSize(600, 240), 12, Qt::white);
    const int font = swf.defineDeviceFont(face.name, face.bold, face.italic);
    swf.place(swf.defineText(ChineseLine, font, TextPx, Qt::black, chinese), 1);
    swf.place(swf.defineText(LatinLine, font, TextPx, Qt::black, Latin), 2);
    swf.showFrame();
    return swf.bytes();
}

int ink(const QImage &image)
{
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    }
    return dark;
}

// The share of pixels, in per mille, whose grey differs by more than a rounding's worth.
int differs(const QImage &a, const QImage &b)
{
    int different = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            different += qAbs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 48;
    }
    return different * 1000 / (a.width() * a.height());
}

} // namespace

Q_DECLARE_METATYPE(Style)
Q_DECLARE_METATYPE(Way)

class TestDeviceText : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void chineseShowsInTheStyleNamed_data();
    void chineseShowsInTheStyleNamed();
    void theStylesLookApart();
    void differentTextsDrawDifferently();
    void theDefaultsShowHoweverTheMovieComes_data();
    void theDefaultsShowHoweverTheMovieComes();
    void boldAndItalicStay_data();
    void boldAndItalicStay();
    void anEmbeddedFontIsDrawnAsEmbedded();

private:
    // Plays the movie and returns the stage once its text has settled.
    QImage play(const QByteArray &movie, Way way = Way::File);
    QImage reference(Style style);

    QTemporaryDir m_folder;
    std::unique_ptr<Player> m_player;
    QMap<Style, QImage> m_references;
    int m_movies = 0;
};

void TestDeviceText::initTestCase()
{
    // Debian's fonts that tools/setup.sh installs: without them this shows nothing of ours.
    QCOMPARE(DeviceFonts::missingFamilies(), QStringList());
    m_player = std::make_unique<Player>();
    m_player->setWindowFlag(Qt::FramelessWindowHint);
    m_player->move(0, 0);
    m_player->setFixedSize(600, 240);
    m_player->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_player.get()));
    QSignalSpy ready(m_player.get(), &Player::engineReady);
    m_player->warmUp();
    QVERIFY(ready.wait(30000));
}

void TestDeviceText::cleanupTestCase()
{
    m_player.reset();
}

QImage TestDeviceText::play(const QByteArray &movie, Way way)
{
    const QString path = m_folder.filePath(QStringLiteral("text%1.swf").arg(++m_movies));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(movie) != movie.size())
        return {};
    file.close();
    const QPoint origin = m_player->mapToGlobal(QPoint(0, 0));
    const auto grab = [&] {
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, origin.x(), origin.y(), m_player->width(), m_player->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    // The last movie gone first: the page is black with none.
    m_player->stop();
    if (!QTest::qWaitFor([&] { return ink(grab()) == m_player->width() * m_player->height(); },
                         10000))
        return {};
    QSignalSpy shown(m_player.get(), &Player::firstFrame);
    if (way == Way::Fed) {
        if (!m_player->playFed(QUrl(QStringLiteral("http://127.0.0.1:9/text.swf"))))
            return {};
        m_player->feed(movie);
        m_player->endFeed();
    } else {
        m_player->playFile(path);
    }
    if (!shown.wait(15000))
        return {};
    // The same picture twice in a row, some time apart: every glyph is in.
    QImage last = grab();
    QImage now;
    const bool settled = QTest::qWaitFor(
        [&] {
            now = std::exchange(last, grab());
            // The stage's white, and something drawn on it.
            return now == last && now.pixel(2, 2) == qRgb(255, 255, 255) &&
                   ink(now.copy(ChineseLine)) > 0;
        },
        5000);
    if (!settled)
        qWarning("The stage did not settle with ink in the Chinese line");
    if (qEnvironmentVariableIsSet("DEVICETEXT_SHOTS"))
        now.save(QStringLiteral("/tmp/devicetext-%1.png").arg(m_movies));
    return now;
}

QImage TestDeviceText::reference(Style style)
{
    if (!m_references.contains(style)) {
        const QString name = style == Style::Sans         ? QStringLiteral("_sans")
                             : style == Style::Serif      ? QStringLiteral("_serif")
                             : style == Style::Typewriter ? QStringLiteral("_typewriter")
                                                          : QString::fromUtf8("楷体");
        m_references.insert(style, play(textMovie({name})));
    }
    return m_references.value(style);
}

void TestDeviceText::chineseShowsInTheStyleNamed_data()
{
    QTest::addColumn<QString>("font");
    QTest::addColumn<Style>("style");
    const auto row = [](const char *font, Style style) {
        QTest::newRow(font) << QString::fromUtf8(font) << style;
    };
    row("_sans", Style::Sans);
    row("_serif", Style::Serif);
    row("_typewriter", Style::Typewriter);
    for (const char *song : {"宋体", "SimSun", "新宋体", "NSimSun", "仿宋", "FangSong"})
        row(song, Style::Serif);
    for (const char *hei : {"黑体", "SimHei", "微软雅黑", "Microsoft YaHei", "幼圆"})
        row(hei, Style::Sans);
    for (const char *kai : {"楷体", "KaiTi", "楷体_GB2312", "隶书"})
        row(kai, Style::Kai);
    // Fonts no machine here has.
    row("方正卡通简体", Style::Sans);
    row("Comic Sans MS", Style::Sans);
}

void TestDeviceText::chineseShowsInTheStyleNamed()
{
    QFETCH(QString, font);
    QFETCH(Style, style);
    const QImage stage = play(textMovie({font}));
    QVERIFY(!stage.isNull());
    // Seven characters of 48 px: a few thousand dark pixels in real glyphs.
    QVERIFY2(ink(stage.copy(ChineseLine)) > 1500, qPrintable(QString::number(ink(stage))));
    QVERIFY(ink(stage.copy(LatinLine)) > 500);
    // Drawn as its style's own font draws it, Latin included.
    QVERIFY2(differs(stage, reference(style)) < 5,
             qPrintable(QString::number(differs(stage, reference(style)))));
}

void TestDeviceText::theStylesLookApart()
{
    // Else the test above would tell nothing.
    const QList<Style> styles{Style::Sans, Style::Serif, Style::Kai};
    for (Style a : styles) {
        for (Style b : styles) {
            if (a != b)
                QVERIFY(differs(reference(a).copy(ChineseLine), reference(b).copy(ChineseLine)) >
                        30);
        }
    }
    QVERIFY(differs(reference(Style::Sans).copy(LatinLine),
                    reference(Style::Typewriter).copy(LatinLine)) > 30);
}

void TestDeviceText::differentTextsDrawDifferently()
{
    // Real glyphs, not a box for every character.
    const QImage lesson = reference(Style::Sans).copy(ChineseLine);
    const QImage song = play(textMovie({QStringLiteral("_sans")}, Song)).copy(ChineseLine);
    QVERIFY(ink(song) > 1500);
    QVERIFY(differs(lesson, song) > 30);
}

void TestDeviceText::theDefaultsShowHoweverTheMovieComes_data()
{
    QTest::addColumn<Way>("way");
    QTest::newRow("file") << Way::File;
    QTest::newRow("compressed file") << Way::CompressedFile;
    QTest::newRow("file of over 1 MB") << Way::BigFile;
    QTest::newRow("fed from a download") << Way::Fed;
}

void TestDeviceText::theDefaultsShowHoweverTheMovieComes()
{
    QFETCH(Way, way);
    SwfWriter swf(QSize(600, 240), 12, Qt::white);
    const int font = swf.defineDeviceFont(QStringLiteral("_sans"));
    swf.place(swf.defineText(ChineseLine, font, TextPx, Qt::black, Lesson), 1);
    swf.place(swf.defineText(LatinLine, font, TextPx, Qt::black, Latin), 2);
    if (way == Way::BigFile)
        swf.defineSound(QList<qint16>(600000, 0), 22050); // never started
    swf.showFrame();
    const QByteArray movie = way == Way::CompressedFile || way == Way::Fed
                                 ? SwfWriter::compressed(swf.bytes(), SwfWriter::Compression::Zlib)
                                 : swf.bytes();
    if (way == Way::BigFile)
        QVERIFY(movie.size() > 1024 * 1024); // the size the player reads a file itself from
    const QImage stage = play(movie, way);
    QVERIFY(!stage.isNull());
    QVERIFY(ink(stage.copy(ChineseLine)) > 1500);
    QVERIFY(differs(stage, reference(Style::Sans)) < 5);
}

void TestDeviceText::boldAndItalicStay_data()
{
    QTest::addColumn<QString>("font");
    QTest::newRow("sans") << QStringLiteral("_sans");
    QTest::newRow("song") << QString::fromUtf8("宋体");
    QTest::newRow("kai") << QString::fromUtf8("楷体");
}

void TestDeviceText::boldAndItalicStay()
{
    QFETCH(QString, font);
    const QImage regular = play(textMovie({font})).copy(ChineseLine);
    const QImage bold = play(textMovie({font, true, false})).copy(ChineseLine);
    const QImage italic = play(textMovie({font, false, true})).copy(ChineseLine);
    // Bold strokes are thicker; italic ones lean, with about as much ink.
    QVERIFY2(ink(bold) > ink(regular) * 11 / 10,
             qPrintable(QStringLiteral("%1 against %2").arg(ink(bold)).arg(ink(regular))));
    QVERIFY(differs(italic, regular) > 30);
    QVERIFY(qAbs(ink(italic) - ink(regular)) < ink(regular) / 5);
}

void TestDeviceText::anEmbeddedFontIsDrawnAsEmbedded()
{
    // The movie's own "宋体" has one glyph, a solid square: what shows is squares.
    SwfWriter swf(QSize(600, 240), 12, Qt::white);
    QPainterPath square;
    square.addRect(100, -800, 800, 800);
    const int font = swf.defineFont(QString::fromUtf8("宋体"), {{QChar(0x4e2d), square}});
    swf.place(
        swf.defineText(ChineseLine, font, TextPx, Qt::black, QString::fromUtf8("中中中"), true), 1);
    swf.showFrame();
    const QImage stage = play(swf.bytes());
    QVERIFY(!stage.isNull());
    const int side = TextPx * 800 / SwfWriter::FontEm;
    const int solid = 3 * side * side;
    QVERIFY2(qAbs(ink(stage) - solid) < solid / 5,
             qPrintable(QStringLiteral("%1 dark, squares %2").arg(ink(stage)).arg(solid)));
}

CATALOGUE_TEST_MAIN(TestDeviceText)
#include "tst_devicetext.moc"
