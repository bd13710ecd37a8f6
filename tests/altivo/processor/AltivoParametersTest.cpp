/*
 * These tests hold the parameter surface to literal expected values: the host-visible list and its
 * order, the defaults of a new instance, the import of older stored values, what a preset load may
 * change, and the band edits. Most of them build a processor, drive it through the shared set, get
 * and find helpers, and compare plain values, not normalised ones. The band count is stored as
 * count minus one throughout, so "numfilters" 10 means 11 bands. Gain lock has to be set before
 * the import or load under test, because both depend on its state at that moment.
 */
#include "AltivoTestHelpers.h"

using namespace altivo_test;

namespace
{
// One expected row of the host's parameter list. The rows below are brace-initialised by position,
// so reordering these fields changes what every row means.
struct HostOrderCase
{
    int index;
    const char* id;
    const char* name;
    float minimum, maximum, defaultValue;
    int versionHint;
};
} // namespace

// Hosts may address automation by parameter index, so an insertion in the middle of the list would
// redirect saved automation. That is why positions are pinned as well as identifiers.
TEST (AltivoParameters, HostSeesAllParametersInTheirFixedOrder)
{
    AltivoProcessor p;
    const auto& params = p.getParameters();
    // This has to be an ASSERT: the rows below index the list directly, up to 146, and a shorter
    // list must stop the test first.
    ASSERT_EQ (params.size(), 147);

    // A sample of rows, chosen so that a shift inside a block shows up. The per-band blocks
    // interleave two parameters per band: centre b sits at 91 + 2b, so band 9 is at 109 and band
    // 25 at 141, with its solo right after it at 142.
    const HostOrderCase cases[] = {
        { 0, "active", "Active", 0, 1, 1, 1 },
        { 5, "uiscale", "UI Scale", 0.5f, 4, 1, 1 },
        { 6, "matchlevel", "Match Level", 0, 1, 1, 1 },
        { 7, "page", "Parameter Page", 0, 4, 0, 1 },
        { 8, "meterselect", "Meter Select", 0, 2, 1, 1 },
        { 16, "outputlevel2", "Output Level", -24, 24, 0, 1 },
        { 20, "gain", "Gain", 0, 12, 2, 1 },
        { 23, "ceiling2", "Ceiling", -12, 0, -0.1f, 1 },
        { 24, "dither", "Dither", 0, 5, 0, 1 },
        { 29, "speed", "Speed", 0, 10, 1, 1 },
        { 37, "eqactive", "EQ Active", 0, 1, 1, 1 },
        { 38, "bandgain0", "Band Gain 1", -6, 6, 0, 1 },
        { 89, "bandtransemph25", "Band Transient 26", 0, 200, 100, 1 },
        { 90, "numfilters", "Number of Filters", 0, 25, 25, 1 },
        { 91, "bandcenterfreq0", "Band Center Freq 1", 0, 20000, 0, 1 },
        { 109, "bandcenterfreq9", "Band Center Freq 10", 0, 20000, -1, 1 },
        { 141, "bandcenterfreq25", "Band Center Freq 26", 0, 20000, 20000, 1 },
        { 142, "bandsolo25", "Band Solo 26", 0, 1, 0, 1 },
        { 143, "truepeak", "True Peak", 0, 1, 0, 1 },
        { 144, "clipperdetailactive", "Clipper Detail Active", 0, 1, 1, 2 },
        { 145, "detail", "Clipper Detail", 0, 100, 0, 2 },
        { 146, "delta", "Delta", 0, 1, 0, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto* param = dynamic_cast<OrvaneParameter*> (params[c.index]);
        ASSERT_NE (param, nullptr);
        EXPECT_EQ (param->getParameterID(), juce::String (c.id));
        EXPECT_EQ (param->getName (100), juce::String (c.name));
        EXPECT_EQ (param->getVersionHint(), c.versionHint);
        EXPECT_FLOAT_EQ (param->getNormalisableRange().start, c.minimum);
        EXPECT_FLOAT_EQ (param->getNormalisableRange().end, c.maximum);
        // A default of -1 on a range that starts at 0 is a marker for "not checked here", as for
        // bandcenterfreq9. A negative default on a range that reaches below zero is real and is
        // checked, such as -0.1 for the ceiling with its minimum of -12.
        if (c.defaultValue >= 0 || c.minimum < 0)
        {
            EXPECT_NEAR (param->convertFrom0to1 (param->getDefaultValue()), c.defaultValue, 1.0e-4f);
        }
    }

    // Identifiers are unique and carry no leading zero in the band number.
    juce::StringArray ids;
    for (auto* param : params)
        ids.add (dynamic_cast<OrvaneParameter*> (param)->getParameterID());
    // The false argument makes the comparison case-sensitive, so two identifiers differing only in
    // case still count as two. Any exact duplicate would bring the size below 147.
    ids.removeDuplicates (false);
    EXPECT_EQ (ids.size(), 147);
    EXPECT_FALSE (ids.contains ("bandgain01"));
    EXPECT_TRUE (ids.contains ("bandsolo0"));
}

TEST (AltivoParameters, NewInstanceRunsTwentySixAscendingBands)
{
    AltivoProcessor p;
    EXPECT_EQ (find (p, "numfilters")->getText (find (p, "numfilters")->getValue(), 100), "26 Band");
    // Compared exactly, without a tolerance: the plain value has to be the float -0.1f itself, not
    // a neighbour reached by converting to the normalised range and back.
    EXPECT_EQ (p.ceilingParameter->getPlainValue(), -0.1f);

    // Starts below zero so that the first centre, which is 0 Hz, passes the strict comparison.
    float previous = -1.0f;
    for (int b = 0; b < 26; ++b)
    {
        const float centre = get (p, "bandcenterfreq" + juce::String (b));
        EXPECT_GT (centre, previous) << b;
        previous = centre;
    }
    EXPECT_FLOAT_EQ (get (p, "bandcenterfreq0"), 0.0f);
    EXPECT_NEAR (get (p, "bandcenterfreq1"), 101.55f, 0.05f);
    EXPECT_NEAR (get (p, "bandcenterfreq12"), 2857.25f, 0.5f);
    EXPECT_FLOAT_EQ (get (p, "bandcenterfreq25"), 20000.0f);
}

// Checks the conversion alone, without loading a state. The older ranges can differ from today's:
// a stored speed of 0.5 reads as 2.5, where a linear reading of the present 0 to 10 would give 5.
// The ceiling and the drive follow power curves, so a stored drive of 0.25 becomes 12 * 0.0625 =
// 0.75.
TEST (AltivoParameters, OlderStateValuesReadThroughTheirLegacyRanges)
{
    AltivoProcessor p;
    struct Case
    {
        const char* id;
        float stored, expected;
    } cases[] = {
        { "ceiling2", 0.5f, -12.0f + 12.0f * std::pow (0.5f, 1.0f / 6.0f) },
        { "speed", 0.5f, 2.5f },
        { "dither", 0.4f, 2.0f },
        { "bandgain3", 0.5f, 0.0f },
        { "clipperdrive", 0.25f, 12.0f * std::pow (0.25f, 2.0f) },
        { "numfilters", 1.0f, 25.0f },
        { "page", 0.5f, 2.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        EXPECT_NEAR (find (p, c.id)->legacyRange.convertFrom0to1 (c.stored), c.expected, 1.0e-3f);
    }
}

TEST (AltivoParameters, OlderIdentifiersAreImported)
{
    // The level rows fit a linear -12 to 12 range with the stored value first limited to 0..1:
    // 0.75 gives 0.75 * 24 - 12 = 6, -0.5 gives -12 and 2.0 gives 12. With gain lock on, the
    // ceiling and output rows expect the untouched defaults, while the band count is imported
    // regardless. The unknown identifier must leave the gain at its default of 2.
    struct Case
    {
        const char* oldId;
        float stored;
        bool gainLock;
        const char* newId;
        float expected;
    } cases[] = {
        { "filterbank", 0.5f, false, "numfilters", 10.0f }, // 11 bands
        { "filterbank", 1.0f, false, "numfilters", 23.0f }, // 24 bands
        { "filterbank", 0.0f, true, "numfilters", 0.0f },
        { "filterbank", 7.0f, false, "numfilters", 23.0f }, // outside 0..1: nearest entry
        { "ceiling", 0.0f, false, "ceiling2", -3.0f },
        { "ceiling", 1.0f, false, "ceiling2", 0.0f },
        { "ceiling", 0.0f, true, "ceiling2", -0.1f }, // gain lock keeps the level
        { "inputlevel", -0.5f, false, "inputlevel2", -12.0f },
        { "inputlevel", 0.75f, false, "inputlevel2", 6.0f },
        { "outputlevel", 2.0f, false, "outputlevel2", 12.0f },
        { "outputlevel", 0.25f, true, "outputlevel2", 0.0f },
        { "meters", 1.0f, false, "useOGL", 1.0f },
        { "nonsense", 1.0f, false, "gain", 2.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.oldId) + " " + juce::String (c.stored));
        // A new processor for each row, since several rows expect a default that an earlier import
        // could have changed.
        AltivoProcessor p;
        set (p, "gainlock", c.gainLock ? 1.0f : 0.0f);
        p.applyLegacyParameter (c.oldId, c.stored);
        EXPECT_NEAR (get (p, c.newId), c.expected, 1.0e-3f);
    }
}

TEST (AltivoParameters, PresetLoadsLeaveDisplayAndLockedLevelSettingsAlone)
{
    AltivoProcessor p;
    for (auto* id : { "page", "meterselect", "gainlock", "drawcurve", "truepeak", "delta", "active", "uiscale" })
        EXPECT_TRUE (p.isParameterExcluded (id)) << id;

    // These five follow the lock, so each is tried in both states on the same instance: the answer
    // has to be worked out at the time of the call, not fixed at construction.
    for (auto* id : { "inputlevel2", "outputlevel2", "outlevelcomp", "outcontrolselector", "ceiling2" })
    {
        set (p, "gainlock", 0.0f);
        EXPECT_FALSE (p.isParameterExcluded (id)) << id;
        set (p, "gainlock", 1.0f);
        EXPECT_TRUE (p.isParameterExcluded (id)) << id;
    }

    // The loop above leaves gain lock on, so this shows that the lock does not exclude the gain. A
    // preset load still reads it and rescales it together with the drive.
    EXPECT_FALSE (p.isParameterExcluded ("gain"));
    EXPECT_FALSE (p.isParameterExcluded ("bandgain0"));
}

// The locked total is 6 + 3 = 9. A preset of 4 and 2 sums to 6, so both values are scaled by 9 / 6
// = 1.5 to 6 and 3, which keeps the preset's own proportion. A preset of 0 and 0 has no proportion
// to keep, and the total is split evenly into 4.5 and 4.5.
TEST (AltivoParameters, GainLockKeepsTheTotalOfGainAndDriveOnPresetLoad)
{
    struct Case
    {
        float presetGain, presetDrive, expectedGain, expectedDrive;
    } cases[] = {
        { 4.0f, 2.0f, 6.0f, 3.0f },
        { 0.0f, 0.0f, 4.5f, 4.5f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.presetGain);
        AltivoProcessor p;
        set (p, "gain", 6.0f);
        set (p, "clipperdrive", 3.0f);
        set (p, "gainlock", 1.0f);

        // The object is reference-counted and the juce::var built from it below takes it over, so
        // it must not be deleted here.
        auto* state = new juce::DynamicObject();
        state->setProperty ("gain", c.presetGain);
        state->setProperty ("clipperdrive", c.presetDrive);
        // A setting outside the locked pair, to show that the rest of the preset still arrives
        // unchanged.
        state->setProperty ("speed", 5.0f);
        p.setStateFromVar (juce::var (state), true, false);

        EXPECT_NEAR (get (p, "gain"), c.expectedGain, 1.0e-3f);
        EXPECT_NEAR (get (p, "clipperdrive"), c.expectedDrive, 1.0e-3f);
        EXPECT_NEAR (get (p, "speed"), 5.0f, 1.0e-3f);
    }

    // A host restore applies the stored values as they are.
    AltivoProcessor p;
    // The lock is on both in the instance and in the stored state, so the second argument of
    // setStateFromVar is what keeps the rescaling away.
    set (p, "gainlock", 1.0f);
    auto* state = new juce::DynamicObject();
    state->setProperty ("gain", 4.0f);
    state->setProperty ("clipperdrive", 2.0f);
    state->setProperty ("gainlock", true);
    p.setStateFromVar (juce::var (state), false, false);
    EXPECT_NEAR (get (p, "gain"), 4.0f, 1.0e-3f);
    EXPECT_NEAR (get (p, "clipperdrive"), 2.0f, 1.0e-3f);
}

//==============================================================================
class AltivoBandEdits : public ::testing::Test
{
protected:
    // Reads all 26 slots whatever the current band count, so comparing two snapshots also catches
    // changes in slots above the last running band.
    std::array<float, 26> centres()
    {
        std::array<float, 26> c {};
        for (int b = 0; b < 26; ++b)
            c[(size_t) b] = get (p, "bandcenterfreq" + juce::String (b));
        return c;
    }

    // Gives every slot recognisable values, so a shifted band can be traced to its origin. Gains
    // step from -3 to 2.5 and repeat after 12 bands; transient values of 5b are unique. Centres
    // are not written here, so tests that need them read them back after this call.
    void useBands (int count)
    {
        set (p, "numfilters", (float) (count - 1));
        for (int b = 0; b < 26; ++b)
        {
            set (p, "bandgain" + juce::String (b), (float) (b % 12) * 0.5f - 3.0f);
            set (p, "bandtransemph" + juce::String (b), (float) b * 5.0f);
        }
    }

    // Rounds because the value comes back as a float, then adds the one that the stored index
    // leaves out.
    int bandCount() { return juce::roundToInt (get (p, "numfilters")) + 1; }

    AltivoProcessor p;
};

TEST_F (AltivoBandEdits, InsertingOpensABandBetweenItsNeighbours)
{
    useBands (10);
    set (p, "bandsolo2", 1.0f);
    const auto before = centres();

    p.insertBand (3);

    EXPECT_EQ (bandCount(), 11);
    EXPECT_NEAR (get (p, "bandcenterfreq3"), 0.5f * (before[2] + before[3]), 1.0e-2f);
    EXPECT_FLOAT_EQ (get (p, "bandgain3"), 0.0f);
    EXPECT_FLOAT_EQ (get (p, "bandtransemph3"), 100.0f);
    EXPECT_FLOAT_EQ (get (p, "bandsolo3"), 0.0f);
    // Each old band from 3 upwards moves up one slot with its settings: slot 4 now holds old band
    // 3, with gain 3 * 0.5 - 3 = -1.5 and transient 15. Moved centres lose their fraction of a
    // hertz, hence the trunc; band 2 below the insertion stays where it was and keeps its
    // fraction.
    for (int b = 4; b <= 10; ++b)
    {
        SCOPED_TRACE (b);
        EXPECT_FLOAT_EQ (get (p, "bandcenterfreq" + juce::String (b)), std::trunc (before[(size_t) b - 1]));
        EXPECT_FLOAT_EQ (get (p, "bandgain" + juce::String (b)), (float) ((b - 1) % 12) * 0.5f - 3.0f);
        EXPECT_FLOAT_EQ (get (p, "bandtransemph" + juce::String (b)), (float) (b - 1) * 5.0f);
    }
    EXPECT_FLOAT_EQ (get (p, "bandsolo2"), 1.0f);
    EXPECT_NEAR (get (p, "bandcenterfreq2"), before[2], 1.0e-3f);
}

// The bottom band has no lower neighbour, so the midpoint is taken against 0 Hz: 40 becomes 20,
// and the old first band moves to slot 1.
TEST_F (AltivoBandEdits, InsertingAtTheBottomHalvesTheFirstCentre)
{
    useBands (5);
    set (p, "bandcenterfreq0", 40.0f);
    p.insertBand (0);
    EXPECT_EQ (bandCount(), 6);
    EXPECT_NEAR (get (p, "bandcenterfreq0"), 20.0f, 1.0e-3f);
    EXPECT_FLOAT_EQ (get (p, "bandcenterfreq1"), 40.0f);
}

// With n bands, an insert accepts 0 to n as long as n is below 26, and a removal accepts 0 to n -
// 1. Anything else must be ignored as a whole, with neither the count nor a single centre altered.
TEST_F (AltivoBandEdits, OutOfRangeEditsChangeNothing)
{
    struct Case
    {
        const char* what;
        int bands;
        bool insert;
        int index;
    } cases[] = {
        { "insert with 26 bands", 26, true, 3 },
        { "insert below the first band", 10, true, -1 },
        { "insert past the band after the last", 10, true, 11 },
        { "insert far beyond the bands", 10, true, 12 },
        { "remove above the last band", 10, false, 10 },
        { "remove a negative band", 10, false, -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The fixture's processor is shared by all rows, so the band count is set again before
        // each one.
        useBands (c.bands);
        const auto before = centres();
        if (c.insert)
            p.insertBand (c.index);
        else
            p.removeBand (c.index);
        EXPECT_EQ (bandCount(), c.bands);
        EXPECT_EQ (centres(), before);
    }

    // Appending right after the last band is a valid insert.
    useBands (10);
    p.insertBand (10);
    EXPECT_EQ (bandCount(), 11);
}

TEST_F (AltivoBandEdits, RemovingShiftsTheUpperBandsDown)
{
    useBands (10);
    const auto before = centres();
    p.removeBand (4);
    EXPECT_EQ (bandCount(), 9);
    // Old bands 5 to 9 land in slots 4 to 8, their centres cut to whole hertz as on an insert.
    for (int b = 4; b < 9; ++b)
    {
        SCOPED_TRACE (b);
        EXPECT_FLOAT_EQ (get (p, "bandcenterfreq" + juce::String (b)), std::trunc (before[(size_t) b + 1]));
        EXPECT_FLOAT_EQ (get (p, "bandtransemph" + juce::String (b)), (float) (b + 1) * 5.0f);
    }

    // The last remaining band cannot be removed: a count of zero has no representation in a value
    // that stores count minus one from 0 up.
    useBands (1);
    p.removeBand (0);
    EXPECT_EQ (bandCount(), 1);
}

TEST_F (AltivoBandEdits, RemappingInterpolatesBetweenOldNeighbours)
{
    useBands (3);
    set (p, "bandgain0", 4.0f);
    set (p, "bandgain1", -2.0f);
    set (p, "bandtransemph0", 150.0f);
    set (p, "bandtransemph1", 50.0f);

    std::vector<float> oldCentres { 0.0f, 1000.0f, 2000.0f };
    std::vector<float> newCentres { 500.0f };
    p.remapBandParameters (oldCentres, newCentres);

    // The divisor is the gap between the old centres plus 0.1, and the tolerances are tight enough
    // to notice it: the gain comes to about 0.9997 where a plain midpoint would give 1.0.
    const double w = 500.0 / 1000.1;
    EXPECT_NEAR (get (p, "bandgain0"), w * 4.0 + (1.0 - w) * -2.0, 1.0e-4);
    EXPECT_NEAR (get (p, "bandtransemph0"), w * 150.0 + (1.0 - w) * 50.0, 1.0e-3);
    // Slots beyond the new list are cleared to zero, the transient value included, although its
    // default is 100.
    for (int b = 1; b < 26; ++b)
    {
        EXPECT_FLOAT_EQ (get (p, "bandgain" + juce::String (b)), 0.0f) << b;
        EXPECT_FLOAT_EQ (get (p, "bandtransemph" + juce::String (b)), 0.0f) << b;
    }

    // One old band spreads to every new one; an empty list zeroes everything.
    set (p, "bandgain0", 3.0f);
    std::vector<float> single { 100.0f };
    std::vector<float> three { 10.0f, 200.0f, 5000.0f };
    p.remapBandParameters (single, three);
    for (int b = 0; b < 3; ++b)
        EXPECT_FLOAT_EQ (get (p, "bandgain" + juce::String (b)), 3.0f) << b;

    std::vector<float> none;
    p.remapBandParameters (none, three);
    EXPECT_FLOAT_EQ (get (p, "bandgain0"), 0.0f);
}

// The older state is plain JSON text holding normalised values. Identifiers still in use go
// through their legacy ranges, so bandgain3 at 0.75 becomes 3 on -6 to 6, while "ceiling",
// "filterbank" and "inputlevel" are first translated to their successors.
TEST (AltivoParameters, OlderHostStatesLoadThroughTheirOldIdentifiers)
{
    const juce::String legacy = R"({ "pluginID": "atv8", "speed": 0.5, "ceiling": 1.0, "filterbank": 0.5,
                                     "inputlevel": 0.75, "dither": 0.4, "bandgain3": 0.75 })";
    AltivoProcessor p;
    p.setStateInformation (legacy.toRawUTF8(), (int) legacy.getNumBytesAsUTF8());

    EXPECT_NEAR (get (p, "speed"), 2.5f, 1.0e-3f);
    EXPECT_NEAR (get (p, "ceiling2"), 0.0f, 1.0e-3f);
    EXPECT_NEAR (get (p, "numfilters"), 10.0f, 1.0e-3f);
    EXPECT_NEAR (get (p, "inputlevel2"), 6.0f, 1.0e-3f);
    EXPECT_NEAR (get (p, "dither"), 2.0f, 1.0e-3f);
    EXPECT_NEAR (get (p, "bandgain3"), 3.0f, 1.0e-3f);
    // Not mentioned: back to the default.
    EXPECT_NEAR (get (p, "gain"), 2.0f, 1.0e-3f);

    // Another product's older state is not read.
    const juce::String other = R"({ "pluginID": "tns1", "speed": 0.9 })";
    p.setStateInformation (other.toRawUTF8(), (int) other.getNumBytesAsUTF8());
    // Still 2.5 from the load before, not the default of 1: a rejected state must leave the
    // instance as it was and not reset it.
    EXPECT_NEAR (get (p, "speed"), 2.5f, 1.0e-3f);
}

TEST (AltivoParameters, TheProductIsKnownByItsNameCodeAndFolder)
{
    AltivoProcessor p;
    EXPECT_EQ (p.getName(), "Orvane Altivo");
    EXPECT_EQ (p.getProductInfo().code, "atv8");
    EXPECT_EQ (p.getProductInfo().folderName, "Altivo");
    EXPECT_EQ (p.settingsFile.getFile().getParentDirectory().getFileName(), "Altivo");
    // Only the start of the query is compared, because the text after "Linux " depends on the
    // machine. The version is part of it, so this line has to change with each release.
    EXPECT_TRUE (p.versionChecker.getQuery().startsWith ("product=Orvane Altivo&version=1.15.6&operatingSystem=Linux "));
    // States written now name the product under "plugin_id", unlike the "pluginID" key of the
    // older ones.
    EXPECT_EQ (p.getStateAsVar()["plugin_id"].toString(), "atv8");
}
