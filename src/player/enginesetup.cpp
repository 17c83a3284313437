#include "player/enginesetup.h"

#include "player/memorytuning.h"
#include "player/playerscheme.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLoggingCategory>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWebEngineProfile>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QThread>
#include <QtGlobal>
#include <QtWebEngineQuick>

#include <utility>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace EngineSetup
{

namespace
{

// Mesa's CPU driver draws with this many threads at most, rather than one per core: each frame
// of the player's size wakes them all, and beyond these they cost more than they draw
// (docs/performance.md, "A playing movie's cost").
constexpr int SoftwareGlThreads = 2;

// Adds `flag` to Chromium's flags unless they already have `key`.
void addFlag(QByteArray &flags, const char *key, const char *flag)
{
    if (!flags.contains(key))
        flags += flag;
}

QtMessageHandler shownBy = nullptr;

// Qt WebEngine 6.4's QML module warns of three of its own types as it registers them, whatever
// the program does: nothing a user or a developer can act on.
void leaveOutRegistrationNoise(QtMsgType type, const QMessageLogContext &context,
                               const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QWebEngine")) &&
        message.contains(QLatin1String(" is neither a QObject, nor default- and "
                                       "copy-constructible. You should not use it as a QML type.")))
        return;
    shownBy(type, context, message);
}

QString glRenderer()
{
    QOpenGLContext *shared = QOpenGLContext::globalShareContext();
    if (!shared)
        return QString();
    QOffscreenSurface surface;
    surface.setFormat(shared->format());
    surface.create();
    QOpenGLContext context;
    context.setShareContext(shared);
    context.setFormat(shared->format());
    if (!context.create() || !context.makeCurrent(&surface))
        return QString();
    const auto *name =
        reinterpret_cast<const char *>(context.functions()->glGetString(GL_RENDERER));
    const QString renderer = QString::fromLatin1(name ? name : "");
    context.doneCurrent();
    return renderer;
}

} // namespace

void apply()
{
    // The engine reports its GL, surface and flags as it starts: for a developer, who turns it
    // back on with QT_LOGGING_RULES="qt.webenginecontext.info=true", which overrides this rule.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    shownBy = qInstallMessageHandler(leaveOutRegistrationNoise);
    PlayerScheme::registerScheme();
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    // Without a GPU Chromium refuses WebGL, and Ruffle's fallback renderer draws no filters or
    // blend modes.
    addFlag(flags, "--ignore-gpu-blocklist", " --ignore-gpu-blocklist");
    // Lets the page free a finished movie's memory at once; compiles Ruffle's functions lazily,
    // optimises on one thread and only what runs long, and skips the code-protection system
    // calls this engine makes without memory protection keys: docs/performance.md ("The player
    // and its engine") has the figures behind each.
    addFlag(flags, "--js-flags",
            " --js-flags=--expose-gc,--wasm-lazy-compilation,--wasm-lazy-validation,"
            "--wasm-num-compilation-tasks=1,--wasm-tiering-budget=2000000000,"
            "--no-wasm-write-protect-code-memory");
    // Sound is played from the browser process rather than from a process of its own.
    addFlag(flags, "AudioServiceOutOfProcess", " --disable-features=AudioServiceOutOfProcess");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    // Read by Mesa's CPU driver alone, when it first draws: a GPU's driver has no such threads.
    if (!qEnvironmentVariableIsSet("LP_NUM_THREADS"))
        qputenv("LP_NUM_THREADS",
                QByteArray::number(qMin(QThread::idealThreadCount(), SoftwareGlThreads)));
#ifdef Q_OS_UNIX
    // Chromium will not run its sandbox as root; for any other user it stays on.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
    MemoryTuning::apply();
    QtWebEngineQuick::initialize(); // the OpenGL context the engine and the views share
    // The catalogue keeps nothing between runs, not even compiled shaders or the player's view.
    QCoreApplication::setAttribute(Qt::AA_DisableShaderDiskCache);
    qputenv("QML_DISABLE_DISK_CACHE", "1");
}

bool softwareGl()
{
    static const bool software = [] {
        const QString renderer = glRenderer();
        const bool cpu = renderer.contains(QRegularExpression(
            QStringLiteral("llvmpipe|softpipe|swrast"), QRegularExpression::CaseInsensitiveOption));
        qInfo().noquote() << "OpenGL renderer:" << (renderer.isEmpty() ? "none" : renderer)
                          << (cpu ? "(drawn by the CPU)" : "");
        return cpu;
    }();
    return software;
}

QQuickWebEngineProfile *makeProfile(QObject *parent)
{
    // With a software GL each pass over the picture is the CPU's work, and the driver crashed
    // now and then with two threads of ours drawing in it at once. So there the engine composes
    // its frames in software, keeping WebGL for Ruffle on its GPU thread, the only one that
    // draws with the GL, and the player's view draws them with the CPU. The engine takes its
    // GL from the views' graphics setting when its first profile is made: so that setting
    // changes only after it.
    const bool software = softwareGl();
    if (software) {
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        addFlag(flags, "--disable-gpu-compositing", " --disable-gpu-compositing");
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    }
    auto *profile = new QQuickWebEngineProfile(parent);
    if (static bool set = false; software && !std::exchange(set, true))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    return profile;
}

} // namespace EngineSetup
