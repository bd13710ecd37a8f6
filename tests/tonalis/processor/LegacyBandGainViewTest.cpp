// The older band-gain view, read only, tells the host its value again whenever the host
// holds another one, also when its reports wait for the next block (LV2) and the band
// moves before that block.
#include "LegacyBandGainView.h"
#include "support/BareProcessor.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
struct ViewHost : BareProcessor, juce::AudioProcessorParameter::Listener
{
    ViewHost()
    {
        addParameter (band = new OrvaneParameterFloat ({ "gain", 1 }, "Gain", -100.0f, 100.0f, 0.0f, "%"));
        addParameter (range = new OrvaneParameterFloat ({ "range", 1 }, "Range", 0.0f, 24.0f, 12.0f, "dB"));
        addParameter (view = new LegacyBandGainView ({ "view", 1 }, "View", *band, *range));
        changes.prepare (getParameters().size());
        view->hostReports = &reports;
        view->addListener (this);
        hostHolds = view->getValue();
    }
    ~ViewHost() override { view->removeListener (this); }

    const juce::String getName() const override { return "ViewHost"; }
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}

    void parameterValueChanged (int, float newValue) override { hostHolds = newValue; }
    void parameterGestureChanged (int, bool) override {}

    /** One block on a thread of its own, which reports what was noted. */
    void runBlock()
    {
        std::thread ([this] {
            changes.announceNoted ([this] (int index) {
                if (auto* orvane = dynamic_cast<OrvaneParameter*> (getParameters()[index]))
                    orvane->reportValueToListeners();
            });
        }).join();
    }

    OrvaneParameterFloat* band = nullptr;
    OrvaneParameterFloat* range = nullptr;
    LegacyBandGainView* view = nullptr;
    OffAudioThreadChanges changes;
    HostReports reports { changes, HostReports::Route::fromTheNextBlock };
    float hostHolds = 0.0f;
};
} // namespace

TEST (LegacyBandGainView, TheHostHearsTheViewAgainWhenABandMovedBackAfterAWaitingReport)
{
    ViewHost host;

    host.band->setPlainValueNotifyingHost (50.0f); // 6 dB
    host.view->publishIfChanged();
    // The band moves on before the block that makes the report (the match writes it).
    host.band->setPlainValueNotifyingHost (25.0f); // 3 dB
    host.runBlock();
    EXPECT_EQ (host.hostHolds, host.view->getValue()) << "the block reports the view as it is then";

    // A restore puts the band back where the tick saw it: the host holds 3 dB.
    host.band->setPlainValueNotifyingHost (50.0f);
    host.view->publishIfChanged();
    host.runBlock();
    EXPECT_EQ (host.hostHolds, host.view->getValue());
}

TEST (LegacyBandGainView, AValueTheHostSetIsReplacedByTheViewsOwnAtTheNextTick)
{
    ViewHost host;
    host.band->setPlainValueNotifyingHost (50.0f);
    host.view->publishIfChanged();
    host.runBlock();

    host.view->setValueNotifyingHost (0.1f);
    EXPECT_EQ (host.hostHolds, 0.1f);
    host.view->publishIfChanged();
    host.runBlock();
    EXPECT_EQ (host.hostHolds, host.view->getValue());
}
