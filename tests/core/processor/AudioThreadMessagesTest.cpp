/*
 * Posts fixed texts into an AudioThreadMessages queue and checks that they reach a listener of the
 * broadcaster on the message thread. Posting only queues a text; delivery needs deliverPending()
 * or a pumped message loop, so the tests pump before they look at the recorder. One test watches
 * order and allocations from a second thread, the other the limit of the queue.
 */
#include "core/MessagePump.h"

#include <core/allocation/AllocatorInterceptor.h>
#include <core/processor/AudioThreadMessages.h>

#include <gtest/gtest.h>

#include <thread>

namespace
{
struct Recorder : juce::ActionListener
{
    void actionListenerCallback (const juce::String& message) override { messages.add (message); }
    juce::StringArray messages;
};

const char* const texts[] = { "resetMeters", "resetActive", "filterBankChangeAudioProcessor", "numFiltersChangedAudioProcessor" };
} // namespace

TEST (AudioThreadMessages, ArriveOnTheMessageThreadInOrderWithTheirTextsAndPostingNeverAllocates)
{
    juce::ActionBroadcaster broadcaster;
    Recorder recorder;
    broadcaster.addActionListener (&recorder);
    AudioThreadMessages messages (broadcaster);

    // Three rounds of all four texts from another thread, as the audio thread posts them.
    int violations = -1;
    bool allAccepted = true;
    std::thread audio ([&] {
        // In mode 0 an allocation would be counted without being reported or refused, so the count
        // alone decides the test.
        AllocatorInterceptor::setMode (0);
        AllocatorInterceptor::takeViolationCount();
        {
            const ScopedAllocationDisabler noAllocation;
            // post() stands on the left of the && so that it still runs after a refusal; the other
            // way round, one refusal would skip all later posts.
            for (int round = 0; round < 3; ++round)
                for (auto* text : texts)
                    allAccepted = messages.post (text) && allAccepted;
        }
        violations = AllocatorInterceptor::takeViolationCount();
    });
    audio.join();
    AllocatorInterceptor::setMode (1);

    EXPECT_TRUE (allAccepted);
    EXPECT_EQ (violations, 0);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return recorder.messages.size() == 12; }));

    // Message i must be text i % 4: message 6, for instance, is texts[2] from the second round.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ (recorder.messages[i], texts[i % 4]) << i;
    broadcaster.removeActionListener (&recorder);
}

TEST (AudioThreadMessages, AFullQueueRefusesFurtherMessagesUntilTheMessageThreadDrainsIt)
{
    juce::ActionBroadcaster broadcaster;
    Recorder recorder;
    broadcaster.addActionListener (&recorder);
    AudioThreadMessages messages (broadcaster);

    // The message loop is not pumped here, so nothing drains the queue while it is being filled.
    for (int i = 0; i < AudioThreadMessages::capacity; ++i)
        ASSERT_TRUE (messages.post (texts[0])) << i;
    EXPECT_FALSE (messages.post (texts[1]));

    messages.deliverPending();
    EXPECT_TRUE (messages.post (texts[1]));
    // The full queue plus the one accepted after draining; the refused post must leave no trace.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return recorder.messages.size() == AudioThreadMessages::capacity + 1; }));
    EXPECT_EQ (recorder.messages[AudioThreadMessages::capacity], texts[1]);
    // indexOf finds the first occurrence, so the refused copy of the same text cannot have arrived
    // earlier.
    EXPECT_EQ (recorder.messages.indexOf (texts[1]), AudioThreadMessages::capacity);
    broadcaster.removeActionListener (&recorder);
}
