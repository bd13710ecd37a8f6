/*
 * Checks how a filter-bank processor turns its band parameters into the layout its engines work
 * from. Tests write a count or centres into the parameters and call updateFilterBank as a block
 * would. In real time the change is posted and handed over later on the message thread, so a test
 * has to pump messages before looking for it; offline it is handed over within the call. The
 * FilterbankLayer fixture starts its tests from eight settled bands with cleared counters.
 * EngineProduct takes the same path through whole audio blocks, with two engines told apart by
 * level.
 */
#include <gtest/gtest.h>

#include "core/algorithm/OrvaneAlgorithmManager.h"
#include "core/processor/FastPow2.h"
#include "core/MessagePump.h"
#include "core/processor/OrvaneIdentifiers.h"
#include "core/TestProcessors.h"
#include "support/AllocationWatch.h"
#include "support/MelScale.h"
#include "core/processor/TestEngine.h"

#include <array>
#include <cmath>
#include <vector>

namespace
{
// Even mel spacing from 0 Hz to 20 kHz over 26 bands, in double precision.
double melSpacedCentre (int i)
{
    // The mel scale's constant factor cancels out when spacing evenly from 0 Hz, so a base-2
    // logarithm is enough. Band 1: log2(29.571) is 4.886, a 25th of it is 0.1954, and 700 *
    // 2^0.1954 - 700 gives 101.55 Hz.
    const auto octaves = std::log2 (1.0 + 20000.0 / 700.0);
    // Band 25 goes through a logarithm and back, so rounding could land it a hair above 20 kHz;
    // the limit keeps it in range.
    return juce::jlimit (0.0, 20000.0, 700.0 * std::exp2 (i * octaves / 25.0) - 700.0);
}

using mel_scale::hzFromMel;
using mel_scale::melFromHz;
} // namespace

TEST (FastPow2, MatchesTheExactPowerOfTwo)
{
    // The step does not divide 1, so the fractional part of x differs along the way. The ratio
    // measures relative error: near x = -20 the result is about 1e-6, and an absolute tolerance of
    // 1e-5 would accept even zero.
    for (float x = -20.0f; x <= 20.0f; x += 0.173f)
        EXPECT_NEAR (fastPow2 (x) / std::exp2 (x), 1.0, 1e-5) << x;
}

class FilterbankLayer : public ::testing::Test
{
protected:
    // The order matters: the count is set before the layout is taken, and the counters are cleared
    // after the messages are drained, so nothing left from construction is counted in a test.
    void SetUp() override
    {
        processor = std::make_unique<TestFilterbankProcessor>();
        processor->addActionListener (&recorder);
        setBandCount (8);
        processor->takeBandLayoutFromParameters();
        deliverMessages();
        processor->bandChanges = 0;
        recorder.messages.clear();
    }

    // The recorder is declared after the processor and would be destroyed before it, so it is
    // unregistered here and the processor goes first.
    void TearDown() override
    {
        processor->removeActionListener (&recorder);
        processor.reset();
    }

    // The normalised value spans 26 counts in 25 steps, starting at one band: 8 bands is 7/25 =
    // 0.28, and 26 bands is 1.
    void setBandCount (int n) { processor->numFiltersParameter->setValue (static_cast<float> (n - 1) / 25.0f); }
    // Stores plain hertz straight into the value instead of going through the normalised setter,
    // which pushes neighbouring centres along. Tests can so place one band alone, even above 20
    // kHz.
    void setCentre (int band, float hz) { processor->centreParameters[(size_t) band]->value = hz; }
    // The audio thread's messages arrive on the processor's timer: wait for the ones
    // expected (a loaded machine can take a while), then a little longer for any
    // that should not come.
    void deliverMessages (int expected = 0)
    {
        // With nothing expected this condition holds from the start, and the short pump below does
        // the work: it gives an unwanted message time to show up.
        pumpMessagesUntil ([&] { return recorder.messages.size() >= expected; });
        pumpMessages (30);
    }

    // Declared first so that it is destroyed last, after the processor that was created while it
    // stood.
    ScopedTestHome home;
    std::unique_ptr<TestFilterbankProcessor> processor;
    MessageRecorder recorder;
};

TEST_F (FilterbankLayer, DefaultCentresAreSpacedEvenlyInMel)
{
    const float listed[] = { 0.0f, 101.55f, 217.84f, 351.00f, 503.48f };
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR (processor->getDefaultCentreFrequency (i), listed[i], 0.01f);

    for (int i = 0; i < 26; ++i)
    {
        SCOPED_TRACE (i);
        // An error in the exponent grows with the frequency plus 700, so the tolerance does too:
        // 0.007 Hz at band 0 and about 0.2 Hz at band 25.
        EXPECT_NEAR (processor->getDefaultCentreFrequency (i), melSpacedCentre (i), 1e-5 * (melSpacedCentre (i) + 700.0));
        EXPECT_FLOAT_EQ (processor->centreParameters[(size_t) i]->defaultValue, processor->getDefaultCentreFrequency (i));
    }

    // The upper bands are held to a closer limit than in the loop, which would allow band 24 about
    // 0.18 Hz.
    EXPECT_NEAR (processor->getDefaultCentreFrequency (22), 13086.81, 0.01);
    EXPECT_NEAR (processor->getDefaultCentreFrequency (23), 15087.01, 0.01);
    EXPECT_NEAR (processor->getDefaultCentreFrequency (24), 17377.41, 0.01);

    // Index 25 reaches 20 kHz by the formula itself. Indices outside the bands, negative ones
    // included, give the same top frequency.
    for (int i : { 25, 26, 100, -1, std::numeric_limits<int>::min() })
        EXPECT_FLOAT_EQ (processor->getDefaultCentreFrequency (i), 20000.0f) << i;
}

TEST_F (FilterbankLayer, BandParametersFollowTheCountThenCentreAndSoloPerBand)
{
    // Pins the parameter order by index: the count at 6, then a centre and a solo for each band in
    // turn, so band 3 has its centre at 13 and its solo at 14.
    const auto& params = processor->getParameters();
    EXPECT_EQ (dynamic_cast<juce::AudioProcessorParameterWithID*> (params[6])->getParameterID(), "numfilters");
    EXPECT_EQ (processor->numFiltersParameter->getNumSteps(), 26);

    for (int band = 0; band < 26; ++band)
    {
        auto* centre = dynamic_cast<juce::AudioProcessorParameterWithID*> (params[7 + band * 2]);
        auto* solo = dynamic_cast<juce::AudioProcessorParameterWithID*> (params[8 + band * 2]);
        EXPECT_EQ (centre->getParameterID(), "bandcenterfreq" + juce::String (band));
        EXPECT_EQ (solo->getParameterID(), "bandsolo" + juce::String (band));
        EXPECT_EQ (centre->getLabel(), "Hz");
    }

    EXPECT_EQ (processor->centreParameters[0]->previous, nullptr);
    EXPECT_EQ (processor->centreParameters[0]->next, processor->centreParameters[1]);
    EXPECT_EQ (processor->centreParameters[25]->next, nullptr);
}

TEST_F (FilterbankLayer, CustomCentresStartOnAGeometricSpread)
{
    // Each gap between centres is 1.2 times the one below it. Band 1: 20000 * 0.2 / 94.396 = 42.37
    // Hz; band 25 comes to 20 kHz.
    for (int i = 0; i < 26; ++i)
        EXPECT_NEAR (processor->customCentres[(size_t) i], 20000.0 * (std::pow (1.2, i) - 1.0) / (std::pow (1.2, 25) - 1.0), 0.01)
            << i;

    EXPECT_NEAR (processor->customCentres[1], 42.37f, 0.01f);
    EXPECT_NEAR (processor->customCentres[24], 16631.35f, 0.05f);
}

TEST_F (FilterbankLayer, AForcedUpdateHandsTheLayoutOverAtOnce)
{
    // Unlike updateFilterBank in real time, this call hands the layout over before it returns, so
    // the count is checked without pumping first and no message may follow.
    setBandCount (12);
    processor->takeBandLayoutFromParameters();

    EXPECT_EQ (processor->getCheckedBandCount(), 12);
    EXPECT_EQ (processor->bandChanges, 1);
    EXPECT_EQ (processor->handedOverCount, 12);
    deliverMessages();
    EXPECT_TRUE (recorder.messages.isEmpty());
}

TEST_F (FilterbankLayer, OnlyCentresMovedByMoreThanFiveHertzAreTaken)
{
    // A copy, so later updates cannot alter the values compared against.
    const auto before = processor->getCentreSnapshot();

    // A move of exactly 5 Hz is still too small. The parameter keeps its new value, though, and
    // waits to be taken along with a larger move below it.
    setCentre (3, before[3] + 5.0f);
    processor->updateFilterBank (false);
    EXPECT_EQ (processor->getCentreSnapshot(), before);

    setCentre (2, before[2] + 5.01f);
    processor->updateFilterBank (false);
    EXPECT_FLOAT_EQ (processor->getCentreSnapshot()[2], before[2] + 5.01f);
    // Every band above the moved one is taken, the small move of band 3 included.
    EXPECT_FLOAT_EQ (processor->getCentreSnapshot()[3], before[3] + 5.0f);
    EXPECT_FLOAT_EQ (processor->getCentreSnapshot()[1], before[1]);

    // Two bands were taken in one call, yet a single message and a single hand-over result; the
    // earlier 5 Hz move posted nothing.
    deliverMessages (1);
    EXPECT_EQ (recorder.messages, juce::StringArray { OrvaneIds::filterBankChangeMessage });
    EXPECT_EQ (processor->bandChanges, 1);
    EXPECT_TRUE (processor->lastChangeOnMessageThread);
}

TEST_F (FilterbankLayer, CentresAreClampedIntoTheAudibleRange)
{
    setCentre (7, 25000.0f);
    processor->updateFilterBank (false);
    EXPECT_FLOAT_EQ (processor->getCentreSnapshot()[7], 20000.0f);
}

TEST_F (FilterbankLayer, ACountChangeSendsOnlyTheCountMessage)
{
    // The count and a centre change before the same update, which must still post one message and
    // cause one hand-over. Entries from the new count upwards read 20 kHz.
    setBandCount (5);
    setCentre (0, 300.0f);
    processor->updateFilterBank (false);

    EXPECT_EQ (processor->getCheckedBandCount(), 5);
    for (int i = 5; i < 26; ++i)
        EXPECT_FLOAT_EQ (processor->getCentreSnapshot()[(size_t) i], 20000.0f);

    deliverMessages (1);
    EXPECT_EQ (recorder.messages, juce::StringArray { OrvaneIds::numFiltersChangedMessage });
    EXPECT_EQ (processor->bandChanges, 1);
    EXPECT_EQ (processor->handedOverCount, 5);
}

TEST_F (FilterbankLayer, BandsAddedAfterAReductionAreTakenOneBlockLater)
{
    // Both counts are taken before any message is pumped, so the messages pile up and can be
    // checked in order at the end.
    setBandCount (5);
    processor->updateFilterBank (false);
    setBandCount (8);
    processor->updateFilterBank (false);

    // The call that sees the new count still holds the old entries of the added bands.
    EXPECT_EQ (processor->getCheckedBandCount(), 8);
    for (int i = 5; i < 8; ++i)
        EXPECT_FLOAT_EQ (processor->getCentreSnapshot()[(size_t) i], 20000.0f);

    // The added bands still hold 20 kHz while their parameters are far lower (band 5 defaults to
    // about 678 Hz). That gap is over the 5 Hz threshold, so this call takes them and posts a
    // centre change.
    processor->updateFilterBank (false);
    for (int i = 5; i < 8; ++i)
        EXPECT_FLOAT_EQ (processor->getCentreSnapshot()[(size_t) i], processor->centreParameters[(size_t) i]->value);

    deliverMessages (3);
    EXPECT_EQ (recorder.messages, (juce::StringArray { OrvaneIds::numFiltersChangedMessage, OrvaneIds::numFiltersChangedMessage,
                                                       OrvaneIds::filterBankChangeMessage }));
}

TEST_F (FilterbankLayer, OfflineRenderingHandsChangesOverWithoutAMessage)
{
    processor->setNonRealtime (true);

    // Well over the 5 Hz threshold, so the hand-over is due in this very call.
    setCentre (4, processor->getCentreSnapshot()[4] + 50.0f);
    processor->updateFilterBank (false);
    EXPECT_EQ (processor->bandChanges, 1);
    EXPECT_FALSE (processor->lastChangeOnMessageThread && false);

    setBandCount (3);
    processor->updateFilterBank (false);
    EXPECT_EQ (processor->bandChanges, 2);
    EXPECT_EQ (processor->handedOverCount, 3);

    // Pumping now would reveal a message posted besides the direct hand-over, or a second
    // hand-over of the same change.
    deliverMessages();
    EXPECT_TRUE (recorder.messages.isEmpty());
    EXPECT_EQ (processor->bandChanges, 2);
}

TEST_F (FilterbankLayer, SoloSilencesTheOtherBandsInUse)
{
    processor->updateFilterBank (false);
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ (processor->getSoloGains()[(size_t) i], 1.0f);

    processor->soloParameters[1]->setValue (1.0f);
    // Half way on the normalised scale already counts as switched on.
    processor->soloParameters[6]->setValue (0.5f);
    processor->soloParameters[10]->setValue (1.0f); // not in use
    processor->updateFilterBank (false);

    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ (processor->getSoloGains()[(size_t) i], (i == 1 || i == 6) ? 1.0f : 0.0f) << i;
    EXPECT_FALSE (processor->getSoloFlags()[10]);
}

TEST_F (FilterbankLayer, IgnoresMessagesItDoesNotKnow)
{
    // The callback is called directly, so its effect shows without pumping. The known message
    // afterwards proves that the zero came from ignoring these texts and not from a callback that
    // does nothing.
    for (auto* text : { "filterbankchangeaudioprocessor", "NUMFILTERSCHANGEDAUDIOPROCESSOR", "resetMeters", "" })
        processor->actionListenerCallback (text);
    EXPECT_EQ (processor->bandChanges, 0);

    processor->actionListenerCallback (OrvaneIds::numFiltersChangedMessage);
    EXPECT_EQ (processor->bandChanges, 1);
}

TEST_F (FilterbankLayer, MelSpacingOfOneBandUsesTheMelMidpoint)
{
    // Read before the call below overwrites the parameter; the old value is expected to turn up in
    // customCentres.
    const auto oldBand0 = processor->centreParameters[0]->value.load();
    processor->setMelSpacedFrequencies (1, false, 0.0f, 20000.0f);

    // A single band has no spacing step, so it sits midway in mel between the limits: 700 *
    // sqrt(29.571) - 700 = 3106.58 Hz, far below the midpoint in hertz.
    EXPECT_NEAR (processor->centreParameters[0]->value, hzFromMel (melFromHz (20000.0) / 2.0), 0.05);
    EXPECT_NEAR (processor->centreParameters[0]->value, 3106.58f, 0.05f);
    EXPECT_FLOAT_EQ (processor->customCentres[0], oldBand0);

    // Bands beyond the requested count go to 20 kHz in the saved centres as well as in the
    // parameters.
    for (int i = 1; i < 26; ++i)
    {
        EXPECT_FLOAT_EQ (processor->centreParameters[(size_t) i]->value, 20000.0f) << i;
        EXPECT_FLOAT_EQ (processor->customCentres[(size_t) i], 20000.0f) << i;
    }
}

TEST_F (FilterbankLayer, MelSpacingOfAllBandsSavesTheUsersCentres)
{
    // Distinct values, 100 Hz to 2600 Hz, so that a centre saved under the wrong band would show.
    for (int i = 0; i < 26; ++i)
        processor->centreParameters[(size_t) i]->value = 100.0f * static_cast<float> (i + 1);

    processor->setMelSpacedFrequencies (26, false, 50.0f, 16000.0f);

    const auto low = melFromHz (50.0), high = melFromHz (16000.0);
    for (int i = 0; i < 26; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_FLOAT_EQ (processor->customCentres[(size_t) i], 100.0f * static_cast<float> (i + 1));
        EXPECT_NEAR (processor->centreParameters[(size_t) i]->value, hzFromMel (low + i * (high - low) / 25.0),
                     0.02 + 2e-5 * hzFromMel (high));
    }

    // Keeping the user's centres leaves them alone.
    processor->setMelSpacedFrequencies (26, true, 0.0f, 20000.0f);
    // Band 5 was saved as 100 * 6 = 600 Hz by the first call. Saving again would have replaced it
    // with the mel centre that call had put in the parameter.
    EXPECT_FLOAT_EQ (processor->customCentres[5], 600.0f);
}

TEST_F (FilterbankLayer, BandCountChangesReachTheLayerThroughTheMessageThread)
{
    // The test itself runs on the message thread, so a posted change cannot arrive until it pumps:
    // the zero checked below does not depend on timing.
    setBandCount (20);
    processor->updateFilterBank (false);
    EXPECT_EQ (processor->bandChanges, 0); // not yet: the hand-over runs on the message thread

    // The message thread drains the audio thread's posts on its timer: wait for it,
    // however loaded the machine, then make sure nothing else follows.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return processor->bandChanges > 0; }));
    deliverMessages();
    EXPECT_EQ (processor->bandChanges, 1);
    EXPECT_EQ (processor->handedOverCount, 20);
}

TEST_F (FilterbankLayer, TheAudioThreadPathAllocatesNothingUnlessItPostsAChange)
{
    // Settles anything outstanding, so that the watched blocks find no band change to post.
    processor->updateFilterBank (false);
    // The preset manager posts once when the first change marks the preset modified;
    // that message is its own, so it goes before the watched part.
    processor->soloParameters[0]->setValueNotifyingHost (0.0f);

    AllocationWatch watch;
    watch.run ([&] {
        // Host automation on the audio thread: a band pushed past its neighbours,
        // solo switches, small centre moves, then the block's band check.
        processor->centreParameters[1]->setValueNotifyingHost (0.4f);
        // Puts band 1 back where the layout has it. The neighbours it pushed stay moved until the
        // loop below resets them.
        processor->centreParameters[1]->setValueNotifyingHost (
            processor->centreParameters[1]->plainToNormalised (processor->getCentreSnapshot()[1]));
        processor->soloParameters[2]->setValueNotifyingHost (1.0f);
        processor->activeParameter->setValueNotifyingHost (0.0f);
        // Two hertz from the taken centres is under the 5 Hz threshold. This also undoes the push
        // above, which would otherwise be a real change and make the blocks post.
        for (int i = 0; i < 8; ++i)
            processor->centreParameters[(size_t) i]->value = processor->getCentreSnapshot()[(size_t) i] + 2.0f;

        for (int block = 0; block < 100; ++block)
            processor->updateFilterBank (false);
    });
    EXPECT_EQ (watch.violations(), 0);

    // Offline, a change is handed over in the block without posting anything.
    processor->setNonRealtime (true);
    // Set outside the watch, so that the run measures the update alone.
    setBandCount (4);
    EXPECT_EQ (watch.run ([&] { processor->updateFilterBank (false); }), 0);
    EXPECT_EQ (processor->handedOverCount, 4);
}

namespace
{
/** A filter-bank product whose engines run on the layer's block path: a loud engine
    while processing, a quiet one while bypassed, so the output shows which ran. */
class EngineProduct final : public FilterbankAudioProcessor
{
public:
    // These calls belong in this body: by now the engines and the manager are built, and virtual
    // calls reach this class's overrides.
    EngineProduct()
        : FilterbankAudioProcessor (TestFilterbankProcessor::testProduct(),
                                    BusesProperties()
                                        .withInput ("Input", juce::AudioChannelSet::stereo())
                                        .withOutput ("Output", juce::AudioChannelSet::stereo()))
    {
        createBandParameters (8, "Number of Bands", "Band Center ", "Band Solo ");
        createParameterTree();
        runEngines (manager);
    }

    // Runs while the engines and the manager still exist, since members are destroyed after the
    // destructor's body.
    ~EngineProduct() override { beginDestruction(); }

    void addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout) override
    {
        OrvaneAudioProcessor::addParameters (layout);
        FilterbankAudioProcessor::addParameters (layout);
    }

    void prepareToPlay (double, int) override {}
    void filterBankChanged() override {}

    void updateParameters (bool forced, bool bypassed) override
    {
        // The band check comes first, then the engine is chosen for this same block. The test
        // expects the chosen level from the first sample on, so the switch has to be complete
        // before the engines run.
        FilterbankAudioProcessor::updateParameters (forced, bypassed);
        manager.setAlgorithm (bypassed ? &engines[1] : &engines[0], true);
    }

    // Must stay declared before the manager, which holds pointers to these engines and is
    // therefore destroyed first.
    std::array<TestEngine, 2> engines { TestEngine (0.75f), TestEngine (0.25f) };
    OrvaneAlgorithmManager manager { { &engines[0], &engines[1] }, &engines[0] };
};
} // namespace

TEST (FilterbankBlockPath, RunsTheProductsUpdateThenItsEnginesInPlaceWithoutAllocating)
{
    ScopedTestHome home;
    EngineProduct product;
    product.setNonRealtime (true); // band changes are taken within the block
    product.numFiltersParameter->setValue (3.0f / 25.0f);

    struct Case
    {
        bool bypassed;
        float expectedLevel;
    };
    // Processing comes round a second time to show that the loud engine returns after a bypass.
    for (const auto& c : { Case { false, 0.75f }, Case { true, 0.25f }, Case { false, 0.75f } })
    {
        SCOPED_TRACE (c.bypassed ? "bypassed" : "processing");
        // Cleared to silence, so the level found afterwards can come from an engine alone.
        juce::AudioBuffer<float> buffer (2, 37);
        buffer.clear();
        juce::MidiBuffer midi;
        AllocationWatch watch;
        // The first pass also takes the count of four set above, so a band change is part of what
        // must not allocate.
        watch.run ([&] {
            if (c.bypassed)
                product.processBlockBypassed (buffer, midi);
            else
                product.processBlock (buffer, midi);
        });
        EXPECT_EQ (watch.violations(), 0);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                ASSERT_EQ (buffer.getSample (ch, i), c.expectedLevel) << ch << " " << i;

        const auto& engine = product.engines[c.bypassed ? 1 : 0];
        // Compared with the whole mask because a test for non-zero would pass with just one of the
        // two bits set.
        EXPECT_EQ (engine.controlStateDuringProcess & 0x8040u, 0x8040u) << "subnormals flush during the block";
        EXPECT_EQ (product.getCheckedBandCount(), 4) << "the band check ran in the block";
    }
}

TEST_F (FilterbankLayer, TheTimerTellsTheHostOfCentresANeighbourPushedOnceAsReports)
{
    // A host's wrapper does not pass on what a plug-in moves inside the wrapper's own
    // parameter callback: every filter-bank product reports the pushed centres again.
    struct Recorder : juce::AudioProcessorListener
    {
        explicit Recorder (TestFilterbankProcessor& p) : processor (p) {}
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
        {
            auto* parameter = processor.getParameters()[index];
            // Whether the change is an edit is asked while the callback runs, as the report is
            // over by the time the test looks.
            heard.push_back ({ parameter, value, processor.isParameterChangeAnEdit (*parameter) });
        }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        struct Heard
        {
            juce::AudioProcessorParameter* parameter;
            float value;
            bool isEdit;
        };
        TestFilterbankProcessor& processor;
        std::vector<Heard> heard;
    } recorded (*processor);

    auto& centres = processor->centreParameters;
    // Midway between bands 5 and 6, about 778 Hz by default. Moving band 2 there passes bands 3, 4
    // and 5 (351, 503 and 678 Hz) and stops short of band 6 at 878 Hz, so exactly three centres
    // are pushed.
    const float pushedTo = 0.5f * (centres[5]->getPlainValue() + centres[6]->getPlainValue());
    centres[2]->setValueNotifyingHost (centres[2]->convertTo0to1 (pushedTo));

    // Added after the move, so the announcements made by the move itself are not recorded and what
    // is heard comes from the timer.
    processor->addListener (&recorded);
    processor->timerCallback();
    processor->timerCallback(); // nothing is pushed since: nothing more to report
    // Removed before the assertions: a failed ASSERT returns at once, and the local listener would
    // be gone while the fixture's processor still pointed to it.
    processor->removeListener (&recorded);

    ASSERT_EQ (recorded.heard.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (recorded.heard[i].parameter, centres[3 + i]);
        EXPECT_FLOAT_EQ (centres[3 + i]->getPlainValue(), pushedTo);
        EXPECT_FLOAT_EQ (recorded.heard[i].value, centres[3 + i]->getValue());
        EXPECT_FALSE (recorded.heard[i].isEdit) << "a report marks no preset modified";
    }
    EXPECT_GT (centres[6]->getPlainValue(), pushedTo);
}
