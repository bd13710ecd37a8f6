// The parameter table, older states and the band edits of the filter-bank page.
#include "PercivoTestHelpers.h"

using namespace percivo_test;

TEST (PercivoParameters, HostSeesOneHundredParametersInTheirFixedOrder)
{
    PercivoProcessor p;
    const auto& params = p.getParameters();
    // Stops the test on a wrong count, because the loop below indexes all 100 entries.
    ASSERT_EQ (params.size(), 100);

    juce::StringArray expected { "active",
                                 "useOGL",
                                 "showmeters",
                                 "meterbrightness",
                                 "colorscheme",
                                 "uiscale",
                                 "mix",
                                 "page",
                                 "gainreductionspreadmeters",
                                 "drawcurve",
                                 "inputlevel2",
                                 "outputlevel2",
                                 "transientemphasisactive",
                                 "transientemphasis2",
                                 "adaptivetransientactive",
                                 "adaptivetransient",
                                 "transientlength",
                                 "adaptivelengthactive",
                                 "adaptivelength2",
                                 "bandtransactive" };
    // The emphasis identifiers count bands from 1, the centre and solo identifiers below from 0:
    // band 0 is bandtransemph2-1 but bandcenterfreq0.
    for (int b = 1; b <= 26; ++b)
        expected.add ("bandtransemph2-" + juce::String (b));
    expected.add ("delta");
    expected.add ("numfilters");
    // Centre and solo alternate band by band, so band 0 takes positions 48 and 49 and band 25
    // takes 98 and 99.
    for (int b = 0; b < 26; ++b)
        expected.addArray ({ "bandcenterfreq" + juce::String (b), "bandsolo" + juce::String (b) });

    for (int i = 0; i < 100; ++i)
    {
        auto* param = dynamic_cast<OrvaneParameter*> (params[i]);
        ASSERT_NE (param, nullptr);
        EXPECT_EQ (param->getParameterID(), expected[i]) << i;
        // delta alone has version hint 2, although it sits at position 46 and not at the end.
        EXPECT_EQ (param->getVersionHint(), expected[i] == "delta" ? 2 : 1) << expected[i];
        EXPECT_TRUE (param->isAutomatable());
        EXPECT_EQ (param->isMetaParameter(), expected[i].startsWith ("bandcenterfreq")) << expected[i];
    }

    struct Row
    {
        const char* id;
        const char* name;
        const char* unit;
        float defaultValue;
    };
    // Units are compared exactly, including the space in " dB" and "mS ". numfilters holds the
    // band count minus one, so its default of 25 means 26 bands.
    const Row rows[] = {
        { "mix", "Mix", "%", 100.0f },
        { "page", "Parameter Page", "", 1.0f },
        { "gainreductionspreadmeters", "Gain Reduction Spread Meters", "", 1.0f },
        { "inputlevel2", "Input Level", " dB", 0.0f },
        { "transientemphasis2", "Transient Emphasis", "%", 50.0f },
        { "adaptivetransient", "Adaptive Transient", "%", 50.0f },
        { "transientlength", "Transient Length", "mS ", 200.0f },
        { "adaptivelength2", "Adaptive Length", "%", 0.0f },
        { "bandtransactive", "Transient EQ Active", "", 1.0f },
        { "bandtransemph2-1", "Band Transient 1", "dB", 12.0f },
        { "bandtransemph2-26", "Band Transient 26", "dB", 12.0f },
        { "delta", "Delta", "", 0.0f },
        { "numfilters", "Number of Filters", "", 25.0f },
        { "bandcenterfreq0", "Band Center Freq 1", "Hz", 0.0f },
        { "bandcenterfreq25", "Band Center Freq 26", "Hz", 20000.0f },
        { "bandsolo25", "Band Solo 26", "", 0.0f },
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.id);
        auto* param = find (p, r.id);
        ASSERT_NE (param, nullptr);
        EXPECT_EQ (param->getName (100), r.name);
        EXPECT_EQ (param->getLabel(), r.unit);
        EXPECT_NEAR (get (p, r.id), r.defaultValue, 1e-3f);
        // getDefaultValue is normalised to 0..1 and needs converting, while the line above reads
        // the value a new processor starts with. The two must agree.
        EXPECT_NEAR (param->convertFrom0to1 (param->getDefaultValue()), r.defaultValue, 1e-3f);
    }
    EXPECT_EQ (find (p, "numfilters")->getText (0.0f, 20), "1 Band");
    EXPECT_EQ (find (p, "numfilters")->getText (1.0f, 20), "26 Band");

    EXPECT_TRUE (p.isParameterExcluded ("delta"));
    EXPECT_TRUE (p.isParameterExcluded ("drawcurve"));
    EXPECT_TRUE (p.isParameterExcluded ("gainreductionspreadmeters"));
    EXPECT_TRUE (p.isParameterExcluded ("uiscale"));
    EXPECT_FALSE (p.isParameterExcluded ("mix"));
    EXPECT_EQ (p.getName(), "Orvane Percivo");
}

TEST (PercivoParameters, OlderStatesImportTheirIdentifiersAndRanges)
{
    struct Case
    {
        const char* oldId;
        float stored;
        const char* newId;
        float expected;
    };
    // Old amounts are fractions: 0.5 becomes 50 %, and a band's 1.0 becomes 12 dB. Old band
    // identifiers count from 0, so bandtransemph3 lands in bandtransemph2-4. A negative band
    // amount ends at 0 dB, not at −2.4. An unknown identifier leaves mix at its default.
    const Case cases[] = {
        { "transientemphasis", 0.5f, "transientemphasis2", 50.0f },
        { "bandtransemph3", 1.0f, "bandtransemph2-4", 12.0f },
        { "bandtransemph3", -0.2f, "bandtransemph2-4", 0.0f },
        { "bandtransemph30", 1.0f, "bandtransemph2-26", 12.0f }, // outside the bands: ignored
        { "adaptivelength", 0.25f, "adaptivelength2", 25.0f },
        { "meters", 1.0f, "useOGL", 1.0f },
        { "nonsense", 1.0f, "mix", 100.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.oldId) + " " + juce::String (c.stored));
        // Each case gets a new processor, so a value left by an earlier row cannot satisfy a later
        // one.
        PercivoProcessor p;
        p.applyLegacyParameter (c.oldId, c.stored);
        EXPECT_NEAR (get (p, c.newId), c.expected, 1.0e-3f);
    }

    // Values of an older state are read through each parameter's legacy range.
    PercivoProcessor p;
    // The expected length equals 5 + 795 · 0.5⁴ = 54.6875, so the middle of the old range lies far
    // below the middle in milliseconds.
    EXPECT_NEAR (find (p, "transientlength")->legacyRange.convertFrom0to1 (0.5f), 54.6875f, 1e-3f);
    EXPECT_NEAR (find (p, "numfilters")->legacyRange.convertFrom0to1 (1.0f), 25.0f, 1e-3f);
    EXPECT_NEAR (find (p, "page")->legacyRange.convertFrom0to1 (1.0f), 1.0f, 1e-3f);
    // This range covers both signs: −12 + 24 · 0.25 = −6 dB. The renamed bandtransemph identifiers
    // differ, running from 0 dB at 0 to 12 dB at 1.
    EXPECT_NEAR (find (p, "bandtransemph2-7")->legacyRange.convertFrom0to1 (0.25f), -6.0f, 1e-3f);
}

TEST (PercivoParameters, AnOlderHostStateLoadsThroughItsOldIdentifiers)
{
    PercivoProcessor p;
    // Mixes both import paths. transientlength kept its identifier and goes through its legacy
    // range, while the other two are renamed and rescaled: 0.25 to 25 %, and 0.5 for old band 0 to
    // 6 dB in band 1.
    const juce::String legacy =
        R"({"pluginID": "pcv8", "transientlength": 0.5, "transientemphasis": 0.25, "bandtransemph0": 0.5})";
    // The size is in UTF-8 bytes without the terminating zero.
    p.setStateInformation (legacy.toRawUTF8(), (int) legacy.getNumBytesAsUTF8());
    EXPECT_NEAR (get (p, "transientlength"), 54.6875f, 1e-3f);
    EXPECT_NEAR (get (p, "transientemphasis2"), 25.0f, 1e-3f);
    EXPECT_NEAR (get (p, "bandtransemph2-1"), 6.0f, 1e-3f);
}

//==============================================================================
class PercivoBandEdits : public testing::Test
{
protected:
    // Gives every band its own centre and emphasis, also those above the eight in use, so a
    // shifted value shows which band it came from. Band 0 has 100.5 Hz and −10 dB, band 4 has
    // 500.5 Hz and −6 dB. The half hertz reveals where an edit truncates a centre.
    void SetUp() override
    {
        set (p, "numfilters", 7.0f); // 8 bands
        for (int b = 0; b < 26; ++b)
        {
            set (p, "bandcenterfreq" + juce::String (b), 100.0f * (float) (b + 1) + 0.5f);
            set (p, "bandtransemph2-" + juce::String (b + 1), (float) b - 10.0f);
        }
        set (p, "bandsolo3", 1.0f);
    }

    float centre (int b) { return get (p, "bandcenterfreq" + juce::String (b)); }
    // Takes a band counted from 0 like its two neighbours and adds the 1 that the emphasis
    // identifiers need.
    float transient (int b) { return get (p, "bandtransemph2-" + juce::String (b + 1)); }
    float solo (int b) { return get (p, "bandsolo" + juce::String (b)); }

    PercivoProcessor p;
};

TEST_F (PercivoBandEdits, InsertingOpensABandBetweenItsNeighbours)
{
    p.insertBand (4);
    EXPECT_EQ (get (p, "numfilters"), 8.0f);
    // The new band sits halfway between old bands 3 and 4, at 450.5 Hz; unlike the centres that
    // move, it keeps its fraction. It starts at 12 dB and without solo.
    EXPECT_NEAR (centre (4), 0.5f * (400.5f + 500.5f), 0.01f);
    EXPECT_EQ (transient (4), 12.0f);
    EXPECT_EQ (solo (4), 0.0f);
    // Band b now holds what band b − 1 held, with the centre truncated to whole hertz: band 5 gets
    // 500 Hz from 500.5 and keeps −6 dB.
    for (int b = 5; b <= 8; ++b)
    {
        EXPECT_NEAR (centre (b), std::trunc (100.0f * (float) b + 0.5f), 0.01f) << b;
        EXPECT_EQ (transient (b), (float) (b - 1) - 10.0f) << b;
    }
    EXPECT_EQ (solo (3), 1.0f);

    set (p, "numfilters", 25.0f);
    p.insertBand (3);
    EXPECT_EQ (get (p, "numfilters"), 25.0f) << "26 bands are the most";
}

TEST_F (PercivoBandEdits, RemovingShiftsTheUpperBandsDown)
{
    // Three bands. Removing band 0 moves band 1 into its place, so 200.5 Hz arrives as 200 and −9
    // dB comes along.
    set (p, "numfilters", 2.0f);
    p.removeBand (0);
    EXPECT_EQ (get (p, "numfilters"), 1.0f);
    EXPECT_NEAR (centre (0), 200.0f, 0.01f);
    EXPECT_EQ (transient (0), -9.0f);

    // With a single band left, removing it does nothing, and neither do the indices −1 and 3,
    // which lie outside the bands.
    set (p, "numfilters", 0.0f);
    const float before = transient (0);
    p.removeBand (0);
    EXPECT_EQ (get (p, "numfilters"), 0.0f) << "the last band stays";
    p.removeBand (-1);
    p.removeBand (3);
    EXPECT_EQ (transient (0), before);
}

TEST_F (PercivoBandEdits, RemappingInterpolatesBetweenOldNeighbours)
{
    std::vector<float> oldCentres { 100.0f, 200.0f, 400.0f };
    // The list need not be sorted. It holds a centre between two old ones, one just over the top,
    // one far above and one just under the bottom.
    std::vector<float> newCentres { 150.0f, 400.0f + 0.002f, 1000.0f, 100.0f - 0.0005f };
    // Old values −10, −9, −8 dB.
    p.remapBandParameters (oldCentres, newCentres);
    // The weight of the lower neighbour. The added 0.1 keeps the divisor above zero when two old
    // centres coincide, and shifts results slightly: 50 / 100.1 ≈ 0.4995 gives −9.4995 dB instead
    // of −9.5.
    const double t = (200.0 - 150.0) / (200.0 - 100.0 + 0.1);
    EXPECT_NEAR (transient (0), (float) ((-10.0 + 9.0) * t - 9.0), 1e-4f);
    EXPECT_NEAR (transient (1), -8.0f, 1e-4f) << "a rounding step past the top still belongs to the top band";
    EXPECT_EQ (transient (2), 0.0f) << "above the old range";
    EXPECT_NEAR (transient (3), (float) ((-10.0 + 9.0) * (100.0 / 100.1) - 9.0), 1e-4f)
        << "a rounding step below the bottom belongs to the bottom band";
    // Only four new centres were given, so band 4 loses its −6 dB and is set to 0.
    EXPECT_EQ (transient (4), 0.0f) << "beyond the new list";

    set (p, "bandtransemph2-1", 5.0f);
    std::vector<float> one { 300.0f };
    std::vector<float> many { 10.0f, 20000.0f, 5.0f };
    // A single old centre has no neighbour to interpolate with, so its value goes to all new bands
    // however far away they lie. Bands 1 and 2 held −8 and 0 dB before, so their 5 dB can only
    // come from band 0.
    p.remapBandParameters (one, many);
    for (int b = 0; b < 3; ++b)
        EXPECT_EQ (transient (b), 5.0f);
}
