#include "player/memorytuning.h"

#include <QtGlobal>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace
{

// Blocks this big or bigger are mapped on their own. The engine's compilers and the renderer's
// threads allocate many blocks of 16 to 64 KB and free them a little later; kept in the threads'
// heaps, they held about 10 MB in the renderer alone.
constexpr int MapThreshold = 16 * 1024;
constexpr int TrimThreshold = 128 * 1024; // free memory above a heap's top is given back

const char TunablesVariable[] = "GLIBC_TUNABLES";

} // namespace

void MemoryTuning::apply()
{
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, MapThreshold);
    mallopt(M_TRIM_THRESHOLD, TrimThreshold);
#endif
}

void MemoryTuning::trim()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

MemoryTuning::ForChildren::ForChildren()
    : m_saved(qgetenv(TunablesVariable))
    , m_wasSet(qEnvironmentVariableIsSet(TunablesVariable))
{
#ifdef __GLIBC__
    QByteArray tunables = m_saved;
    if (!tunables.isEmpty())
        tunables += ':';
    tunables += "glibc.malloc.mmap_threshold=" + QByteArray::number(MapThreshold) +
                ":glibc.malloc.trim_threshold=" + QByteArray::number(TrimThreshold);
    qputenv(TunablesVariable, tunables);
#endif
}

MemoryTuning::ForChildren::~ForChildren()
{
#ifdef __GLIBC__
    if (m_wasSet)
        qputenv(TunablesVariable, m_saved);
    else
        qunsetenv(TunablesVariable);
#endif
}
