#include <gtest/gtest.h>

#include "TonalisTestHelpers.h"

using namespace tonalis_test;

namespace
{
/** A processor whose match is on (taken by one block) with every band's ratio set. */
std::unique_ptr<TonalisProcessor> withMatchOn (float rangeDb, float amount, float ratio)
{
    auto p = makePrepared (48000.0);
    set (*p, "gainRangeControl", rangeDb);
    set (*p, "matcheqamount", amount);
    set (*p, "matcheqactive", 1.0f);
    juce::AudioBuffer<float> buffer (4, 64);
    juce::MidiBuffer midi;
    buffer.clear();
    p->processBlock (buffer, midi);
    for (auto& r : p->getSharedState().matchRatios)
        r.store (ratio);
    return p;
}
} // namespace

TEST (TonalisMatchWriteBack, RatiosBecomePercentagesOfTheRange)
{
    const struct
    {
        float range;
        float amount;
        float ratio;
        float percent;
    } cases[] = {
        { 12.0f, 100.0f, 2.0f, 50.17f },  // +6.02 dB of a 12 dB range
        { -12.0f, 100.0f, 2.0f, 50.17f }, // the negative range inverts it in the band stage
        { 12.0f, 100.0f, 0.1f, -100.0f }, // -20 dB is limited to the range
        { 12.0f, 100.0f, 0.0f, -100.0f }, // silence stays finite
        { 12.0f, 50.0f, 2.0f, 25.09f },     { 12.0f, -100.0f, 2.0f, -50.17f },
        { 0.05f, 100.0f, 2.0f, 0.0f }, // a range this close to 0 dB moves nothing
        { 24.0f, 100.0f, 1000.0f, 100.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.range) + " dB range, ratio " + juce::String (c.ratio));
        auto p = withMatchOn (c.range, c.amount, c.ratio);
        for (int tick = 0; tick <= 100; ++tick)
            p->timerCallback();
        for (int b : { 0, 13, 25 })
            EXPECT_NEAR (get (*p, "scaledbandgain" + juce::String (b)), c.percent, 0.02f) << b;
    }
}

TEST (TonalisMatchWriteBack, TheCorrectionFadesInOverAHundredTicks)
{
    auto p = withMatchOn (12.0f, 100.0f, 2.0f);
    const auto percent = [&] { return get (*p, "scaledbandgain3"); };

    p->timerCallback();
    EXPECT_FLOAT_EQ (percent(), 0.0f);
    p->timerCallback();
    EXPECT_NEAR (percent(), 0.5017f, 1e-3f);
    for (int tick = 2; tick < 100; ++tick)
        p->timerCallback();
    EXPECT_NEAR (percent(), 0.99f * 50.17f, 0.02f);
    p->timerCallback();
    p->timerCallback();
    EXPECT_NEAR (percent(), 50.17f, 0.02f);

    // Switching off stops the write-back where it is.
    set (*p, "scaledbandgain3", 10.0f);
    set (*p, "matcheqactive", 0.0f);
    juce::AudioBuffer<float> buffer (4, 64);
    juce::MidiBuffer midi;
    buffer.clear();
    p->processBlock (buffer, midi);
    p->timerCallback();
    EXPECT_FLOAT_EQ (percent(), 10.0f);
}
