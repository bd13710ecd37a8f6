#pragma once

#include <cstdint>

/** Watches the global allocation operators on behalf of threads that must not
    allocate, such as the audio thread.

    Linking this library replaces the global operator new / delete (plain, array, sized,
    aligned and no-throw forms). Each thread carries a flag that starts "allowed";
    while it is allowed every allocation passes straight through to malloc/free
    after one test of that flag. A thread that clears its flag has every
    allocation and release it makes counted as a violation and, depending on the
    process-wide mode, reported:

    - mode 1 (the default): a warning is written to standard error;
    - mode 2: an allocation throws std::bad_alloc without allocating; a release
      cannot fail, so it is counted and reported as in mode 1 and then carried out;
    - any other mode: violations are only counted.

    Warnings are written with write(2) from a stack buffer, so reporting never
    allocates itself.

    In a plug-in binary the operators are bound inside that binary only (the
    library target "orvane::allocation_guard_local"): a plug-in never replaces the
    operators of its host or of other plug-ins. Test executables link
    "orvane::allocation_guard", whose operators serve the whole process.
*/
struct AllocatorInterceptor
{
    /** Allows or forbids allocation on the calling thread. Any thread. */
    static void setAllocationsAllowed (bool allowed) noexcept;

    /** True when the calling thread is currently allowed to allocate. */
    static bool areAllocationsAllowed() noexcept;

    /** Whether the calling thread has had a violation since the last call; clears the mark. */
    static bool takeViolationOccurred() noexcept;

    /** The calling thread's violations since the last call; resets the count to 0. */
    static int takeViolationCount() noexcept;

    /** Sets the process-wide reporting mode (1 report, 2 fail allocations, other: count only). */
    static void setMode (int newMode) noexcept;

    /** The process-wide reporting mode. */
    static int getMode() noexcept;
};

/** Forbids allocation on the calling thread for its lifetime and restores the
    previous permission afterwards. For tests and debugging sessions. */
class ScopedAllocationDisabler
{
public:
    ScopedAllocationDisabler() noexcept : wasAllowed (AllocatorInterceptor::areAllocationsAllowed())
    {
        AllocatorInterceptor::setAllocationsAllowed (false);
    }

    ~ScopedAllocationDisabler() { AllocatorInterceptor::setAllocationsAllowed (wasAllowed); }

    ScopedAllocationDisabler (const ScopedAllocationDisabler&) = delete;
    ScopedAllocationDisabler& operator= (const ScopedAllocationDisabler&) = delete;

private:
    bool wasAllowed;
};
