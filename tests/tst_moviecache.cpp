/*
 * Builds byte strings that are whole or damaged movies, writes each to a temporary file and checks
 * the verdict of MovieCache::isCached on its path. The _data function pairs contents with the
 * expected verdict, and wholeMovies runs once per row. A second test keeps the contents whole and
 * varies what the path leads to instead: a file, a folder, a link or nothing.
 */
#include "fillermovie.h"
#include "movies/moviecache.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

// Which files in the cache count as a movie there: whole movies only, so that a broken one is
// fetched again instead of playing as nothing for ever.
class TestMovieCache : public QObject
{
    Q_OBJECT
private slots:
    void wholeMovies_data();
    void wholeMovies();
    void whatStandsAtThePath();
};

namespace
{

// A zlib-compressed movie: the uncompressed header, then the body through zlib.
QByteArray compressedMovie(const QByteArray &body)
{
    QByteArray movie("CWS\x0a", 4);
    movie.resize(8);
    // The length field counts the header and the unpacked body: 5000 body bytes give 5008,
    // whatever zlib makes of them.
    qToLittleEndian<quint32>(quint32(8 + body.size()), movie.data() + 4);
    return movie + qCompress(body).mid(4); // qCompress puts the length in front
}

// Twelve header bytes, then five more that storedLength leaves out, then bodyBytes of filler:
// lzmaMovie(40, 40) is 57 bytes long.
QByteArray lzmaMovie(quint32 storedLength, int bodyBytes)
{
    QByteArray movie("ZWS\x0d", 4);
    movie.resize(12);
    qToLittleEndian<quint32>(1000, movie.data() + 4);
    qToLittleEndian<quint32>(storedLength, movie.data() + 8);
    return movie + QByteArray(5 + bodyBytes, '\x5d');
}

} // namespace

void TestMovieCache::wholeMovies_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("whole");
    const QByteArray body(5000, 'b');
    const QByteArray zlib = compressedMovie(body);
    // data() detaches this copy, so zlib itself keeps its right length; 5009 is claimed here for
    // 5008 bytes.
    QByteArray wrongLength = zlib;
    qToLittleEndian<quint32>(quint32(8 + body.size() + 1), wrongLength.data() + 4);

    QTest::newRow("uncompressed, whole") << fillerMovie(300) << true;
    QTest::newRow("uncompressed, more than its length") << fillerMovie(300) + "xyz" << true;
    QTest::newRow("uncompressed, cut short") << fillerMovie(300).left(299) << false;
    QTest::newRow("empty") << QByteArray() << false;
    // Five bytes end inside the length field, which takes bytes 4 to 7.
    QTest::newRow("header only, cut") << QByteArray("FWS\x0a\x10", 5) << false;
    QTest::newRow("no signature") << QByteArray("<html>not found</html>") << false;
    QTest::newRow("zlib, whole") << zlib << true;
    QTest::newRow("zlib, cut short") << zlib.left(zlib.size() - 10) << false;
    QTest::newRow("zlib, body not zlib") << zlib.left(8) + QByteArray(100, 'x') << false;
    QTest::newRow("zlib, length wrong") << wrongLength << false;
    QTest::newRow("lzma, whole") << lzmaMovie(40, 40) << true;
    QTest::newRow("lzma, cut short") << lzmaMovie(40, 39) << false;
}

void TestMovieCache::wholeMovies()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, whole);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("movie.swf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
    // Closing flushes the buffered bytes, so isCached sees the full contents on disk.
    file.close();
    QCOMPARE(MovieCache::isCached(path), whole);
}

void TestMovieCache::whatStandsAtThePath()
{
    QTemporaryDir folder;
    const QDir dir(folder.path());
    QFile movie(dir.filePath(QStringLiteral("movie.swf")));
    QVERIFY(movie.open(QIODevice::WriteOnly));
    movie.write(fillerMovie(100));
    movie.close();
    QVERIFY(dir.mkdir(QStringLiteral("folder.swf")));
    QVERIFY(QFile::link(movie.fileName(), dir.filePath(QStringLiteral("link.swf"))));
    // gone.swf is never created, so this link leads nowhere.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone.swf")),
                        dir.filePath(QStringLiteral("broken.swf"))));

    QVERIFY(MovieCache::isCached(dir.filePath(QStringLiteral("movie.swf"))));
    QVERIFY(MovieCache::isCached(dir.filePath(QStringLiteral("link.swf"))));
    QVERIFY(!MovieCache::isCached(dir.filePath(QStringLiteral("folder.swf"))));
    QVERIFY(!MovieCache::isCached(dir.filePath(QStringLiteral("broken.swf"))));
    QVERIFY(!MovieCache::isCached(dir.filePath(QStringLiteral("missing.swf"))));
}

// The class sits in a .cpp file, so its moc output has to be included below.
QTEST_GUILESS_MAIN(TestMovieCache)
#include "tst_moviecache.moc"
