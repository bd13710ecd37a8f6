#include "AllocatorInterceptor.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

#include <pthread.h>
#include <unistd.h>

namespace
{
struct ThreadRecord
{
    std::atomic<bool> allocationsAllowed { true };
    std::atomic<int> violationCount { 0 };
    std::atomic<bool> violationOccurred { false };
};

// Constant-initialised, so reaching it needs no constructor call from inside
// the allocation operators. One record per thread, living as long as the thread.
thread_local ThreadRecord threadRecord;

// The reporting mode is deliberately process-wide: it says how the whole
// process reacts to a violation, whichever thread makes it.
std::atomic<int> mode { 1 };

constexpr int reportMode = 1;
constexpr int failMode = 2;

//==============================================================================
/** A fixed-capacity text line built on the stack: reporting must not allocate. */
class LineBuffer
{
public:
    void append (const char* text) noexcept
    {
        while (*text != '\0' && length < sizeof (data))
            data[length++] = *text++;
    }

    void appendDecimal (std::size_t value) noexcept
    {
        char digits[24];
        int count = 0;

        do
        {
            digits[count++] = static_cast<char> ('0' + value % 10);
            value /= 10;
        } while (value != 0);

        while (count > 0 && length < sizeof (data))
            data[length++] = digits[--count];
    }

    void appendHex (std::uintptr_t value) noexcept
    {
        static constexpr char hexDigits[] = "0123456789abcdef";
        char digits[2 * sizeof (value)];
        int count = 0;

        do
        {
            digits[count++] = hexDigits[value & 0xf];
            value >>= 4;
        } while (value != 0);

        append ("0x");

        while (count > 0 && length < sizeof (data))
            data[length++] = digits[--count];
    }

    /** Writes the line to standard error (unbuffered: one write, retried when interrupted). */
    void writeToStandardError() const noexcept
    {
        std::size_t written = 0;

        while (written < length)
        {
            const auto result = ::write (STDERR_FILENO, data + written, length - written);

            if (result < 0)
            {
                if (errno == EINTR)
                    continue;

                return;
            }

            written += static_cast<std::size_t> (result);
        }
    }

private:
    char data[160] {};
    std::size_t length = 0;
};

enum class Operation
{
    allocation,
    arrayAllocation,
    deletion,
    arrayDeletion
};

void reportViolation (Operation operation, std::size_t size) noexcept
{
    // errno belongs to the interrupted code: keep it as it was.
    const auto savedErrno = errno;
    LineBuffer line;

    switch (operation)
    {
    case Operation::allocation:
        line.append ("!!! WARNING: Illegal allocation of ");
        line.appendDecimal (size);
        line.append (" bytes\nThreadID: ");
        line.appendHex (static_cast<std::uintptr_t> (pthread_self()));
        line.append ("\n");
        break;

    case Operation::arrayAllocation:
        line.append ("!!! WARNING: Illegal array allocation of ");
        line.appendDecimal (size);
        line.append (" bytes\n");
        break;

    case Operation::deletion:
        line.append ("!!! WARNING: Illegal deletion\n");
        break;

    case Operation::arrayDeletion:
        line.append ("!!! WARNING: Illegal array deletion\n");
        break;
    }

    line.writeToStandardError();
    errno = savedErrno;
}

/** Counts a violation on this thread unless allocating is allowed here; true when it
    counted one. */
inline bool countViolation() noexcept
{
    auto& record = threadRecord;

    if (record.allocationsAllowed.load (std::memory_order_relaxed))
        return false;

    record.violationOccurred.store (true, std::memory_order_relaxed);
    record.violationCount.fetch_add (1, std::memory_order_relaxed);
    return true;
}

/** Returns normally when the operation may go ahead; throws only for an
    allocation in the failing mode. */
inline void checkAllocation (Operation operation, std::size_t size)
{
    if (! countViolation())
        return;

    const auto currentMode = mode.load (std::memory_order_relaxed);

    if (currentMode == failMode)
        throw std::bad_alloc();

    if (currentMode == reportMode)
        reportViolation (operation, size);
}

/** A release cannot report a failure to its caller, so in the failing mode it
    is reported like in the reporting mode and then carried out. */
inline void checkRelease (Operation operation) noexcept
{
    if (! countViolation())
        return;

    const auto currentMode = mode.load (std::memory_order_relaxed);

    if (currentMode == reportMode || currentMode == failMode)
        reportViolation (operation, 0);
}

inline void* allocateOrThrow (std::size_t size)
{
    // malloc (0) may return null; a replacement operator new must return a
    // unique pointer for a zero-size request.
    if (auto* pointer = std::malloc (size != 0 ? size : 1))
        return pointer;

    throw std::bad_alloc();
}

inline void* allocateAlignedOrThrow (std::size_t size, std::align_val_t alignment)
{
    auto align = static_cast<std::size_t> (alignment);

    if (align < sizeof (void*))
        align = sizeof (void*);

    void* pointer = nullptr;

    if (::posix_memalign (&pointer, align, size != 0 ? size : 1) != 0 || pointer == nullptr)
        throw std::bad_alloc();

    return pointer;
}
} // namespace

//==============================================================================
void AllocatorInterceptor::setAllocationsAllowed (bool allowed) noexcept
{
    threadRecord.allocationsAllowed.exchange (allowed);
}

bool AllocatorInterceptor::areAllocationsAllowed() noexcept
{
    return threadRecord.allocationsAllowed.load();
}

bool AllocatorInterceptor::takeViolationOccurred() noexcept
{
    return threadRecord.violationOccurred.exchange (false);
}

int AllocatorInterceptor::takeViolationCount() noexcept
{
    return threadRecord.violationCount.exchange (0);
}

void AllocatorInterceptor::setMode (int newMode) noexcept
{
    mode.store (newMode);
}

int AllocatorInterceptor::getMode() noexcept
{
    return mode.load();
}

//==============================================================================
// The replaced global operators. Their memory always comes from malloc and goes
// back to free, so blocks that cross between this binary and code using the
// standard library's own operators are released correctly either way.

void* operator new (std::size_t size)
{
    checkAllocation (Operation::allocation, size);
    return allocateOrThrow (size);
}

void* operator new[] (std::size_t size)
{
    checkAllocation (Operation::arrayAllocation, size);
    return allocateOrThrow (size);
}

void* operator new (std::size_t size, std::align_val_t alignment)
{
    checkAllocation (Operation::allocation, size);
    return allocateAlignedOrThrow (size, alignment);
}

void* operator new[] (std::size_t size, std::align_val_t alignment)
{
    checkAllocation (Operation::arrayAllocation, size);
    return allocateAlignedOrThrow (size, alignment);
}

void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return ::operator new (size);
    }
    catch (...)
    {
        return nullptr;
    }
}

void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return ::operator new[] (size);
    }
    catch (...)
    {
        return nullptr;
    }
}

void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    try
    {
        return ::operator new (size, alignment);
    }
    catch (...)
    {
        return nullptr;
    }
}

void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    try
    {
        return ::operator new[] (size, alignment);
    }
    catch (...)
    {
        return nullptr;
    }
}

void operator delete (void* pointer) noexcept
{
    checkRelease (Operation::deletion);
    std::free (pointer);
}

void operator delete (void* pointer, std::size_t) noexcept
{
    checkRelease (Operation::deletion);
    std::free (pointer);
}

void operator delete[] (void* pointer) noexcept
{
    checkRelease (Operation::arrayDeletion);
    std::free (pointer);
}

void operator delete[] (void* pointer, std::size_t) noexcept
{
    checkRelease (Operation::arrayDeletion);
    std::free (pointer);
}

void operator delete (void* pointer, std::align_val_t) noexcept
{
    checkRelease (Operation::deletion);
    std::free (pointer);
}

void operator delete (void* pointer, std::size_t, std::align_val_t) noexcept
{
    checkRelease (Operation::deletion);
    std::free (pointer);
}

void operator delete[] (void* pointer, std::align_val_t) noexcept
{
    checkRelease (Operation::arrayDeletion);
    std::free (pointer);
}

void operator delete[] (void* pointer, std::size_t, std::align_val_t) noexcept
{
    checkRelease (Operation::arrayDeletion);
    std::free (pointer);
}

void operator delete (void* pointer, const std::nothrow_t&) noexcept
{
    ::operator delete (pointer);
}

void operator delete[] (void* pointer, const std::nothrow_t&) noexcept
{
    ::operator delete[] (pointer);
}

void operator delete (void* pointer, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    ::operator delete (pointer, alignment);
}

void operator delete[] (void* pointer, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    ::operator delete[] (pointer, alignment);
}

#if ORVANE_ALLOCATION_GUARD_LOCAL
// Inside a plug-in the operators must serve that binary alone: exported, they
// could be picked up by the host or by other plug-ins loaded after it. The
// compiler ignores visibility attributes on these operators (the standard
// header declares them first), so the symbols are hidden at assembly level;
// the linker then binds every use inside the binary to them directly.
__asm__(".hidden _Znwm\n"
        ".hidden _Znam\n"
        ".hidden _ZnwmSt11align_val_t\n"
        ".hidden _ZnamSt11align_val_t\n"
        ".hidden _ZdlPv\n"
        ".hidden _ZdlPvm\n"
        ".hidden _ZdaPv\n"
        ".hidden _ZdaPvm\n"
        ".hidden _ZdlPvSt11align_val_t\n"
        ".hidden _ZdlPvmSt11align_val_t\n"
        ".hidden _ZdaPvSt11align_val_t\n"
        ".hidden _ZdaPvmSt11align_val_t\n"
        ".hidden _ZnwmRKSt9nothrow_t\n"
        ".hidden _ZnamRKSt9nothrow_t\n"
        ".hidden _ZnwmSt11align_val_tRKSt9nothrow_t\n"
        ".hidden _ZnamSt11align_val_tRKSt9nothrow_t\n"
        ".hidden _ZdlPvRKSt9nothrow_t\n"
        ".hidden _ZdaPvRKSt9nothrow_t\n"
        ".hidden _ZdlPvSt11align_val_tRKSt9nothrow_t\n"
        ".hidden _ZdaPvSt11align_val_tRKSt9nothrow_t\n");
#endif
