#include "core/TestProcessors.h"
#include "support/MelScale.h"

#include <editor/pages/FilterbankPageMaths.h>
#include <editor/pages/MultibandPageMaths.h>

#include <gtest/gtest.h>

#include <cmath>

TEST (FilterbankPageMaths, MelReferenceFollowsTheMelScaleAndAgreesWithTheProcessor)
{
    FilterbankPageMaths::Centres previous {};
    previous.fill (-1.0f);

    // One band over the whole range sits at the Mel midpoint.
    const auto one = FilterbankPageMaths::melReference (1, 0.0f, 20000.0f, previous);
    EXPECT_NEAR (one[0], mel_scale::hzFromMel (mel_scale::melFromHz (20000.0) / 2.0), 0.05);
    EXPECT_NEAR (one[0], 3106.6, 0.1);
    EXPECT_EQ (one[1], -1.0f);

    // Eight bands between two centres: even steps in mel, ends on the centres, the rest kept.
    const auto eight = FilterbankPageMaths::melReference (8, 100.0f, 15000.0f, previous);
    for (int i = 0; i < 8; ++i)
    {
        const auto mel = mel_scale::melFromHz (100.0) + i * (mel_scale::melFromHz (15000.0) - mel_scale::melFromHz (100.0)) / 7.0;
        EXPECT_NEAR (eight[(size_t) i], mel_scale::hzFromMel (mel), 1e-4 * mel_scale::hzFromMel (mel) + 0.01) << i;
    }
    EXPECT_EQ (eight[8], -1.0f);
    EXPECT_EQ (FilterbankPageMaths::melReference (0, 0.0f, 20000.0f, previous), previous);

    // What the processor's MEL spacing writes counts as Mel-spaced on the page.
    ScopedTestHome home;
    TestFilterbankProcessor processor;
    processor.setMelSpacedFrequencies (8, false, 100.0f, 15000.0f);
    FilterbankPageMaths::Centres centres {};
    for (int i = 0; i < 26; ++i)
        centres[(size_t) i] = processor.centreParameters[(size_t) i]->getPlainValue();
    EXPECT_TRUE (FilterbankPageMaths::isMelSpaced (eight, centres, 8));

    // More than 5 Hz off in any band makes the set custom; 5 Hz or less does not.
    centres[3] = eight[3] + 4.9f;
    EXPECT_TRUE (FilterbankPageMaths::isMelSpaced (eight, centres, 8));
    centres[3] = eight[3] - 5.5f;
    EXPECT_FALSE (FilterbankPageMaths::isMelSpaced (eight, centres, 8));
    EXPECT_TRUE (FilterbankPageMaths::isMelSpaced (eight, centres, 3));
}

TEST (FilterbankPageMaths, GeometricCustomSetRunsFromZeroTo20kAndIsSkippedForOneBand)
{
    FilterbankPageMaths::Centres custom {};
    custom.fill (1234.0f);
    ASSERT_TRUE (FilterbankPageMaths::writeGeometricSpacing (8, custom));
    const float expected[] = { 0.0f, 157.5f, 472.4f, 1102.4f, 2362.2f, 4881.9f, 9921.3f, 20000.0f };
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR (custom[(size_t) i], expected[i], 0.05f) << i;
    // Bands past the count wait at the top, so the set stays ascending.
    EXPECT_EQ (custom[8], 20000.0f);
    EXPECT_EQ (custom[25], 20000.0f);

    // 26 bands: g = 1.2, still from 0 to 20 kHz and rising.
    ASSERT_TRUE (FilterbankPageMaths::writeGeometricSpacing (26, custom));
    EXPECT_EQ (custom[0], 0.0f);
    EXPECT_FLOAT_EQ (custom[25], 20000.0f);
    for (int i = 1; i < 26; ++i)
        EXPECT_GT (custom[(size_t) i], custom[(size_t) i - 1]);

    // One band has no geometric spacing (0 / 0): nothing is written, no NaN stored.
    custom.fill (1234.0f);
    EXPECT_FALSE (FilterbankPageMaths::writeGeometricSpacing (1, custom));
    EXPECT_FALSE (FilterbankPageMaths::writeGeometricSpacing (0, custom));
    for (auto f : custom)
        EXPECT_EQ (f, 1234.0f);
}

TEST (FilterbankPageMaths, LayoutPlacesTheHeaderBandButtonsAndDisplay)
{
    const auto l = FilterbankPageMaths::layout (1000, 400, 1.0f, 8, 150);
    EXPECT_EQ (l.title, juce::Rectangle<int> (173, 29, 150, 15));
    EXPECT_EQ (l.countBox, juce::Rectangle<int> (328, 29, 70, 15));
    EXPECT_EQ (l.melButton, juce::Rectangle<int> (413, 29, 70, 15));
    EXPECT_EQ (l.customButton, juce::Rectangle<int> (488, 29, 70, 15));
    EXPECT_EQ (l.solo[0], juce::Rectangle<int> (53, 49, 17, 17));
    EXPECT_EQ (l.remove[0], juce::Rectangle<int> (49, 65, 13, 13));
    EXPECT_EQ (l.insert[0], juce::Rectangle<int> (61, 65, 13, 13));
    EXPECT_EQ (l.solo[7], juce::Rectangle<int> (915, 49, 17, 17));
    EXPECT_TRUE (l.solo[8].isEmpty() && l.insert[8].isEmpty() && l.remove[25].isEmpty());
    EXPECT_EQ (l.display, juce::Rectangle<int> (0, 79, 985, 316));
    EXPECT_EQ (l.unitLabel, juce::Rectangle<int> (985, 80, 15, 20));

    // Scale 2: header 58 down and 30 high, solo buttons 34 square, insert and remove 26.
    const auto big = FilterbankPageMaths::layout (2000, 800, 2.0f, 26, 300);
    EXPECT_EQ (big.countBox.getY(), 58);
    EXPECT_EQ (big.countBox.getHeight(), 30);
    EXPECT_EQ (big.solo[0].getWidth(), 34);
    EXPECT_EQ (big.insert[0].getWidth(), 26);
    EXPECT_EQ (big.remove[25].getHeight(), 26);
    // Remove and insert meet at the column centre, overlapping by a pixel.
    for (const auto& l2 : { l, big })
        EXPECT_EQ (l2.insert[0].getX(), l2.remove[0].getRight() - 1);

    // A page too small for its header keeps every rectangle inside it.
    const auto tiny = FilterbankPageMaths::layout (40, 30, 1.0f, 26, 150);
    EXPECT_TRUE (juce::Rectangle<int> (0, 0, 40, 30).contains (tiny.display) || tiny.display.isEmpty());
    EXPECT_GE (tiny.title.getX(), 0);
}

TEST (MultibandPageMaths, PageLayoutCentresTheTitleAndKeepsTransientMarginsFixed)
{
    const auto g = MultibandPageMaths::layout (1000, 400, 1.0f, 26, 100, true);
    EXPECT_EQ (g.firstMacro, juce::Rectangle<int> (41, 29, 441, 50));
    EXPECT_EQ (g.secondMacro, juce::Rectangle<int> (518, 29, 441, 50));
    EXPECT_EQ (g.leftRule, juce::Rectangle<int> (264, 94, 164, 15));
    EXPECT_EQ (g.bandControls, juce::Rectangle<int> (433, 94, 15, 15));
    EXPECT_EQ (g.title, juce::Rectangle<int> (450, 94, 100, 15));
    EXPECT_EQ (g.rightRule, juce::Rectangle<int> (555, 94, 181, 15));
    EXPECT_EQ (g.reset, juce::Rectangle<int> (897, 94, 75, 15));
    EXPECT_EQ (g.drawCurve, juce::Rectangle<int> (817, 94, 75, 15));
    EXPECT_EQ (g.meterField, juce::Rectangle<int> (28, 116, 944, 242));
    EXPECT_EQ (g.yAxis, juce::Rectangle<int> (0, 104, 28, 266));
    EXPECT_EQ (g.unitLabel, juce::Rectangle<int> (972, 109, 28, 256));
    EXPECT_EQ (g.solo[0], juce::Rectangle<int> (39, 365, 15, 15));
    EXPECT_EQ (g.freqLabels, juce::Rectangle<int> (28, 380, 944, 20));
    // 15 high from 386 would pass the page's bottom: the unit stops there.
    EXPECT_EQ (g.hzLabel, juce::Rectangle<int> (972, 386, 28, 14));

    // The title sits centred on the inner width; the group spans its middle half.
    EXPECT_EQ (g.title.getCentreX(), 28 + 944 / 2);
    EXPECT_EQ (g.rightRule.getRight(), 28 + 3 * 944 / 4);

    // Scale 2: the gain page's side margins grow to 56, the transient page's stay 28; both tops are 58.
    const auto gain2 = MultibandPageMaths::layout (2000, 800, 2.0f, 26, 200, true);
    const auto trans2 = MultibandPageMaths::layout (2000, 800, 2.0f, 26, 200, false);
    EXPECT_EQ (gain2.meterField.getX(), 56);
    EXPECT_EQ (gain2.unitLabel.getWidth(), 56);
    EXPECT_EQ (trans2.meterField.getX(), 28);
    EXPECT_EQ (trans2.unitLabel.getWidth(), 28);
    EXPECT_EQ (trans2.freqLabels.getX(), 28);
    EXPECT_EQ (gain2.firstMacro.getY(), 58);
    EXPECT_EQ (trans2.firstMacro.getY(), 58);

    // Bands past the count have no solo button.
    const auto eight = MultibandPageMaths::layout (1000, 400, 1.0f, 8, 100, true);
    EXPECT_FALSE (eight.solo[7].isEmpty());
    EXPECT_TRUE (eight.solo[8].isEmpty());
}

TEST (MultibandPageMaths, FadersFillEqualColumnsTruncatedOrRounded)
{
    const auto row = MultibandPageMaths::faderBounds (260, 200, 26, false);
    for (int i = 0; i < 26; ++i)
        EXPECT_EQ (row[(size_t) i], juce::Rectangle<int> (10 * i + 1, 0, 8, 200)) << i;

    const auto one = MultibandPageMaths::faderBounds (260, 200, 1, false);
    EXPECT_EQ (one[0], juce::Rectangle<int> (1, 0, 258, 200));
    EXPECT_TRUE (one[1].isEmpty());

    const auto truncated = MultibandPageMaths::faderBounds (100, 50, 3, false);
    const auto rounded = MultibandPageMaths::faderBounds (100, 50, 3, true);
    EXPECT_EQ (truncated[2].getX(), 67);
    EXPECT_EQ (rounded[2].getX(), 68);
    EXPECT_EQ (rounded[1].getX(), 34);
}

TEST (MultibandPageMaths, StrokeFillsTheBandsBetweenItsPointsOnAStraightLine)
{
    // 26 columns of 10 px: column centres at 10 i + 5.
    const auto lastHeights = [] (const MultibandPageMaths::Stroke& stroke) {
        std::map<int, float> last;
        for (auto [band, y] : MultibandPageMaths::strokeHeights (stroke, 260, 26))
            last[band] = y;
        return last;
    };

    // A fast stroke whose events landed only in bands 2 and 7.
    MultibandPageMaths::Stroke stroke { { 2, { 25, 100 } }, { 7, { 75, 0 } } };
    auto heights = lastHeights (stroke);
    ASSERT_EQ (heights.size(), 6u);
    for (int band = 2; band <= 7; ++band)
        EXPECT_NEAR (heights[band], 100.0f - 2.0f * (10.0f * band + 5.0f - 25.0f), 0.05f) << band;

    // Returning to band 4 replaces its point: the bands around it follow the new line.
    stroke[4] = { 45, 200 };
    heights = lastHeights (stroke);
    EXPECT_NEAR (heights[3], 150.0f, 0.1f);
    EXPECT_NEAR (heights[4], 200.0f, 0.1f);
    EXPECT_NEAR (heights[6], 200.0f - 200.0f * 20.0f / 30.0f, 0.1f);

    // One point sets only its band.
    heights = lastHeights ({ { 0, { 3, 40 } } });
    ASSERT_EQ (heights.size(), 1u);
    EXPECT_EQ (heights[0], 40.0f);
}

TEST (MultibandPageMaths, BarsDarkenTowardLowBandsAndLightenTowardHighOnes)
{
    const auto base = juce::Colour ((juce::uint8) 100, (juce::uint8) 200, (juce::uint8) 50, (juce::uint8) 128);
    struct Case
    {
        float p, up, down;
        int r, g, b;
    };
    const Case cases[] = {
        { 0.5f, 0.375f, 0.375f, 100, 200, 50 },                                                  // the middle keeps the base
        { 0.0f, 0.0f, 0.375f, (int) (100 / 1.375f), (int) (200 / 1.375f), (int) (50 / 1.375f) }, // darker
        { 0.9f, 0.675f, 0.375f, (int) (255 - 155 / 1.3f), (int) (255 - 55 / 1.3f), (int) (255 - 205 / 1.3f) }, // lighter
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.p);
        const auto shaded = MultibandPageMaths::shadeForBand (base, c.p, c.up, c.down);
        EXPECT_EQ (shaded.getRed(), c.r);
        EXPECT_EQ (shaded.getGreen(), c.g);
        EXPECT_EQ (shaded.getBlue(), c.b);
        EXPECT_EQ (shaded.getAlpha(), 128);
    }
    const auto fallback = MultibandPageMaths::lightenForBand (juce::Colour (0xff0000ff), 1.0f);
    EXPECT_EQ (fallback, juce::Colour ((juce::uint8) 127, (juce::uint8) 127, (juce::uint8) 255));
    EXPECT_EQ (MultibandPageMaths::lightenForBand (juce::Colour (0xff008000), 0.0f), juce::Colour (0xff008000));
}
