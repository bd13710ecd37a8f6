/*
 * Pins what hosts, sessions and the editor rely on in the parameters: their order and identifiers,
 * their names and texts, the meter channel numbers and the limits on band edits. Each test builds
 * a processor without preparing it or playing audio, so parameters and shared state must be usable
 * straight after construction. Band gains are stored as percentages but read and typed as
 * decibels, which makes their text depend on another parameter, the range.
 */
#include <gtest/gtest.h>

#include "TonalisTestHelpers.h"

using namespace tonalis_test;

// The pins mark the ends of each run, so an inserted or moved parameter shifts at least one. From
// 39 the centres and solos alternate, two per band: band b has its centre at 39 + 2b, and 39 + 52
// gives 91 for "drawcurve". The enable switches and scaled gains alternate the same way from 95 up
// to 146.
TEST (TonalisParameters, HostOrderPinsTheTableAndOnlyDeltaHasVersionTwo)
{
    TonalisProcessor p;
    const auto& parameters = p.getParameters();
    ASSERT_EQ (parameters.size(), 148);

    const struct
    {
        int index;
        const char* identifier;
    } pinned[] = { { 0, "active" },
                   { 6, "inputlevel" },
                   { 10, "matcheqactive" },
                   { 12, "bandgain0" },
                   { 37, "bandgain25" },
                   { 38, "numfilters" },
                   { 39, "bandcenterfreq0" },
                   { 40, "bandsolo0" },
                   { 91, "drawcurve" },
                   { 94, "gainRangeControl" },
                   { 95, "enableBand0" },
                   { 96, "scaledbandgain0" },
                   { 146, "scaledbandgain25" },
                   { 147, "delta" } };
    for (const auto& c : pinned)
    {
        SCOPED_TRACE (c.identifier);
        auto* parameter = dynamic_cast<OrvaneParameter*> (parameters[c.index]);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->getParameterID(), c.identifier);
    }

    for (auto* parameter : parameters)
    {
        auto* ranged = dynamic_cast<OrvaneParameter*> (parameter);
        EXPECT_EQ (ranged->getVersionHint(), ranged->getParameterID() == "delta" ? 2 : 1) << ranged->getParameterID();
    }
}

TEST (TonalisParameters, NamesLabelsAndDefaults)
{
    TonalisProcessor p;
    EXPECT_EQ (p.getName(), "Orvane Tonalis");
    EXPECT_EQ (find (p, "scaledbandgain3")->getName (100), "Band Gain 4");
    EXPECT_EQ (find (p, "bandcenterfreq9")->getName (100), "Band Center Freq 10");
    EXPECT_EQ (find (p, "bandgain0")->getLabel(), "dB");
    EXPECT_EQ (find (p, "inputlevel")->getLabel(), " dB");
    EXPECT_EQ (find (p, "numfilters")->getCurrentValueAsText(), "26 Band");
    EXPECT_EQ (p.getNumBands(), 26);
    EXPECT_EQ (p.getAlgorithmManager().getCurrentAlgorithm(), p.getEngine (6));
    EXPECT_EQ (p.getSharedState().modules.size(), 14u);

    // Mel-spaced default centres from 0 Hz to 20 kHz.
    const struct
    {
        int band;
        float hz;
    } centres[] = { { 0, 0.0f },      { 1, 101.55f },    { 2, 217.84f },  { 3, 351.00f },
                    { 12, 2857.27f }, { 24, 17377.38f }, { 25, 20000.0f } };
    // The centres are evenly spaced in mel, 2595 log10 (1 + f / 700). 20 kHz is about 3817 mel, a
    // 25th of that is 152.7 mel, and this is 101.55 Hz for band 1. The fixed part of the tolerance
    // serves band 0, where a relative one would be zero.
    for (const auto& c : centres)
        EXPECT_NEAR (get (p, "bandcenterfreq" + juce::String (c.band)), c.hz, 0.05f + 1e-5f * c.hz) << c.band;

    float weightSum = 0.0f;
    for (auto& w : p.getSharedState().bandWeights)
        weightSum += w.load();
    EXPECT_NEAR (weightSum, 1.0f, 1e-5f);
}

// A normalised 0.75 is +50 %, which a 12 dB range shows as 6 dB and a range of -12 dB as -6 dB.
// Halves round upwards, so 1.5 gives "2" but -1.5 gives "-1", and a tiny negative value shows no
// minus sign. A negative number of decimals leaves only the label.
TEST (TonalisParameters, BandGainTextsAreDecibelsOfTheRange)
{
    TonalisProcessor p;
    auto* gain = find (p, "scaledbandgain0");

    const struct
    {
        float range;
        float value;
        int decimals;
        bool label;
        const char* text;
    } toText[] = { { 12.0f, 0.75f, 2, false, "6.00" },  { 12.0f, 0.75f, 1, true, "6.0 dB" },
                   { 12.0f, 1.0f, 0, false, "12" },     { -12.0f, 0.75f, 2, false, "-6.00" },
                   { 7.0f, 0.5f, 2, false, "0.00" },    { 12.0f, 0.5625f, 0, false, "2" },
                   { 12.0f, 0.4375f, 0, false, "-1" },  { 12.0f, 0.4998f, 2, false, "0.00" },
                   { -12.0f, 0.25f, 2, false, "6.00" }, { 12.0f, 0.3f, -1, false, " dB" } };
    auto* scaled = dynamic_cast<OrvaneParameterScaledFloat*> (gain);
    ASSERT_NE (scaled, nullptr);
    for (const auto& c : toText)
    {
        // The text is worked out from the range at the time of the call, so the range has to be
        // set first.
        set (p, "gainRangeControl", c.range);
        EXPECT_EQ (scaled->getTextForValue (c.value, 0, c.decimals, c.label), c.text) << c.range << " " << c.value;
    }

    set (p, "gainRangeControl", 12.0f);
    // The length limit cuts the number alone, "12.00" to "12.", and the label is added afterwards.
    EXPECT_EQ (scaled->getTextForValue (1.0f, 3, 2, true), "12. dB");
    EXPECT_EQ (gain->getText (0.75f, 0), "6.00");
    EXPECT_EQ (gain->getLabel(), "%");

    const struct
    {
        float range;
        const char* text;
        float value;
    } fromText[] = { { 12.0f, "6", 0.75f },  { 12.0f, "-12", 0.0f },  { 12.0f, "30", 1.0f },  { 12.0f, "loud", 0.5f },
                     { 12.0f, "inf", 1.0f }, { 12.0f, "-inf", 0.0f }, { 12.0f, "nan", 0.0f }, { 12.0f, "-6 dB", 0.25f },
                     { -12.0f, "6", 0.25f }, { 0.0f, "6", 0.5f } };
    // Typed decibels are divided by the range and limited: "6" of 12 dB is 50 %, or 0.75, and "30"
    // stops at 1. Text without a number counts as 0 dB, "nan" must still give a value within 0 to
    // 1, and a range of 0 dB gives the middle instead of a division by zero.
    for (const auto& c : fromText)
    {
        set (p, "gainRangeControl", c.range);
        EXPECT_FLOAT_EQ (gain->getValueForText (c.text), c.value) << c.range << " " << c.text;
    }
}

// Channels 0 to 3 are peaks and 4 to 7 RMS levels, then come 26 band inputs from 8 and 26 band
// outputs up to 59.
TEST (TonalisParameters, DisplayChannelsMapTheMetersAndNeverReadOutside)
{
    TonalisProcessor p;
    auto& s = p.getSharedState();
    EXPECT_EQ (p.getDisplayChannel (0), s.inputPeakChannel[0].get());
    EXPECT_EQ (p.getDisplayChannel (3), s.outputPeakChannel[1].get());
    EXPECT_EQ (p.getDisplayChannel (4), s.inputRmsChannel[0].get());
    EXPECT_EQ (p.getDisplayChannel (7), s.outputRmsChannel[1].get());
    EXPECT_EQ (p.getDisplayChannel (8), s.bandInputChannel[0].get());
    EXPECT_EQ (p.getDisplayChannel (33), s.bandInputChannel[25].get());
    EXPECT_EQ (p.getDisplayChannel (59), s.bandOutputChannel[25].get());
    // Every index outside gives the same channel as 34. The smallest int is included because
    // subtracting an offset from it before the range check would overflow.
    for (int outside : { 60, 1000, -1, std::numeric_limits<int>::min() })
        EXPECT_EQ (p.getDisplayChannel (outside), p.getDisplayChannel (34)) << outside;
}

TEST (TonalisParameters, BandEditsRefusePositionsOutsideTheBands)
{
    TonalisProcessor p;
    set (p, "numfilters", 24.0f); // 25 bands
    set (p, "scaledbandgain24", 40.0f);

    p.insertBand (26); // one past the slot after the last band
    p.insertBand (-1);
    EXPECT_EQ (find (p, "numfilters")->getCurrentValueAsText(), "25 Band");
    // With 25 bands, 0 to 24 can be removed, while inserting also accepts 25, the slot behind the
    // last band.
    p.removeBand (-1);
    p.removeBand (25);
    EXPECT_EQ (find (p, "numfilters")->getCurrentValueAsText(), "25 Band");

    p.insertBand (25); // just after the last band: allowed
    EXPECT_EQ (find (p, "numfilters")->getCurrentValueAsText(), "26 Band");
    // The new band starts flat and does not take over the 40 % of its neighbour.
    EXPECT_FLOAT_EQ (get (p, "scaledbandgain25"), 0.0f);
    p.insertBand (0); // full
    EXPECT_EQ (find (p, "numfilters")->getCurrentValueAsText(), "26 Band");

    // More centres than bands are cut to the bands there are.
    std::vector<float> oldCentres { 100.0f, 1000.0f };
    std::vector<float> newCentres (40, 500.0f);
    set (p, "scaledbandgain0", 20.0f);
    set (p, "scaledbandgain1", 60.0f);
    // All new centres lie at 500 Hz, between the old ones at 100 Hz with 20 % and 1000 Hz with 60
    // %. Linear interpolation over frequency therefore gives every band about 37.78 %.
    p.remapBandParameters (oldCentres, newCentres);
    for (int b = 0; b < 26; ++b)
        EXPECT_NEAR (get (p, "scaledbandgain" + juce::String (b)), 20.0f + 40.0f * 400.1f / 900.1f, 0.01f) << b;
}
