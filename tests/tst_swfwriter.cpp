// Reads back what SwfWriter writes, with a reader of its own, and checks the demo movies that the
// build writes into DEMO_DIR.

#include "boxmovie.h"
#include "moviecolour.h"
#include "movies/movietable.h"
#include "swfwriter.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QtEndian>

namespace
{

enum TagCode {
    End = 0,
    ShowFrame = 1,
    SetBackgroundColor = 9,
    DefineSound = 14,
    StartSound = 15,
    PlaceObject2 = 26,
    RemoveObject2 = 28,
    DefineShape3 = 32,
    FileAttributes = 69,
};

using Tag = std::pair<int, QByteArray>;

int u16(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

qint64 u32(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

QByteArray rgb(QColor colour)
{
    const char bytes[] = {char(colour.red()), char(colour.green()), char(colour.blue())};
    return QByteArray(bytes, 3);
}

// Reads count bits from bit position at on, most significant first.
quint32 bits(const QByteArray &bytes, qint64 &at, int count)
{
    quint32 value = 0;
    for (int i = 0; i < count; ++i, ++at) {
        const quint8 byte = at / 8 < bytes.size() ? quint8(bytes[at / 8]) : 0;
        value = value << 1 | (byte >> (7 - at % 8) & 1);
    }
    return value;
}

qint32 signedBits(const QByteArray &bytes, qint64 &at, int count)
{
    const quint32 value = bits(bytes, at, count);
    return count == 0 ? 0 : qint32(value << (32 - count)) >> (32 - count);
}

// Xmin, Xmax, Ymin, Ymax; leaves at on the next byte.
QList<int> readRect(const QByteArray &bytes, qint64 &at)
{
    const int count = int(bits(bytes, at, 5));
    QList<int> rect;
    for (int i = 0; i < 4; ++i)
        rect << signedBits(bytes, at, count);
    at = (at + 7) / 8 * 8;
    return rect;
}

QTransform readMatrix(const QByteArray &bytes, qint64 &at)
{
    qreal m11 = 1, m12 = 0, m21 = 0, m22 = 1;
    if (bits(bytes, at, 1)) {
        const int count = int(bits(bytes, at, 5));
        m11 = signedBits(bytes, at, count) / 65536.0;
        m22 = signedBits(bytes, at, count) / 65536.0;
    }
    if (bits(bytes, at, 1)) {
        const int count = int(bits(bytes, at, 5));
        m12 = signedBits(bytes, at, count) / 65536.0;
        m21 = signedBits(bytes, at, count) / 65536.0;
    }
    const int count = int(bits(bytes, at, 5));
    const qreal dx = signedBits(bytes, at, count) / 20.0;
    const qreal dy = signedBits(bytes, at, count) / 20.0;
    return QTransform(m11, m12, m21, m22, dx, dy);
}

// Checks the header and the tag layout of a movie and hands back its tags, End left out.
void readMovie(const QByteArray &file, QSize stage, int framesPerSecond, QList<Tag> *tags)
{
    QVERIFY(file.size() > 20);
    QCOMPARE(file.left(3), QByteArray("FWS"));
    QCOMPARE(int(file[3]), 10);
    QCOMPARE(u32(file, 4), qint64(file.size()));
    qint64 bit = 64;
    QCOMPARE(readRect(file, bit), (QList<int>{0, stage.width() * 20, 0, stage.height() * 20}));
    int at = int(bit / 8);
    QCOMPARE(u16(file, at), framesPerSecond * 256);
    const int frameCount = u16(file, at + 2);
    at += 4;

    int showFrames = 0;
    for (;;) {
        QVERIFY(at + 2 <= file.size());
        const int code = u16(file, at) >> 6;
        int length = u16(file, at) & 0x3f;
        at += 2;
        if (length == 0x3f) {
            QVERIFY(at + 4 <= file.size());
            length = int(u32(file, at));
            at += 4;
            QVERIFY2(length >= 63, "long header on a short tag");
        }
        QVERIFY(length >= 0 && at + length <= file.size());
        if (code == End) {
            QCOMPARE(length, 0);
            break;
        }
        if (code == ShowFrame) {
            QCOMPARE(length, 0);
            ++showFrames;
        }
        tags->append({code, file.mid(at, length)});
        at += length;
    }
    QCOMPARE(at, file.size());
    QCOMPARE(showFrames, frameCount);
    QVERIFY(!tags->isEmpty());
    QCOMPARE(tags->first().first, int(FileAttributes));
}

// Checks a DefineShape3 body with one solid fill that every edge uses: each outline closes and
// stays inside the bounds. Hands back the bounds in twips and the fill colour.
void readShape(const QByteArray &body, QList<int> *bounds, QColor *fill)
{
    qint64 bit = 16;
    *bounds = readRect(body, bit);
    const QList<int> &b = *bounds;
    const int at = int(bit / 8);
    QVERIFY(at + 8 <= body.size());
    QCOMPARE(int(body[at]), 1);     // fill styles
    QCOMPARE(int(body[at + 1]), 0); // solid
    *fill = QColor(quint8(body[at + 2]), quint8(body[at + 3]), quint8(body[at + 4]),
                   quint8(body[at + 5]));
    QCOMPARE(int(body[at + 6]), 0); // line styles
    bit = (at + 7) * 8;
    const int fillBits = int(bits(body, bit, 4));
    const int lineBits = int(bits(body, bit, 4));

    QPoint pen, start;
    bool filled = false;
    int edges = 0;
    for (;;) {
        QVERIFY(bit < body.size() * 8);
        const auto inside = [&](QPoint p) {
            return p.x() >= b[0] && p.x() <= b[1] && p.y() >= b[2] && p.y() <= b[3];
        };
        if (bits(body, bit, 1) == 0) {
            const quint32 flags = bits(body, bit, 5);
            if (flags == 0)
                break;
            QCOMPARE(flags & 0x10, 0u); // new styles
            if (flags & 1) {
                QCOMPARE(pen, start); // the outline before is closed
                const int count = int(bits(body, bit, 5));
                const int x = signedBits(body, bit, count);
                pen = start = QPoint(x, signedBits(body, bit, count));
                QVERIFY(inside(pen));
            }
            if (flags & 2) {
                QCOMPARE(bits(body, bit, fillBits), 1u);
                filled = true;
            }
            if (flags & 4)
                QCOMPARE(bits(body, bit, fillBits), 0u);
            if (flags & 8)
                bits(body, bit, lineBits);
            continue;
        }
        QVERIFY(filled);
        const bool straight = bits(body, bit, 1);
        const int count = int(bits(body, bit, 4)) + 2;
        if (straight) {
            if (bits(body, bit, 1)) {
                const int dx = signedBits(body, bit, count);
                pen += QPoint(dx, signedBits(body, bit, count));
            } else if (bits(body, bit, 1)) {
                pen.ry() += signedBits(body, bit, count);
            } else {
                pen.rx() += signedBits(body, bit, count);
            }
        } else {
            const int cx = signedBits(body, bit, count);
            pen += QPoint(cx, signedBits(body, bit, count));
            QVERIFY(inside(pen));
            const int ax = signedBits(body, bit, count);
            pen += QPoint(ax, signedBits(body, bit, count));
        }
        QVERIFY(inside(pen));
        ++edges;
    }
    QCOMPARE(pen, start);
    QVERIFY(edges > 0);
    QCOMPARE((bit + 7) / 8, qint64(body.size()));
}

} // namespace

class TestSwfWriter : public QObject
{
    Q_OBJECT
private slots:
    void solidColour();
    void shapes_data();
    void shapes();
    void placement_data();
    void placement();
    void sound_data();
    void sound();
    void demoMovies_data();
    void demoMovies();
};

void TestSwfWriter::solidColour()
{
    QList<Tag> tags;
    readMovie(boxMovie(QColor(0, 128, 255), QColor(255, 200, 0)), QSize(400, 300), 12, &tags);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(tags.size(), 5);
    QCOMPARE(tags[1], Tag(SetBackgroundColor, rgb(QColor(0, 128, 255))));
    QCOMPARE(tags[2].first, int(DefineShape3));
    QList<int> bounds;
    QColor fill;
    readShape(tags[2].second, &bounds, &fill);
    QCOMPARE(bounds, (QList<int>{2000, 6000, 1500, 4500}));
    QCOMPARE(fill, QColor(255, 200, 0));
    QCOMPARE(tags[3].first, int(PlaceObject2));
    QCOMPARE(tags[4].first, int(ShowFrame));
}

void TestSwfWriter::shapes_data()
{
    QTest::addColumn<QPainterPath>("path");
    QPainterPath rect, ellipse, open, overlapping, holed;
    rect.addRect(-10.5, 20, 30, 40.25);
    ellipse.addEllipse(QPointF(200, 100), 180, 90);
    open.moveTo(10, 10);
    open.lineTo(50, 10);
    open.lineTo(30, 40);
    overlapping.setFillRule(Qt::WindingFill);
    overlapping.addRect(0, 0, 100, 100);
    overlapping.addEllipse(50, 50, 100, 100);
    holed.addEllipse(0, 0, 100, 100);
    holed.addEllipse(25, 25, 50, 50);
    QTest::newRow("rectangle") << rect;
    QTest::newRow("ellipse") << ellipse;
    QTest::newRow("open outline") << open;
    QTest::newRow("winding fill") << overlapping;
    QTest::newRow("ring") << holed;
}

void TestSwfWriter::shapes()
{
    QFETCH(QPainterPath, path);
    SwfWriter swf(QSize(550, 400), 12, Qt::black);
    swf.defineShape(path, QColor(10, 20, 30, 40));
    swf.showFrame();
    QList<Tag> tags;
    readMovie(swf.bytes(), QSize(550, 400), 12, &tags);
    if (QTest::currentTestFailed())
        return;
    QList<int> bounds;
    QColor fill;
    readShape(tags[2].second, &bounds, &fill);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(fill, QColor(10, 20, 30, 40));
    // The quadratic control points may reach a little beyond the curve, never short of it.
    const QRectF box = path.boundingRect();
    QVERIFY(bounds[0] <= qRound(box.left() * 20) && bounds[1] >= qRound(box.right() * 20));
    QVERIFY(bounds[2] <= qRound(box.top() * 20) && bounds[3] >= qRound(box.bottom() * 20));
    QVERIFY(bounds[1] - bounds[0] <= box.width() * 20 * 1.02 + 1);
    QVERIFY(bounds[3] - bounds[2] <= box.height() * 20 * 1.02 + 1);
}

void TestSwfWriter::placement_data()
{
    QTest::addColumn<QTransform>("matrix");
    QTest::newRow("identity") << QTransform();
    QTest::newRow("translated") << QTransform::fromTranslate(12.35, -3.5);
    QTest::newRow("scaled") << QTransform::fromScale(2, 0.5);
    QTest::newRow("rotated") << QTransform().translate(275, 200).rotate(30);
}

void TestSwfWriter::placement()
{
    QFETCH(QTransform, matrix);
    SwfWriter swf(QSize(550, 400), 12, Qt::black);
    QPainterPath path;
    path.addRect(0, 0, 10, 10);
    const int id = swf.defineShape(path, Qt::red);
    swf.place(id, 3, matrix);
    swf.showFrame();
    swf.move(3, matrix);
    swf.showFrame();
    swf.remove(3);
    swf.showFrame();
    QList<Tag> tags;
    readMovie(swf.bytes(), QSize(550, 400), 12, &tags);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(tags.size(), 9);

    const auto compareMatrix = [&](const QByteArray &bytes, int at) {
        qint64 bit = at * 8;
        const QTransform read = readMatrix(bytes, bit);
        QCOMPARE((bit + 7) / 8, qint64(bytes.size()));
        for (qreal difference : {read.m11() - matrix.m11(), read.m12() - matrix.m12(),
                                 read.m21() - matrix.m21(), read.m22() - matrix.m22()})
            QVERIFY(qAbs(difference) <= 1 / 65536.0);
        QVERIFY(qAbs(read.dx() - matrix.dx()) <= 0.025 && qAbs(read.dy() - matrix.dy()) <= 0.025);
    };
    const QByteArray placed = tags[3].second;
    QCOMPARE(tags[3].first, int(PlaceObject2));
    QCOMPARE(int(placed[0]), 0x06); // character and matrix
    QCOMPARE(u16(placed, 1), 3);
    QCOMPARE(u16(placed, 3), id);
    compareMatrix(placed, 5);
    const QByteArray moved = tags[5].second;
    QCOMPARE(tags[5].first, int(PlaceObject2));
    QCOMPARE(int(moved[0]), 0x05); // matrix, moves
    QCOMPARE(u16(moved, 1), 3);
    compareMatrix(moved, 3);
    QCOMPARE(tags[7], Tag(RemoveObject2, QByteArray("\x03\x00", 2)));
}

void TestSwfWriter::sound_data()
{
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("format");
    // 7 bytes before the samples: 27 samples make the largest tag with the short header.
    QTest::newRow("short tag, 11025 Hz") << 27 << 11025 << 0x36;
    QTest::newRow("long tag, 22050 Hz") << 28 << 22050 << 0x3a;
    QTest::newRow("44100 Hz") << 4410 << 44100 << 0x3e;
}

void TestSwfWriter::sound()
{
    QFETCH(int, samples);
    QFETCH(int, rate);
    QFETCH(int, format);
    QList<qint16> pcm(samples);
    for (int i = 0; i < samples; ++i)
        pcm[i] = qint16(i * 1000 - 12345);
    SwfWriter swf(QSize(550, 400), 12, Qt::black);
    const int id = swf.defineSound(pcm, rate);
    swf.startSound(id);
    swf.showFrame();
    QList<Tag> tags;
    readMovie(swf.bytes(), QSize(550, 400), 12, &tags);
    if (QTest::currentTestFailed())
        return;
    const QByteArray body = tags[2].second;
    QCOMPARE(tags[2].first, int(DefineSound));
    QCOMPARE(body.size(), 7 + 2 * samples);
    QCOMPARE(u16(body, 0), id);
    QCOMPARE(int(quint8(body[2])), format);
    QCOMPARE(u32(body, 3), qint64(samples));
    for (int i = 0; i < samples; ++i)
        QCOMPARE(qint16(u16(body, 7 + 2 * i)), pcm[i]);
    QCOMPARE(tags[3], Tag(StartSound, QByteArray("\x01\x00\x00", 3)));
}

void TestSwfWriter::demoMovies_data()
{
    QTest::addColumn<int>("index");
    const QList<MovieEntry> &rows = MovieTable::rows();
    for (int i = 0; i < rows.size(); ++i)
        QTest::newRow(qPrintable(rows[i].RemotePath)) << i;
}

void TestSwfWriter::demoMovies()
{
    QFETCH(int, index);
    // The empty segment of the remote path is no folder.
    QFile file(
        QDir::cleanPath(QStringLiteral(DEMO_DIR "/") + MovieTable::rows().at(index).RemotePath));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.size() < 30 * 1024);
    QList<Tag> tags;
    readMovie(bytes, QSize(550, 400), 12, &tags);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(tags[1], Tag(SetBackgroundColor, rgb(MovieColour::of(index))));

    int frames = 0, shapes = 0, soundsStarted = 0;
    for (const Tag &tag : std::as_const(tags)) {
        if (tag.first == ShowFrame)
            ++frames;
        if (tag.first == StartSound && frames == 0)
            ++soundsStarted;
        if (tag.first == DefineShape3) {
            QList<int> bounds;
            QColor fill;
            readShape(tag.second, &bounds, &fill);
            if (QTest::currentTestFailed())
                return;
            ++shapes;
        }
    }
    QCOMPARE(frames, 24);
    QCOMPARE(shapes, 5);
    QCOMPARE(soundsStarted, 1);
}

QTEST_GUILESS_MAIN(TestSwfWriter)
#include "tst_swfwriter.moc"
