#include <gtest/gtest.h>

#include "core/MessagePump.h"
#include "core/TestProcessors.h"
#include "core/processor/HostedProcessor.h"
#include "presets/OrvanePresetManager.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace
{
/** A product whose own destructor notes whether the message thread is held while it
    runs: the moment the product's members (its timers, its engines) start to go. */
class DestructionProbe : public TestFilterbankProcessor
{
public:
    explicit DestructionProbe (bool& heldDuringOwnDestructor) : held (heldDuringOwnDestructor) {}
    ~DestructionProbe() override { held = juce::MessageManager::getInstance()->currentThreadHasLockedMessageManager(); }

private:
    bool& held;
};

/** A filter-bank product built the way every product is: its constructor ends by
    applying the user's default preset (createParameterTree), which announces the
    restore with an action message. It then waits until the message thread has
    delivered everything posted so far, so that a message able to reach the instance
    during its construction certainly does so while the construction is still under way. */
class ConstructionProbe : public WithoutAudio<FilterbankAudioProcessor>
{
public:
    ConstructionProbe() : WithoutAudio<FilterbankAudioProcessor> (TestFilterbankProcessor::testProduct(), stereoEffectBuses())
    {
        createBandParameters (8, "Number of Bands", "Band Center ", "Band Solo ");
        createParameterTree();
        messageThreadCaughtUp = waitForMessageThread();
    }

    void addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout) override
    {
        OrvaneAudioProcessor::addParameters (layout);
        FilterbankAudioProcessor::addParameters (layout);
    }

    void filterBankChanged() override { ++bandChanges; }

    void actionListenerCallback (const juce::String& message) override
    {
        if (! whole.load())
            ++callbacksBeforeWhole;
        FilterbankAudioProcessor::actionListenerCallback (message);
    }

    /** Set by the test once create() has returned the finished instance. */
    std::atomic<bool> whole { false };
    std::atomic<int> callbacksBeforeWhole { 0 };
    std::atomic<int> bandChanges { 0 };
    bool messageThreadCaughtUp = false;

private:
    static bool waitForMessageThread()
    {
        // The message queue is delivered in order: once this call has run, so has
        // every message posted before it.
        auto delivered = std::make_shared<juce::WaitableEvent>();
        juce::MessageManager::callAsync ([delivered] { delivered->signal(); });
        return delivered->wait (60000); // only a guard against a message thread that stopped
    }
};

/** The user's default preset for the test product: a state of its code alone. */
void writeDefaultPreset (const ScopedTestHome& home)
{
    const auto file = home.getMusicFolder().getChildFile ("Orvane Audio/Testprod/Presets/.default/default.orv");
    auto* state = new juce::DynamicObject();
    state->setProperty ("plugin_id", TestFilterbankProcessor::testProduct().code);
    auto* preset = new juce::DynamicObject();
    preset->setProperty ("preset_version", "1.0.0");
    preset->setProperty ("processor_state", juce::var (state));
    ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (file.replaceWithText (juce::JSON::toString (juce::var (preset))));
}

/** Destroys the processor on a thread of its own, as hosts do, while this (the
    message) thread keeps delivering messages. */
void destroyOnHostThread (std::unique_ptr<juce::AudioProcessor>& processor)
{
    std::atomic<bool> destroyed { false };
    std::thread host ([&] {
        processor.reset();
        destroyed = true;
    });
    pumpMessagesUntil ([&] { return destroyed.load(); });
    host.join();
}
} // namespace

TEST (HostedProcessor, HoldsTheMessageThreadFromTheFirstStepOfDestruction)
{
    ScopedTestHome home;

    struct Case
    {
        const char* name;
        bool hosted;
        bool heldInProductDestructor;
    };
    // Without the wrapper the base takes the message thread only once the product's
    // own destructor and members are gone: that is the gap the wrapper closes.
    const Case cases[] = { { "as a host gets it", true, true }, { "constructed directly", false, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        bool held = ! c.heldInProductDestructor;
        std::unique_ptr<juce::AudioProcessor> processor (c.hosted ? HostedProcessor<DestructionProbe>::create (held)
                                                                  : new DestructionProbe (held));
        destroyOnHostThread (processor);
        EXPECT_EQ (held, c.heldInProductDestructor);
    }
}

TEST (HostedProcessor, DestroyedOnTheMessageThreadItselfNeedsNoLock)
{
    ScopedTestHome home;
    bool held = false;
    {
        HostedProcessor<DestructionProbe> processor (held);
    }
    // The message thread counts as holding itself; nothing waits for anything.
    EXPECT_TRUE (held);
}

TEST (HostedProcessor, BuiltOnAHostThreadTakesNoMessageThreadCallbackUntilItIsWholeAndItsOwnMessagesAfter)
{
    ScopedTestHome home;
    writeDefaultPreset (home);

    // Built on a thread of its own, as hosts do, while this (the message) thread
    // delivers whatever the construction posts.
    std::unique_ptr<HostedProcessor<ConstructionProbe>> probe;
    std::atomic<bool> created { false };
    std::thread host ([&] {
        probe.reset (HostedProcessor<ConstructionProbe>::create());
        created = true;
    });
    pumpMessagesUntil ([&] { return created.load(); });
    host.join();
    ASSERT_NE (probe, nullptr);
    probe->whole = true;

    ASSERT_TRUE (probe->messageThreadCaughtUp);
    ASSERT_NE (probe->presetManager->getCurrentPreset(), nullptr) << "the default preset's restore was announced";
    EXPECT_EQ (probe->callbacksBeforeWhole.load(), 0) << "a message was delivered into an instance still being built";

    // Whole, it hears its own messages again: a band change the audio thread posts
    // reaches the product on this thread.
    probe->postMessageFromAudioThread (OrvaneIds::numFiltersChangedMessage);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return probe->bandChanges.load() == 1; }));

    std::unique_ptr<juce::AudioProcessor> processor (probe.release());
    destroyOnHostThread (processor);
}

namespace
{
/** A filter-bank product built the usual way (createParameterTree), in whichever
    format JUCE was told the next plug-in is made for. */
class BuiltProduct : public WithoutAudio<FilterbankAudioProcessor>
{
public:
    BuiltProduct() : WithoutAudio<FilterbankAudioProcessor> (TestFilterbankProcessor::testProduct(), stereoEffectBuses())
    {
        createBandParameters (8, "Number of Bands", "Band Center ", "Band Solo ");
        createParameterTree();
    }

    void addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout) override
    {
        OrvaneAudioProcessor::addParameters (layout);
        FilterbankAudioProcessor::addParameters (layout);
    }
    void filterBankChanged() override {}
};

/** Which parameters the processor's listeners heard of on a given thread. */
struct AnnouncementsOnThread final : juce::AudioProcessorListener
{
    explicit AnnouncementsOnThread (int numParameters) : counts ((size_t) numParameters) {}

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
    {
        if (juce::Thread::getCurrentThreadId() == thread.load() && juce::isPositiveAndBelow (index, (int) counts.size()))
            ++counts[(size_t) index];
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    int total() const
    {
        int sum = 0;
        for (const auto& count : counts)
            sum += count.load();
        return sum;
    }

    std::atomic<juce::Thread::ThreadID> thread { nullptr };
    std::vector<std::atomic<int>> counts;
};
} // namespace

// JUCE's LV2 wrapper drops a change it hears on another thread while its audio thread
// applies a host value, and its host never hears of it again: every such change is
// announced again from the next block, in that format only.
TEST (HostedProcessor, AChangeMadeOffTheAudioThreadIsAnnouncedAgainFromTheNextBlockInTheLv2FormatOnly)
{
    ScopedTestHome home;

    struct Case
    {
        const char* name;
        juce::AudioProcessor::WrapperType format;
        int announcementsOfAChangeOnTheMessageThread;
    };
    const Case cases[] = { { "LV2", juce::AudioProcessor::wrapperType_LV2, 1 },
                           { "VST3", juce::AudioProcessor::wrapperType_VST3, 0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // What JUCE's wrapper of that format says before it makes its plug-in.
        juce::AudioProcessor::setTypeOfNextNewPlugin (c.format);
        std::unique_ptr<HostedProcessor<BuiltProduct>> processor (HostedProcessor<BuiltProduct>::create());
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        AnnouncementsOnThread heard (processor->getParameters().size());
        processor->addListener (&heard);

        // A host's audio thread: each block on it, and what the host sets there before it.
        juce::AudioBuffer<float> buffer (2, 64);
        juce::MidiBuffer midi;
        juce::WaitableEvent blockWanted, blockDone;
        std::atomic<bool> running { true };
        std::function<void()> beforeBlock;
        std::thread audio ([&] {
            heard.thread = juce::Thread::getCurrentThreadId();
            while (blockWanted.wait (60000) && running.load())
            {
                if (beforeBlock)
                    beforeBlock();
                processor->processBlock (buffer, midi);
                blockDone.signal();
            }
        });
        const auto runBlock = [&] {
            blockWanted.signal();
            ASSERT_TRUE (blockDone.wait (60000));
        };

        // What the construction changed is behind us.
        runBlock();
        for (auto& count : heard.counts)
            count = 0;

        // The message thread (this one) moves a value, as a timer's report or an editor does.
        auto& scale = *processor->uiScaleParameter;
        scale.setValueNotifyingHost (0.7f);
        runBlock();
        EXPECT_EQ (heard.counts[(size_t) scale.getParameterIndex()].load(), c.announcementsOfAChangeOnTheMessageThread);
        EXPECT_EQ (heard.total(), c.announcementsOfAChangeOnTheMessageThread) << "only what changed";
        runBlock();
        EXPECT_EQ (heard.total(), c.announcementsOfAChangeOnTheMessageThread) << "once";

        // The host's own value on the audio thread is heard where it is set, and only there.
        beforeBlock = [&] { scale.setValueNotifyingHost (0.3f); };
        runBlock();
        beforeBlock = nullptr;
        runBlock();
        EXPECT_EQ (heard.counts[(size_t) scale.getParameterIndex()].load(), c.announcementsOfAChangeOnTheMessageThread + 1);

        running = false;
        blockWanted.signal();
        audio.join();
        processor->removeListener (&heard);
    }
}
