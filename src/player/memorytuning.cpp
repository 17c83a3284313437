#include "player/memorytuning.h"

#include <QtGlobal>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace
{

constexpr int MapThreshold = 64 * 1024;    // blocks this big or bigger are mapped on their own
constexpr int TrimThreshold = 1024 * 1024; // free memory above a heap's top is given back

// The engine's processes map blocks from 16 KB up: the script engine's worker threads (its
// compilers among them) work in blocks of 16 to 32 KB, which otherwise stay in those threads'
// heaps once freed. This process keeps the larger threshold: with 16 KB here too, test runs
// crashed inside the software GL driver (docs/performance.md, "Memory thresholds").
constexpr int ChildMapThreshold = 16 * 1024;
constexpr int ChildTrimThreshold = 128 * 1024;

// While big transfers run: blocks up to this size stay in the heaps.
constexpr int TransferMapThreshold = 4 * 1024 * 1024;
constexpr int TransferTrimThreshold = 8 * 1024 * 1024;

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

MemoryTuning::ForTransfers::ForTransfers()
{
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, TransferMapThreshold);
    mallopt(M_TRIM_THRESHOLD, TransferTrimThreshold);
#endif
}

MemoryTuning::ForTransfers::~ForTransfers()
{
    apply();
    trim();
}

MemoryTuning::ForChildren::ForChildren()
    : m_saved(qgetenv(TunablesVariable))
    , m_wasSet(qEnvironmentVariableIsSet(TunablesVariable))
{
#ifdef __GLIBC__
    QByteArray tunables = m_saved;
    if (!tunables.isEmpty())
        tunables += ':';
    tunables += "glibc.malloc.mmap_threshold=" + QByteArray::number(ChildMapThreshold) +
                ":glibc.malloc.trim_threshold=" + QByteArray::number(ChildTrimThreshold);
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
