/*
 * Checks the three stored colour schemes from two sides: the raw entry arrays that
 * makeStoredColourSchemes returns, and the colours OrvaneLookAndFeel gives for an ID once
 * setColourScheme has picked a scheme. The publishedIds table joins the two by pairing an ID with
 * the array index it must show. Scheme indices 0 to 2 and the entry numbers are therefore a fixed
 * contract, and moving an entry means changing this table with it. Each test builds its own
 * schemes or look-and-feel, so the tests can run in any order. The last one covers the sampling of
 * hue gradients in LCh.
 */
#include "gui/LChColour.h"
#include "gui/OrvaneLabel.h"
#include "gui/OrvaneLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
// The name is used for the failure trace; the comparison itself rests on id and entry.
struct NamedId
{
    const char* name;
    int id;
    // Index into a scheme's array. It need not follow the names' numbering: meterGradient4 is
    // entry 10 and meterGradient3 is entry 11.
    int entry;
};

// Every published scheme colour ID, by its name, with the scheme entry it shows.
constexpr NamedId publishedIds[] = {
    { "background", OrvaneLookAndFeel::backgroundColourId, 0 },
    { "text", OrvaneLookAndFeel::textColourId, 1 },
    { "accent", OrvaneLookAndFeel::accentColourId, 2 },
    { "secondaryAccent", OrvaneLookAndFeel::secondaryAccentColourId, 3 },
    { "tertiaryAccent", OrvaneLookAndFeel::tertiaryAccentColourId, 4 },
    { "controlText", OrvaneLookAndFeel::controlTextColourId, 5 },
    { "controlFill", OrvaneLookAndFeel::controlFillColourId, 6 },
    { "displayShade", OrvaneLookAndFeel::displayShadeColourId, 7 },
    { "meterGradient1", OrvaneLookAndFeel::meterGradient1ColourId, 8 },
    { "meterGradient2", OrvaneLookAndFeel::meterGradient2ColourId, 9 },
    { "meterGradient4", OrvaneLookAndFeel::meterGradient4ColourId, 10 },
    { "meterGradient3", OrvaneLookAndFeel::meterGradient3ColourId, 11 },
    { "trace1", OrvaneLookAndFeel::trace1ColourId, 12 },
    { "trace2", OrvaneLookAndFeel::trace2ColourId, 13 },
    { "trace3", OrvaneLookAndFeel::trace3ColourId, 14 },
    { "raisedBackground", OrvaneLookAndFeel::raisedBackgroundColourId, 15 },
    { "trace4", OrvaneLookAndFeel::trace4ColourId, 16 },
    { "red", OrvaneLookAndFeel::redColourId, 17 },
    { "green", OrvaneLookAndFeel::greenColourId, 18 },
    { "blue", OrvaneLookAndFeel::blueColourId, 19 },
    { "yellow", OrvaneLookAndFeel::yellowColourId, 20 },
    { "selection", OrvaneLookAndFeel::selectionColourId, 22 },
    { "panelBackground", OrvaneLookAndFeel::panelBackgroundColourId, 24 },
    { "deepBackground", OrvaneLookAndFeel::deepBackgroundColourId, 25 },
    { "deeperBackground", OrvaneLookAndFeel::deeperBackgroundColourId, 26 },
    { "deepestBackground", OrvaneLookAndFeel::deepestBackgroundColourId, 27 },
    { "greenAccent", OrvaneLookAndFeel::greenAccentColourId, 28 },
    { "amberAccent", OrvaneLookAndFeel::amberAccentColourId, 29 },
    { "redAccent", OrvaneLookAndFeel::redAccentColourId, 30 },
};

// Allows one 8-bit step per colour channel for rounding. Alpha must be exactly opaque, whatever
// alpha the expected literal carries.
void expectNear (juce::Colour actual, juce::uint32 expected, const char* what)
{
    const auto e = juce::Colour (expected);
    EXPECT_NEAR (actual.getRed(), e.getRed(), 1) << what;
    EXPECT_NEAR (actual.getGreen(), e.getGreen(), 1) << what;
    EXPECT_NEAR (actual.getBlue(), e.getBlue(), 1) << what;
    EXPECT_EQ (actual.getAlpha(), 0xff) << what;
}
} // namespace

// Some entries are stored as literals although a rule ties them to entries 0, 1 and 2. Editing a
// background, text or accent colour without its dependants fails here.
TEST (ColourSchemes, StoredValuesFollowTheirMixingRules)
{
    const auto schemes = makeStoredColourSchemes();
    // Indexed by scheme, in step with raisedAmount. For scheme 1 a background channel of 0x1a (26)
    // moved 0.3 of the way to 0xc1 (193) gives 26 + 0.3 x 167 = 76.1, which is the 0x4c pinned
    // below.
    const juce::uint32 raisedToward[] = { 0xff58423a, 0xffc1c1c1, 0xff78d9ce };
    const float raisedAmount[] = { 0.05f, 0.3f, 0.3f };

    for (int s = 0; s < 3; ++s)
    {
        SCOPED_TRACE (s);
        const auto& e = schemes[static_cast<size_t> (s)];
        // The stored literal is the text of record; the mix rounds within one step of it.
        const auto mixed = e[0].interpolatedWith (juce::Colour (raisedToward[s]), raisedAmount[s]);
        EXPECT_NEAR (e[15].getRed(), mixed.getRed(), 1);
        EXPECT_NEAR (e[15].getGreen(), mixed.getGreen(), 1);
        EXPECT_NEAR (e[15].getBlue(), mixed.getBlue(), 1);
        // From here the match is exact, with no rounding step allowed: the panel is the background
        // moved a tenth of the way to the accent.
        EXPECT_EQ (e[24], e[0].interpolatedWith (e[2], 0.1f));
        // The selection is the accent at alpha 0x33, 51 of 255 or 20 %; entry 23 is the same
        // accent at about 10 %.
        EXPECT_EQ (e[22], e[2].withAlpha (static_cast<juce::uint8> (0x33)));
        EXPECT_EQ (e[23], e[2].withAlpha (static_cast<juce::uint8> (0x1a)));
        // Both sides are made opaque first, so control fill and text must share their RGB but may
        // differ in alpha.
        EXPECT_EQ (e[6].withAlpha (1.0f), e[1].withAlpha (1.0f));
    }
    // Exact values, because the tolerance in the loop would let a raised background drift by one
    // step.
    EXPECT_EQ (schemes[1][15].getARGB(), 0xff4c4c4cu);
    EXPECT_EQ (schemes[2][15].getARGB(), 0xff24413du);
    EXPECT_EQ (schemes[1][17], juce::Colours::red);
    EXPECT_EQ (schemes[2][19], juce::Colours::blue);
    EXPECT_EQ (schemes[0][27], juce::Colours::white);
    EXPECT_EQ (schemes[2][27], juce::Colours::black);
}

// One look-and-feel is switched through the schemes in turn, so a colour left over from the
// previous scheme shows up as a mismatch.
TEST (ColourSchemes, EveryPublishedIdShowsItsEntryInEveryScheme)
{
    OrvaneLookAndFeel lookAndFeel (nullptr);

    for (int index : { 0, 1, 2 })
    {
        lookAndFeel.setColourScheme (index);
        const auto& scheme = lookAndFeel.getStoredScheme (index);

        for (const auto& named : publishedIds)
        {
            SCOPED_TRACE (juce::String (named.name) + " in scheme " + juce::String (index));
            EXPECT_EQ (lookAndFeel.findColour (named.id), scheme[named.entry]);
        }
        // The alternate text has no entry of its own and repeats entry 1.
        EXPECT_EQ (lookAndFeel.findColour (OrvaneLookAndFeel::alternateTextColourId), scheme[1]);
        EXPECT_EQ (lookAndFeel.findColour (juce::TextEditor::backgroundColourId), scheme[23]);
        EXPECT_EQ (lookAndFeel.findColour (OrvaneLabel::highlightedOutlineColourId), scheme[3]);
        // Fully transparent in both look-and-feels, so a label lets what lies behind it show
        // through.
        EXPECT_EQ (lookAndFeel.findColour (juce::Label::backgroundColourId), juce::Colour (0x00ffffff));
        EXPECT_EQ (lookAndFeel.getValueLookAndFeel().findColour (juce::Label::backgroundColourId), juce::Colour (0x00ffffff));
    }
}

// Compares the two look-and-feels with each other rather than with scheme entries, so it holds
// whatever colours a scheme gives its boxes.
TEST (ColourSchemes, ValueBoxesTakeTheSchemesComboBoxColours)
{
    // The band-count and similar boxes draw through the value look-and-feel.
    OrvaneLookAndFeel lookAndFeel (nullptr);
    const int ids[] = { juce::ComboBox::backgroundColourId, juce::ComboBox::textColourId, juce::ComboBox::outlineColourId,
                        juce::ComboBox::buttonColourId, juce::ComboBox::arrowColourId };

    for (int index : { 0, 1, 2 })
    {
        lookAndFeel.setColourScheme (index);
        for (auto id : ids)
        {
            SCOPED_TRACE ("scheme " + juce::String (index) + ", colour 0x" + juce::String::toHexString (id));
            EXPECT_EQ (lookAndFeel.getValueLookAndFeel().findColour (id), lookAndFeel.findColour (id));
        }
    }
}

TEST (ColourSchemes, UnknownIndicesGiveOrvaneAndTooltipsDiffer)
{
    OrvaneLookAndFeel lookAndFeel (nullptr);
    // Just past the last scheme, negative and far out of range: each falls back to the scheme with
    // this background.
    for (int index : { 3, -1, 99 })
    {
        lookAndFeel.setColourScheme (index);
        EXPECT_EQ (lookAndFeel.findColour (OrvaneLookAndFeel::backgroundColourId), juce::Colour (0xfffafaf7));
    }

    lookAndFeel.setColourScheme (1);
    // The main tooltip background is lifted a quarter of the way to the text colour, 26 + 0.25 x
    // 167 = 67.75 per channel, while the value look-and-feel keeps the plain 0x1a.
    EXPECT_EQ (lookAndFeel.findColour (juce::TooltipWindow::backgroundColourId),
               juce::Colour (0xff1a1a1a).interpolatedWith (juce::Colour (0xffc1c1c1), 0.25f));
    EXPECT_EQ (lookAndFeel.getValueLookAndFeel().findColour (juce::TooltipWindow::backgroundColourId), juce::Colour (0xff1a1a1a));
    EXPECT_EQ (lookAndFeel.getValueLookAndFeel().findColour (juce::TooltipWindow::textColourId), juce::Colour (0xffc1c1c1));
}

TEST (ColourSchemes, DerivedAccentsMatchTheirPublishedValues)
{
    // Rows are schemes; column k is entry 28 + k, so green, amber and red in that order.
    const juce::uint32 expected[3][3] = { { 0xff1d6923, 0xff9d5e00, 0xffc74a30 },
                                          { 0xff5ca659, 0xffd18522, 0xffed6648 },
                                          { 0xff5ea65a, 0xffc78941, 0xffe1785f } };
    auto schemes = makeStoredColourSchemes();

    for (int s = 0; s < 3; ++s)
    {
        // Writes the accents into the scheme it is given, which is why the test works on its own
        // modifiable copy.
        OrvaneLookAndFeel::deriveAccentColours (schemes[static_cast<size_t> (s)]);
        for (int k = 0; k < 3; ++k)
            expectNear (schemes[static_cast<size_t> (s)][28 + k], expected[s][k], "derived accent");
    }

    // Pale accents all end up at lightness 62 and chroma 50.
    for (int k = 28; k <= 30; ++k)
    {
        const auto lch = colourToLCh (schemes[2][k]);
        // The tolerances absorb the rounding to 8-bit channels that happened before the conversion
        // back to LCh.
        EXPECT_NEAR (lch.lightness, 62.0f, 0.5f);
        EXPECT_NEAR (lch.chroma, 50.0f, 1.0f);
    }
}

TEST (ColourSchemes, HueGradientEdgeCases)
{
    // No stops at all gives opaque black rather than a failure.
    EXPECT_EQ (sampleHueGradient ({}, 0.5f), juce::Colour (0xff000000));
    // A lone stop is returned unchanged at any position: 0.9 would be hue 324, yet the result
    // keeps hue 120. A HueStop lists hue, lightness, chroma, whereas colourFromLCh takes
    // lightness, chroma, hue.
    const auto single = sampleHueGradient ({ { 120.0f, 50.0f, 30.0f } }, 0.9f);
    EXPECT_EQ (single, colourFromLCh (50.0f, 30.0f, 120.0f));

    // Between two stops lightness and chroma are interpolated and the hue is the position's.
    const std::vector<HueStop> stops { { 0.0f, 40.0f, 20.0f }, { 180.0f, 60.0f, 40.0f } };
    // Position 0.25 of the circle is 90 degrees, halfway between the stops, so lightness is (40 +
    // 60) / 2 = 50.
    const auto mid = colourToLCh (sampleHueGradient (stops, 0.25f));
    EXPECT_NEAR (mid.lightness, 50.0f, 0.6f);
    EXPECT_NEAR (mid.hueDegrees, 90.0f, 1.5f);
}
