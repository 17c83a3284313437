// Checks the formats of the pictures and icons written by tools/artwork into SOURCE_DIR, and the
// frame picture as the program holds it.

#include "window/form21.h"
#include "window/pictures.h"
#include "window/rawpicture.h"
#include "window/screenfit.h"

#include <QFile>
#include <QImage>
#include <QTest>
#include <QtEndian>

namespace
{

// Returns an empty array when the file cannot be opened, so a missing file fails the caller's
// first check on the bytes.
QByteArray readResource(const QString &name)
{
    // SOURCE_DIR has to be a string literal for this joining to compile, and the tree it names
    // must still exist when the test runs.
    QFile file(QStringLiteral(SOURCE_DIR "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Does no bounds check: the caller makes sure two bytes exist at the offset. The unsigned read
// keeps values from 0x8000 up positive.
int bigEndian16(const QByteArray &bytes, int at)
{
    return qFromBigEndian<quint16>(bytes.constData() + at);
}

int littleEndian16(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

qint64 littleEndian32(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// The contents of the first segment with this marker before the scan data, or nothing.
QByteArray jpegSegment(const QByteArray &jpeg, quint8 marker)
{
    int at = 2; // after the start-of-image marker
    // Four bytes cover a marker and its length. The walk ends at the scan marker 0xda, since the
    // compressed data after it has no lengths to follow.
    while (at + 4 <= jpeg.size() && quint8(jpeg[at]) == 0xff && quint8(jpeg[at + 1]) != 0xda) {
        // The length counts its own two bytes but not the marker. With 16 at offset 2, the
        // contents are the 14 bytes from 6, and the next marker is at 20.
        const int length = bigEndian16(jpeg, at + 2);
        if (quint8(jpeg[at + 1]) == marker)
            return jpeg.mid(at + 4, length - 2);
        at += 2 + length;
    }
    return {};
}

QImage smallPicture()
{
    QImage picture(3, 2, QImage::Format_ARGB32_Premultiplied);
    picture.fill(qRgba(10, 20, 30, 255));
    // One transparent pixel in the last corner makes a lost alpha channel or a shifted line show
    // in the comparison.
    picture.setPixel(2, 1, qRgba(0, 0, 0, 0));
    return picture;
}

} // namespace

class TestPictures : public QObject
{
    Q_OBJECT
private slots:
    void background();
    void programHoldsTheFramePictureAsDrawn();
    void rawPictureTakesOnlyWholeOnes_data();
    void rawPictureTakesOnlyWholeOnes();
    void page_data();
    void page();
    void icon();
};

void TestPictures::background()
{
    const QByteArray png = readResource(QStringLiteral("window/pictures/background.png"));
    QVERIFY(png.startsWith("\x89PNG\r\n\x1a\n"));
    // IHDR has to be the first chunk of a PNG, which is why the fixed offsets below can be used.
    QCOMPARE(png.mid(12, 4), QByteArray("IHDR"));
    QCOMPARE(qFromBigEndian<quint32>(png.constData() + 16), 1200u);
    QCOMPARE(qFromBigEndian<quint32>(png.constData() + 20), 850u);
    QCOMPARE(int(png[24]), 8); // bits per channel
    QCOMPARE(int(png[25]), 6); // RGBA
    QCOMPARE(int(png[28]), 0); // not interlaced

    const QImage image = QImage::fromData(png);
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    // The middle of the 1200 by 850 picture.
    QCOMPARE(qAlpha(image.pixel(600, 425)), 255);
}

void TestPictures::programHoldsTheFramePictureAsDrawn()
{
    const QImage png(QStringLiteral(SOURCE_DIR "/window/pictures/background.png"));
    const QImage held = Pictures::background(ScreenFit::WindowSize);
    QCOMPARE(held.format(), QImage::Format_ARGB32_Premultiplied);
    // Images of different formats do not compare equal, so the PNG is converted first.
    QCOMPARE(held, png.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

void TestPictures::rawPictureTakesOnlyWholeOnes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("whole");

    const QByteArray whole = RawPicture::encode(smallPicture());
    QTest::newRow("whole") << whole << true;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("header only") << whole.left(16) << false;
    QTest::newRow("a pixel short") << whole.chopped(4) << false;
    QTest::newRow("a pixel over") << whole + QByteArray(4, '\0') << false;
    QTest::newRow("other magic") << QByteArray("RGBA") + whole.mid(4) << false;
    QByteArray narrowLines = whole;
    // Three pixels of 4 bytes need 12. The total length stays as it was, so only the line size can
    // give this row away.
    narrowLines[12] = 8; // bytes per line: less than the width's 3 pixels
    QTest::newRow("lines narrower than the width") << narrowLines << false;
}

void TestPictures::rawPictureTakesOnlyWholeOnes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, whole);
    const QImage image =
        RawPicture::decode(reinterpret_cast<const uchar *>(bytes.constData()), bytes.size());
    // A refused picture is expected as a null image, which equals a default QImage.
    QCOMPARE(image, whole ? smallPicture() : QImage());
}

void TestPictures::page_data()
{
    QTest::addColumn<QString>("name");
    for (int page = 1; page <= 10; ++page) {
        // Pads to two digits: page01.jpg up to page10.jpg.
        const QString name =
            QStringLiteral("window/pictures/page%1.jpg").arg(page, 2, 10, QLatin1Char('0'));
        QTest::newRow(qPrintable(name)) << name;
    }
}

void TestPictures::page()
{
    QFETCH(QString, name);
    const QByteArray jpeg = readResource(name);
    // jpegSegment skips these two bytes unchecked, so they are checked here first.
    QVERIFY(jpeg.startsWith("\xff\xd8"));

    const QByteArray jfif = jpegSegment(jpeg, 0xe0);
    // The explicit length keeps the closing zero byte, where the constructor would otherwise stop.
    QVERIFY(jfif.startsWith(QByteArray("JFIF\0", 5)));
    QCOMPARE(int(jfif[5]), 1); // version 1.01
    QCOMPARE(int(jfif[6]), 1);
    QCOMPARE(int(jfif[7]), 1); // dots per inch
    QCOMPARE(bigEndian16(jfif, 8), 96);
    QCOMPARE(bigEndian16(jfif, 10), 96);

    const QByteArray frame = jpegSegment(jpeg, 0xc0); // baseline
    QVERIFY(!frame.isEmpty());
    QVERIFY(jpegSegment(jpeg, 0xc2).isEmpty());
    // A frame header gives the height before the width: the page is 610 wide and 659 high.
    QCOMPARE(bigEndian16(frame, 1), 659);
    QCOMPARE(bigEndian16(frame, 3), 610);
    QCOMPARE(int(frame[5]), 3);
    QCOMPARE(quint8(frame[7]), quint8(0x22)); // luma 2x2 against halved chroma
}

void TestPictures::icon()
{
    const QByteArray ico = readResource(QStringLiteral("app/icon/catalogue.ico"));
    QVERIFY(ico.size() > 6);
    QCOMPARE(littleEndian16(ico, 2), 1);
    QCOMPARE(littleEndian16(ico, 4), 5);

    const int sizes[] = {256, 48, 32, 24, 16};
    for (int i = 0; i < 5; ++i) {
        const int size = sizes[i];
        // Entries of 16 bytes follow the 6-byte header, so the third starts at 38.
        const int entry = 6 + 16 * i;
        QCOMPARE(quint8(ico[entry]), quint8(size)); // 256 is stored as 0
        QCOMPARE(littleEndian16(ico, entry + 6), 32);
        // An entry holds the byte count at 8 and the data's offset at 12, the reverse of the order
        // mid() takes.
        const QByteArray data =
            ico.mid(int(littleEndian32(ico, entry + 12)), int(littleEndian32(ico, entry + 8)));
        if (size == 256) {
            QVERIFY(data.startsWith("\x89PNG"));
            QCOMPARE(QImage::fromData(data).size(), QSize(256, 256));
        } else {
            QCOMPARE(littleEndian32(data, 0), 40); // BITMAPINFOHEADER
            QCOMPARE(littleEndian32(data, 4), size);
            // The height in an icon's bitmap counts the colour rows and the mask rows together: 96
            // for size 48.
            QCOMPARE(littleEndian32(data, 8), 2 * size);
            QCOMPARE(littleEndian16(data, 14), 32);
        }
        const QImage png(QStringLiteral(SOURCE_DIR "/app/icon/catalogue-%1.png").arg(size));
        // A PNG that fails to load has size 0 by 0 and is caught here.
        QCOMPARE(png.size(), QSize(size, size));
        QVERIFY(png.hasAlphaChannel());
    }
}

// QImage works without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(TestPictures)
#include "tst_pictures.moc"
