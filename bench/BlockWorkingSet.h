#pragma once

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

/** What one piece of work reads and writes, in bytes of whole 4 KiB pages: the kernel's
    referenced bits are cleared for the whole process, the work runs, and the pages
    /proc/self/smaps then reports as referenced are summed. The same count taken round
    an empty call (the smaps read itself, the stack) is subtracted, so what is left is
    the work's own working set: buffers, tables, filter state and meters alike, whoever
    owns them. Pages are coarser than cache lines, so small scattered state counts as
    a page each; large buffers are counted as they are, except those on transparent huge
    pages, which the kernel marks referenced as a whole: a block laid over a 2 MiB page
    counts 2 MiB once any of it is touched. Linux only; 0 where the kernel
    refuses (no /proc/self/clear_refs). */
namespace blockworkingset
{
inline bool clearReferencedBits()
{
    const int file = ::open ("/proc/self/clear_refs", O_WRONLY);
    if (file < 0)
        return false;
    const bool written = ::write (file, "1", 1) == 1;
    ::close (file);
    return written;
}

/** Sum of the "Referenced:" lines of /proc/self/smaps, in bytes. Reads through a fixed
    buffer so that the count allocates nothing it would then count. */
inline double referencedBytes()
{
    const int file = ::open ("/proc/self/smaps", O_RDONLY);
    if (file < 0)
        return 0.0;
    static char text[1 << 16];
    static const char key[] = "Referenced:";
    constexpr size_t keyLength = sizeof (key) - 1;
    double kilobytes = 0.0;
    size_t kept = 0;
    for (;;)
    {
        const auto got = ::read (file, text + kept, sizeof (text) - 1 - kept);
        if (got <= 0)
            break;
        const size_t length = kept + (size_t) got;
        text[length] = '\0';
        size_t lineStart = 0;
        for (size_t i = 0; i < length; ++i)
            if (text[i] == '\n')
            {
                if (i - lineStart > keyLength && std::memcmp (text + lineStart, key, keyLength) == 0)
                    kilobytes += std::strtod (text + lineStart + keyLength, nullptr);
                lineStart = i + 1;
            }
        kept = length - lineStart;
        std::memmove (text, text + lineStart, kept);
    }
    ::close (file);
    return kilobytes * 1024.0;
}

template <typename Work> double referencedBy (Work&& work)
{
    if (! clearReferencedBits())
        return 0.0;
    work();
    return referencedBytes();
}
} // namespace blockworkingset

/** What one block touches, over a run of consecutive blocks: a block that completes a
    transform frame or a meter batch touches more than one that only fills them, so a
    single block says little. */
struct BlockWorkingSet
{
    double meanBytes = 0.0;
    double largestBytes = 0.0;
};

/** Runs processNextBlock() count times, measuring each call (see above). The idle count
    is the least of as many empty calls, so that a page someone else touched meanwhile
    is not taken off. */
template <typename Work> BlockWorkingSet measureBlockWorkingSet (Work&& processNextBlock, int count = 32)
{
    double idle = -1.0;
    for (int r = 0; r < count; ++r)
    {
        const double empty = blockworkingset::referencedBy ([] {});
        idle = idle < 0.0 || empty < idle ? empty : idle;
    }
    BlockWorkingSet result;
    for (int r = 0; r < count; ++r)
    {
        const double busy = blockworkingset::referencedBy (processNextBlock);
        const double own = busy > idle ? busy - idle : 0.0;
        result.meanBytes += own / count;
        result.largestBytes = own > result.largestBytes ? own : result.largestBytes;
    }
    return result;
}

/** Sets the counters "block_touched_KB" (mean over the run) and "block_touched_max_KB". */
template <typename Work> void countBlockWorkingSet (benchmark::State& state, Work&& processNextBlock)
{
    const auto touched = measureBlockWorkingSet (processNextBlock);
    state.counters["block_touched_KB"] = touched.meanBytes / 1024.0;
    state.counters["block_touched_max_KB"] = touched.largestBytes / 1024.0;
}
