#pragma once

#include <QByteArray>

// Keeps the program and the web engine's processes from growing movie after movie. Each movie
// gets an engine instance of its own, and the engine's threads free its big buffers (textures,
// compiled code) when it goes; glibc, left to itself, keeps freed blocks for reuse in each
// thread's heap, and the processes grew by a hundred megabytes and more over an afternoon of
// movies. Here, big blocks are mapped on their own and given back when freed. Elsewhere than
// glibc, nothing changes.
class MemoryTuning
{
public:
    // For this process: before the engine starts.
    static void apply();
    // Gives free memory back to the system; a few milliseconds, when no movie plays.
    static void trim();

    // While one lives, this process keeps blocks of up to a few megabytes in its heaps: the
    // network code's buffers are that big, and mapping and unmapping each of them cost more CPU
    // than the transfer itself (docs/performance.md, "The player and its engine"). After, the
    // usual thresholds again, and the heaps trimmed.
    class ForTransfers
    {
    public:
        ForTransfers();
        ~ForTransfers();
        ForTransfers(const ForTransfers &) = delete;
        ForTransfers &operator=(const ForTransfers &) = delete;
    };

    // While one lives, the processes started (the engine's, as it starts) map smaller blocks on
    // their own than this process does; after, the environment is as it was, so that nothing
    // else started inherits it.
    class ForChildren
    {
    public:
        ForChildren();
        ~ForChildren();
        ForChildren(const ForChildren &) = delete;
        ForChildren &operator=(const ForChildren &) = delete;

    private:
        QByteArray m_saved;
        bool m_wasSet = false;
    };
};
