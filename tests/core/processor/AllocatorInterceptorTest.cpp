/*
 * Calls the global operator new and delete in their plain, array, nothrow and aligned forms and
 * checks what the interceptor does with each. A test forbids allocation on its thread, makes the
 * calls, permits allocation again and only then compares three records: the text on standard
 * error, the violation count and the violation flag. The mode decides whether a violation is
 * reported, refused or only counted. StderrCapture collects the text through a pipe, and the
 * fixture clears the shared records around each test.
 */
#include <core/allocation/AllocatorInterceptor.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <new>
#include <string>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace
{
/** Sends standard error into a pipe while alive; text() returns what was written. */
class StderrCapture
{
public:
    StderrCapture()
    {
        // Anything still buffered goes to the real standard error before the descriptor is
        // swapped, so it cannot end up in the captured text.
        std::fflush (stderr);
        savedFd = ::dup (STDERR_FILENO);
        // Nobody reads the pipe until text() is called, so the captured output has to fit into the
        // pipe's buffer; a larger write would block the test.
        EXPECT_EQ (::pipe (fds), 0);
        ::fcntl (fds[0], F_SETFL, O_NONBLOCK);
        ::dup2 (fds[1], STDERR_FILENO);
    }

    ~StderrCapture() { restore(); }

    std::string text()
    {
        // Restoring first closes both write ends, the duplicate on STDERR_FILENO and fds[1], so
        // the loop below reaches the end of the data.
        restore();
        std::string result;
        char chunk[256];

        for (;;)
        {
            const auto count = ::read (fds[0], chunk, sizeof (chunk));

            if (count <= 0)
                break;

            result.append (chunk, static_cast<std::size_t> (count));
        }

        return result;
    }

private:
    void restore()
    {
        // savedFd doubles as the mark that the redirection is active. After text() it is -1, so
        // the destructor does not close the same descriptor numbers again, which could belong to
        // something else by then.
        if (savedFd < 0)
            return;

        ::dup2 (savedFd, STDERR_FILENO);
        ::close (savedFd);
        ::close (fds[1]);
        savedFd = -1;
    }

    int savedFd = -1;
    int fds[2] {};
};

std::string threadLine()
{
    // The longest line is 12 characters of prefix, 16 hex digits, a newline and the terminator, 30
    // bytes in all, so 64 are enough.
    char buffer[64];
    std::snprintf (buffer, sizeof (buffer), "ThreadID: 0x%llx\n",
                   static_cast<unsigned long long> (static_cast<std::uintptr_t> (pthread_self())));
    return buffer;
}

/** Each test starts and ends with a clean record on the test thread and mode 1. */
class AllocationGuard : public ::testing::Test
{
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }

    static void reset()
    {
        // Permission comes first, so that nothing done after it adds a violation to the records
        // cleared below.
        AllocatorInterceptor::setAllocationsAllowed (true);
        AllocatorInterceptor::setMode (1);
        AllocatorInterceptor::takeViolationCount();
        AllocatorInterceptor::takeViolationOccurred();
    }
};
} // namespace

TEST_F (AllocationGuard, AThreadThatNeverDisallowedAllocatesSilently)
{
    StderrCapture capture;
    auto* block = ::operator new (40);
    ::operator delete (block);
    auto* array = new int[10];
    delete[] array;

    EXPECT_EQ (capture.text(), "");
    EXPECT_EQ (AllocatorInterceptor::takeViolationCount(), 0);
    EXPECT_FALSE (AllocatorInterceptor::takeViolationOccurred());
}

TEST_F (AllocationGuard, ModeOneReportsEachViolationAndStillServesMemory)
{
    StderrCapture capture;

    AllocatorInterceptor::setAllocationsAllowed (false);
    auto* block = static_cast<unsigned char*> (::operator new (40));
    // Writing the last of the 40 bytes shows that the full size was served despite the violation.
    block[39] = 1; // the memory is real
    ::operator delete (block);
    auto* array = ::operator new[] (12);
    ::operator delete[] (array);
    ::operator delete (nullptr);
    // Permission must be back before the expected string is built, because its own allocations
    // would otherwise be reported and counted.
    AllocatorInterceptor::setAllocationsAllowed (true);

    // The thread line follows only the plain allocation; the array form and the releases have
    // none. Deleting a null pointer is reported like any other release.
    const auto expected = "!!! WARNING: Illegal allocation of 40 bytes\n" + threadLine()
                          + "!!! WARNING: Illegal deletion\n"
                            "!!! WARNING: Illegal array allocation of 12 bytes\n"
                            "!!! WARNING: Illegal array deletion\n"
                            "!!! WARNING: Illegal deletion\n";
    EXPECT_EQ (capture.text(), expected);
    // Two allocations and three releases make five. Taking the count clears it, hence 0 on the
    // second call, and the flag behaves the same way.
    EXPECT_EQ (AllocatorInterceptor::takeViolationCount(), 5);
    EXPECT_EQ (AllocatorInterceptor::takeViolationCount(), 0);
    EXPECT_TRUE (AllocatorInterceptor::takeViolationOccurred());
    EXPECT_FALSE (AllocatorInterceptor::takeViolationOccurred());
}

TEST_F (AllocationGuard, ModeTwoFailsAllocationsButOnlyReportsReleases)
{
    // Allocated while still permitted, so that there is a real block to release in the forbidden
    // stretch.
    auto* allowedBlock = ::operator new (16);
    AllocatorInterceptor::setMode (2);

    StderrCapture capture;
    bool threw = false;
    bool nothrowGaveNull = false;

    AllocatorInterceptor::setAllocationsAllowed (false);
    try
    {
        // The throw skips the release on the next line, so this block contributes one violation
        // and not two.
        auto* block = ::operator new (40);
        ::operator delete (block);
    }
    catch (const std::bad_alloc&)
    {
        threw = true;
    }
    nothrowGaveNull = (::operator new (8, std::nothrow) == nullptr);
    ::operator delete (allowedBlock); // a release cannot throw: counted and reported
    AllocatorInterceptor::setAllocationsAllowed (true);

    EXPECT_TRUE (threw);
    EXPECT_TRUE (nothrowGaveNull);
    EXPECT_EQ (capture.text(), "!!! WARNING: Illegal deletion\n");
    // The throwing allocation, the nothrow one that gave null and the release make three, although
    // only the release wrote a line.
    EXPECT_EQ (AllocatorInterceptor::takeViolationCount(), 3);
    EXPECT_TRUE (AllocatorInterceptor::takeViolationOccurred());
    EXPECT_FALSE (AllocatorInterceptor::takeViolationOccurred());
}

TEST_F (AllocationGuard, OtherModesOnlyCount)
{
    AllocatorInterceptor::setMode (0);
    StderrCapture capture;

    AllocatorInterceptor::setAllocationsAllowed (false);
    auto* block = ::operator new (24, std::align_val_t { 64 });
    const auto isAligned = reinterpret_cast<std::uintptr_t> (block) % 64 == 0;
    ::operator delete (block, std::align_val_t { 64 });
    AllocatorInterceptor::setAllocationsAllowed (true);

    EXPECT_TRUE (isAligned);
    EXPECT_EQ (capture.text(), "");
    EXPECT_EQ (AllocatorInterceptor::takeViolationCount(), 2);
}

TEST_F (AllocationGuard, ADisallowingThreadDoesNotAffectOtherThreads)
{
    std::atomic<bool> disallowed { false };
    std::atomic<bool> done { false };
    // Starts at -1 so that a thread which never stored its count cannot pass for one that counted
    // 0.
    int otherThreadViolations = -1;

    std::thread audioThread ([&] {
        AllocatorInterceptor::setMode (0);
        AllocatorInterceptor::setAllocationsAllowed (false);
        // Set only after permission is withdrawn, so the main thread allocates while this thread
        // is certainly disallowed. It stays so until done is set.
        disallowed = true;

        while (! done)
            std::this_thread::yield();

        AllocatorInterceptor::setAllocationsAllowed (true);
        otherThreadViolations = AllocatorInterceptor::takeViolationCount();
    });

    while (! disallowed)
        std::this_thread::yield();

    auto* block = ::operator new (100);
    ::operator delete (block);
    const auto mainViolations = AllocatorInterceptor::takeViolationCount();
    done = true;
    // The join also makes the plain int written by the other thread safe to read here.
    audioThread.join();

    EXPECT_EQ (mainViolations, 0);
    EXPECT_EQ (otherThreadViolations, 0);
}

TEST_F (AllocationGuard, ScopedDisablerRestoresThePreviousPermission)
{
    AllocatorInterceptor::setMode (0);
    {
        ScopedAllocationDisabler outer;
        {
            // When the inner scope ends it has to put back what it found, which is "disallowed".
            // Simply allowing again would open the rest of the outer scope.
            ScopedAllocationDisabler inner;
        }
        EXPECT_FALSE (AllocatorInterceptor::areAllocationsAllowed());
    }
    EXPECT_TRUE (AllocatorInterceptor::areAllocationsAllowed());
}
