#include "player/enginesetup.h"

#include "player/memorytuning.h"
#include "player/playerscheme.h"

#include <QCoreApplication>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace EngineSetup
{

namespace
{

// Adds `flag` to Chromium's flags unless they already have `key`.
void addFlag(QByteArray &flags, const char *key, const char *flag)
{
    if (!flags.contains(key))
        flags += flag;
}

} // namespace

void apply()
{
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
#ifdef Q_OS_UNIX
    // Chromium will not run its sandbox as root; for any other user it stays on.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
    MemoryTuning::apply();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The catalogue keeps nothing between runs, not even compiled shaders.
    QCoreApplication::setAttribute(Qt::AA_DisableShaderDiskCache);
}

} // namespace EngineSetup
