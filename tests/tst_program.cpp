// The program as a user starts it: its own process, a real window, real mouse clicks.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>

class TestProgram : public QObject
{
    Q_OBJECT
private slots:
    void frameButtonEndsTheProgramWithExitCodeZero_data();
    void frameButtonEndsTheProgramWithExitCodeZero();
    void stopSignalEndsTheProgramWithExitCodeZero_data();
    void stopSignalEndsTheProgramWithExitCodeZero();

private:
    static QProcessEnvironment environmentOf(const QTemporaryDir &home,
                                             const QTemporaryDir &noDesktopFiles);
    static QString xdotool(const QStringList &arguments);
    static QList<qint64> childrenOf(qint64 parent);
    static QList<qint64> renderersOf(qint64 program);
};

QString TestProgram::xdotool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    tool.waitForFinished(10000);
    return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
}

QList<qint64> TestProgram::childrenOf(qint64 parent)
{
    QList<qint64> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool isProcess = false;
        const qint64 pid = entry.toLongLong(&isProcess);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!isProcess || !stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...", where the name may hold spaces and parentheses.
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(1).toLongLong() == parent)
            children << pid;
    }
    return children;
}

// The engine's page gets a process of its own, forked by one of the engine's helper processes.
QList<qint64> TestProgram::renderersOf(qint64 program)
{
    QList<qint64> renderers;
    for (qint64 helper : childrenOf(program))
        renderers << childrenOf(helper);
    return renderers;
}

// The user's environment with a home of the test's own.
QProcessEnvironment TestProgram::environmentOf(const QTemporaryDir &home,
                                               const QTemporaryDir &noDesktopFiles)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    for (const char *name :
         {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
        environment.remove(QLatin1String(name));
    // An exit link opens nothing: no browser is named, and no desktop file offers one for web
    // addresses (xdg-open prefers those to BROWSER).
    environment.insert(QStringLiteral("BROWSER"), QStringLiteral("true"));
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), noDesktopFiles.path());
    return environment;
}

void TestProgram::frameButtonEndsTheProgramWithExitCodeZero_data()
{
    QTest::addColumn<bool>("killRenderer");
    QTest::newRow("as started") << false;
    // As a crash or the out-of-memory killer would; the engine starts again.
    QTest::newRow("after its renderer was killed") << true;
}

void TestProgram::frameButtonEndsTheProgramWithExitCodeZero()
{
    QFETCH(bool, killRenderer);
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X display");
    // A home of its own shows whatever the program would leave on disk. Like a desktop session,
    // it has a runtime folder apart from the home for sockets and such.
    QTemporaryDir home;
    QTemporaryDir runtime;
    const QTemporaryDir noDesktopFiles;
    QProcess program;
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.setProcessEnvironment(environmentOf(home, noDesktopFiles));
    program.start(QStringLiteral(CATALOGUE_PROGRAM));
    QVERIFY(program.waitForStarted());

    // The window is made anew for the web engine when the engine starts, right after the first
    // paint, and a click then could be lost; so it is looked up once the engine has loaded its
    // page, which comes after that.
    QVERIFY2(QTest::qWaitFor([&] { return !renderersOf(program.processId()).isEmpty(); }, 30000),
             qPrintable(QString::fromLocal8Bit(program.readAll().right(2000))));
    if (killRenderer) {
        const QList<qint64> killed = renderersOf(program.processId());
        for (qint64 renderer : killed)
            QCOMPARE(::kill(pid_t(renderer), SIGKILL), 0);
        QVERIFY(QTest::qWaitFor(
            [&] {
                const QList<qint64> now = renderersOf(program.processId());
                return std::any_of(now.begin(), now.end(),
                                   [&](qint64 renderer) { return !killed.contains(renderer); });
            },
            30000));
    }
    QRegularExpressionMatch position;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     const QString window =
                         xdotool({QStringLiteral("search"), QStringLiteral("--all"),
                                  QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                  QString::number(program.processId()), QStringLiteral("--name"),
                                  QStringLiteral("^Form21$")})
                             .section(QLatin1Char('\n'), 0, 0);
                     position = QRegularExpression(QStringLiteral("Position: (\\d+),(\\d+)"))
                                    .match(xdotool({QStringLiteral("getwindowgeometry"), window}));
                     return position.hasMatch();
                 },
                 20000),
             qPrintable(QStringLiteral("state %1, output %2")
                            .arg(program.state())
                            .arg(QString::fromLocal8Bit(program.readAll().right(2000)))));
    const int x = position.captured(1).toInt() + 1140;
    const int y = position.captured(2).toInt() + 423;
    xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(y),
             QStringLiteral("click"), QStringLiteral("1")});

    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QStringList written;
    for (QDirIterator it(home.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        // The sound system's client library keeps a link to its runtime folder there.
        if (!path.startsWith(home.filePath(QStringLiteral(".config/pulse"))) &&
            path != home.filePath(QStringLiteral(".config")))
            written << path;
    }
    QVERIFY2(written.isEmpty(), qPrintable(written.join(QLatin1Char('\n'))));
}

void TestProgram::stopSignalEndsTheProgramWithExitCodeZero_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("Ctrl+C in a terminal") << SIGINT;
    QTest::newRow("kill") << SIGTERM;
}

// Stopped as a terminal or a session stops it, once its engine runs, the program shuts down as
// after a quit, and its terminal shows none of the engine's start-up report nor of Qt WebEngine's
// warnings of its own QML types.
void TestProgram::stopSignalEndsTheProgramWithExitCodeZero()
{
    QFETCH(int, signal);
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X display");
    const QTemporaryDir home;
    const QTemporaryDir noDesktopFiles;
    QProcessEnvironment environment = environmentOf(home, noDesktopFiles);
    environment.remove(QStringLiteral("QT_LOGGING_RULES"));
    QProcess program;
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(CATALOGUE_PROGRAM));
    QVERIFY(program.waitForStarted());
    // Peeked, not read: all it prints is looked at once it has ended.
    QVERIFY2(QTest::qWaitFor([&] { return !renderersOf(program.processId()).isEmpty(); }, 30000),
             qPrintable(QString::fromLocal8Bit(program.peek(program.bytesAvailable()))));

    QCOMPARE(::kill(pid_t(program.processId()), signal), 0);
    QVERIFY(program.waitForFinished(20000));
    const QString output = QString::fromLocal8Bit(program.readAll());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == 0, qPrintable(output.right(2000)));
    QVERIFY2(!output.contains(QLatin1String("qt.webenginecontext")), qPrintable(output));
    QVERIFY2(!output.contains(QLatin1String("You should not use it as a QML type")),
             qPrintable(output));
}

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
