#include "fillermovie.h"
#include "movies/movieverdicts.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

// Whether cache files hold whole movies: told without reading on the caller's thread, and read
// once for each version of a file.
class TestMovieVerdicts : public QObject
{
    Q_OBJECT
private slots:
    void readOffTheCallersThread();
    void oneReadForEachVersion();
    void aClickGoesFirst();
    void ownDownloadsAreTakenAsWhole_data();
    void ownDownloadsAreTakenAsWhole();

private:
    QString write(const QString &name, const QByteArray &contents);

    QTemporaryDir m_folder;
};

namespace
{

// A zlib-compressed movie of about `size` bytes inflated, and one cut short.
QByteArray compressedMovie(int size)
{
    QByteArray body(size - 8, Qt::Uninitialized);
    for (int i = 0; i < body.size(); ++i)
        body[i] = char((i * 7919) >> 5);
    QByteArray movie("CWS\x0a", 4);
    movie.resize(8);
    qToLittleEndian<quint32>(quint32(size), movie.data() + 4);
    return movie + qCompress(body).mid(4); // qCompress puts the length in front
}

} // namespace

QString TestMovieVerdicts::write(const QString &name, const QByteArray &contents)
{
    const QString path = m_folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestMovieVerdicts::readOffTheCallersThread()
{
    MovieVerdicts verdicts;
    const QString whole = write(QStringLiteral("whole.swf"), compressedMovie(4000000));
    const QByteArray movie = compressedMovie(4000000);
    const QString cut = write(QStringLiteral("cut.swf"), movie.left(movie.size() / 2));
    const QString missing = m_folder.filePath(QStringLiteral("missing.swf"));

    // No file needs no reading: answered within the call.
    QCOMPARE(verdicts.known(missing), std::optional<bool>(false));
    QList<bool> answers;
    verdicts.ask(missing, this, [&](bool w) { answers << w; });
    QCOMPARE(answers, QList<bool>{false});

    // A file not seen before is answered later, from the event loop.
    answers.clear();
    verdicts.ask(whole, this, [&](bool w) { answers << w; });
    verdicts.ask(cut, this, [&](bool w) { answers << !w; });
    QVERIFY(answers.isEmpty());
    QCOMPARE(verdicts.known(whole), std::nullopt);
    QTRY_COMPARE_WITH_TIMEOUT(answers, (QList<bool>{true, true}), 20000);
    QCOMPARE(verdicts.known(whole), std::optional<bool>(true));
    QCOMPARE(verdicts.known(cut), std::optional<bool>(false));

    // An answer for an asker that is gone is dropped.
    auto *gone = new QObject;
    bool called = false;
    write(QStringLiteral("other.swf"), fillerMovie(500));
    verdicts.ask(m_folder.filePath(QStringLiteral("other.swf")), gone,
                 [&](bool) { called = true; });
    delete gone;
    QTRY_VERIFY(verdicts.known(m_folder.filePath(QStringLiteral("other.swf"))).has_value());
    QVERIFY(!called);
}

void TestMovieVerdicts::oneReadForEachVersion()
{
    MovieVerdicts verdicts;
    const QByteArray movie = compressedMovie(300000);
    const QString path = write(QStringLiteral("movie.swf"), movie);
    bool whole = false;
    verdicts.ask(path, this, [&](bool w) { whole = w; });
    QTRY_VERIFY(whole);

    // The same size and time but other bytes: still the version already judged, so not read.
    QFile file(path);
    const QDateTime modified = QFileInfo(path).lastModified();
    QVERIFY(file.open(QIODevice::ReadWrite));
    file.seek(100);
    file.write(QByteArray(1000, 'x'));
    file.flush();
    QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
    file.close();
    QCOMPARE(verdicts.known(path), std::optional<bool>(true));

    // A new time is a new version: read again, and found broken.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(modified.addSecs(1), QFileDevice::FileModificationTime));
    file.close();
    QCOMPARE(verdicts.known(path), std::nullopt);
    std::optional<bool> answer;
    verdicts.ask(path, this, [&](bool w) { answer = w; });
    QTRY_COMPARE(answer, std::optional<bool>(false));
}

void TestMovieVerdicts::aClickGoesFirst()
{
    MovieVerdicts verdicts;
    QStringList names;
    // The clicked movie is a small one and the others big, so that which answer comes first
    // tells which read began first, however busy the machine: reading one big movie takes more
    // than ten times reading the small one.
    for (int i = 0; i < 6; ++i) {
        names << QStringLiteral("movie%1.swf").arg(i);
        write(names.last(), compressedMovie(i == 5 ? 200000 : 6000000));
    }
    // All asked at once, as the marks do; the last by a click.
    QStringList order;
    for (const QString &name : std::as_const(names)) {
        verdicts.ask(
            m_folder.filePath(name), this, [&order, name](bool) { order << name; },
            name == names.last());
    }
    QTRY_COMPARE_WITH_TIMEOUT(order.size(), 6, 20000);
    // One file may already be under way when the click asks; the click's is read beside it.
    QVERIFY2(order.indexOf(QStringLiteral("movie5.swf")) <= 1, qPrintable(order.join(' ')));
}

void TestMovieVerdicts::ownDownloadsAreTakenAsWhole_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<std::optional<bool>>("known");
    // The program wrote all of it: no need to inflate it again.
    QTest::newRow("a compressed movie")
        << compressedMovie(100000).left(5000) << std::optional(true);
    // Not a movie at all (a server's error page): judged by reading, as any file.
    QTest::newRow("not a movie") << QByteArray("<html>gone</html>") << std::optional<bool>();
}

void TestMovieVerdicts::ownDownloadsAreTakenAsWhole()
{
    QFETCH(QByteArray, contents);
    QFETCH(std::optional<bool>, known);
    MovieVerdicts verdicts;
    const QString path = write(QStringLiteral("downloaded.swf"), contents);
    verdicts.vouch(path);
    QCOMPARE(verdicts.known(path), known);
}

QTEST_GUILESS_MAIN(TestMovieVerdicts)
#include "tst_movieverdicts.moc"
