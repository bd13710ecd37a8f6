// A host that hands back, after a restore on its thread, a report the plug-in made
// before it: the restored value stays, and nothing else the host sets is lost.
#include "TreeTestProcessor.h"
#include "core/MessagePump.h"
#include "core/TestProcessors.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
constexpr float savedGain = 0.75f, reportedGain = 0.25f, otherGain = 0.5f;

struct HostSet
{
    float value;
    bool onTheRestoringThread;
};

struct EchoCase
{
    const char* name;
    bool restoreOnAHostThread;
    std::vector<HostSet> sets;
    float expected;
};

class HostEcho : public ::testing::TestWithParam<EchoCase>
{
protected:
    ~HostEcho() override { pumpMessages (20); }

    /** Runs on a thread of its own, as a host's thread is to the plug-in. */
    template <typename Work> static void onAnotherThread (Work&& work) { std::thread (std::forward<Work> (work)).join(); }

    ScopedTestHome home;
    TreeTestProcessor processor;
};
} // namespace

TEST_P (HostEcho, TheRestoredValueStaysAndEveryOtherHostSetLands)
{
    const auto& row = GetParam();
    auto& gain = *processor.gain;

    gain.setValueWithGesture (savedGain);
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);

    // The plug-in's own report on its message thread, which the host still holds as the
    // restore begins.
    gain.setValueNotifyingHost (reportedGain);

    const auto restoreAndSet = [&] {
        processor.setStateInformation (saved.getData(), (int) saved.getSize());
        for (const auto& set : row.sets)
            if (set.onTheRestoringThread)
                gain.setValue (set.value);
            else
                onAnotherThread ([&] { gain.setValue (set.value); });
    };

    if (row.restoreOnAHostThread)
        onAnotherThread (restoreAndSet);
    else
        restoreAndSet();

    EXPECT_EQ (gain.getValue(), row.expected);
}

INSTANTIATE_TEST_SUITE_P (
    Cases, HostEcho,
    ::testing::Values (
        EchoCase { "TheEchoIsDropped", true, { { reportedGain, true } }, savedGain },
        EchoCase { "OnlyOnce", true, { { reportedGain, true }, { reportedGain, true } }, reportedGain },
        EchoCase { "TheRestoredValueSetAgainKeepsTheWait", true, { { savedGain, true }, { reportedGain, true } }, savedGain },
        EchoCase { "AnotherValueEndsTheWait", true, { { otherGain, true }, { reportedGain, true } }, reportedGain },
        EchoCase { "AnotherValueLands", true, { { otherGain, true } }, otherGain },
        EchoCase { "OtherThreadsAreNeverDropped", true, { { reportedGain, false } }, reportedGain },
        EchoCase { "ARestoreOnTheMessageThreadAwaitsNoEcho", false, { { reportedGain, true } }, reportedGain }),
    [] (const auto& row) { return std::string (row.param.name); });
