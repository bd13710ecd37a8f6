#include "AltivoPageStage.h"
#include "editor/ChildWithId.h"
#include "editor/MasterParameterPage.h"
#include "support/MelScale.h"

#include <cmath>

namespace
{
struct MasterPageStage : AltivoPageStage
{
    std::unique_ptr<MasterParameterPage> page = std::make_unique<MasterParameterPage> (*processor, &timers);

    MasterPageStage()
    {
        // Where the main page puts its LIMITER/EQ, TRANSIENT and CLIPPER buttons at scale 1.
        // The page sits at x 75 of the main page, as there.
        page->setSelectorEdges ({ 455, 579, 601, 725, 747, 871 });
        show (*page, 895, 375);
        page->setBounds (75, 0, 820, 375);
    }
    ~MasterPageStage() override
    {
        tearDownStage();
        page.reset();
    }

    VerticalSliderMacroComponent& slider (const char* id) { return childWithId<VerticalSliderMacroComponent> (*page, id); }
    MiniLabelKnobMacroComponent& knob (const char* id) { return childWithId<MiniLabelKnobMacroComponent> (*page, id); }
    OrvaneComboBox& bandCountBox() { return childWithId<OrvaneComboBox> (*page, "bandCountBox"); }

    /** Band gains rising with the band (-6 ... +4 dB). */
    static float gainOf (int band) { return -6.0f + 0.4f * (float) band; }
    float centre (int band) { return plain ("bandcenterfreq" + juce::String (band)); }

    /** Picks a band count in the box with the keyboard, as a user steps through it. */
    void stepBandCount (int steps)
    {
        for (int i = 0; i < std::abs (steps); ++i)
            bandCountBox().keyPressed (juce::KeyPress (steps < 0 ? juce::KeyPress::upKey : juce::KeyPress::downKey));
        pumpMessages (30);
        timers.timerCallback();
    }
};
} // namespace

TEST_F (MasterPageStage, ControlsWriteTheirParametersByMouse)
{
    // The switch, and each kind of group: plain, reversed, knob, switch by its title.
    const auto truePeak = plain ("truepeak");
    clickOn (childWithId<FilledToggleButton> (*page, "truePeakButton"));
    EXPECT_NE (plain ("truepeak"), truePeak);

    set ("gain", 2.0f);
    timers.timerCallback();
    drag (slider ("limiterGainGroup").getSlider(), 0.0f, -60.0f);
    EXPECT_GT (plain ("gain"), 2.5f);

    set ("speed", 5.0f);
    timers.timerCallback();
    const auto speed = plain ("speed");
    drag (slider ("speedGroup").getSlider(), 0.0f, 60.0f); // the fastest setting is at the bottom
    EXPECT_GT (plain ("speed"), speed);

    const auto ceiling = plain ("ceiling2");
    drag (slider ("ceilingGroup").getSlider(), 0.0f, 60.0f);
    EXPECT_LT (plain ("ceiling2"), ceiling);

    const auto adaptive = plain ("adaptivespectrum");
    drag (knob ("adaptiveGainGroup").knob, 0.0f, -40.0f);
    EXPECT_GT (plain ("adaptivespectrum"), adaptive);

    for (auto* group : { &slider ("limiterGainGroup"), &slider ("transientEmphasisGroup"), &slider ("driveGroup") })
    {
        ASSERT_NE (group->getOnOffButton(), nullptr);
        const auto id = group->getOnOffButton()->getParameter().getParameterID();
        const auto before = plain (id);
        clickOn (*group->getOnOffButton());
        EXPECT_NE (plain (id), before) << id;
    }
    EXPECT_EQ (slider ("speedGroup").getOnOffButton(), nullptr);
    EXPECT_EQ (slider ("ceilingGroup").getOnOffButton(), nullptr);

    // Tooltips in the product's words.
    EXPECT_EQ (bandCountBox().getTooltip(), "Number of Filters (using fewer filters reduces processing)");
    EXPECT_EQ (slider ("limiterGainGroup").getOnOffButton()->getTooltip(),
               "Activates the Limiter Gain (shift-click to compensate output level)");
    EXPECT_EQ (knob ("adaptiveSpeedGroup").knob.getTooltip(),
               "Allows Each Band to Adapt its Attack and Release Time for a Less Compressed Sound");
}

TEST_F (MasterPageStage, PickingTenBandsRespacesTheCentresAndCarriesTheBandValuesOver)
{
    ASSERT_EQ (page->getShownBandCount(), 26);
    for (int band = 0; band < 26; ++band)
        set ("bandgain" + juce::String (band), gainOf (band));
    std::vector<float> oldCentres;
    for (int band = 0; band < 26; ++band)
        oldCentres.push_back (centre (band));

    stepBandCount (-16);
    EXPECT_EQ (processor->numFiltersParameter->getIndex(), 9);
    EXPECT_EQ (page->getShownBandCount(), 10);

    // Even steps in mel from the old first to the old last centre.
    EXPECT_NEAR (centre (0), oldCentres.front(), oldCentres.front() * 0.01f + 1.0f);
    EXPECT_NEAR (centre (9), oldCentres.back(), oldCentres.back() * 0.01f);
    const auto step = (mel_scale::melFromHz (oldCentres.back()) - mel_scale::melFromHz (oldCentres.front())) / 9.0;
    for (int band = 1; band < 10; ++band)
        EXPECT_NEAR (mel_scale::melFromHz (centre (band)) - mel_scale::melFromHz (centre (band - 1)), step, step * 0.02) << band;
    for (int band = 10; band < 26; ++band)
        EXPECT_NEAR (centre (band), oldCentres.back(), 1.0f) << band;

    // The band values follow their frequencies: the ends keep the old ends' values, the
    // rest lie between the two old bands around them.
    EXPECT_NEAR (plain ("bandgain0"), gainOf (0), 0.05f);
    EXPECT_NEAR (plain ("bandgain9"), gainOf (25), 0.05f);
    for (int band = 1; band < 9; ++band)
    {
        const auto f = centre (band);
        const auto upper = (int) (std::upper_bound (oldCentres.begin(), oldCentres.end(), f) - oldCentres.begin());
        EXPECT_GE (plain ("bandgain" + juce::String (band)), gainOf (upper - 1) - 0.05f) << band;
        EXPECT_LE (plain ("bandgain" + juce::String (band)), gainOf (upper) + 0.05f) << band;
    }

    // The filter-bank page's custom spacing becomes the 1.3 series.
    const auto series = BandCountFollower::customCentreSeries (10);
    for (int band = 0; band < 10; ++band)
        EXPECT_FLOAT_EQ (processor->customCentres[(size_t) band], series[(size_t) band]) << band;

    // The pick is used up: a count from the host afterwards re-spaces nothing.
    const auto centre5 = centre (5);
    processor->customCentres[3] = 1234.0f;
    set ("numfilters", 11.0f);
    timers.timerCallback();
    EXPECT_EQ (page->getShownBandCount(), 12);
    EXPECT_EQ (centre (5), centre5);
    EXPECT_EQ (processor->customCentres[3], 1234.0f);
}

TEST_F (MasterPageStage, HostCountsAreFollowedWithoutRespacingAndOneBandStopsTheAdaptiveGroups)
{
    const auto centre3 = centre (3);
    set ("numfilters", 3.0f);
    timers.timerCallback();
    EXPECT_EQ (page->getShownBandCount(), 4);
    EXPECT_EQ (centre (3), centre3);
    EXPECT_TRUE (knob ("adaptiveGainGroup").knob.isActive());

    set ("numfilters", 0.0f);
    timers.timerCallback();
    for (auto* group : { &knob ("adaptiveGainGroup"), &knob ("adaptiveSpeedGroup"), &knob ("adaptiveTransientGroup") })
        EXPECT_FALSE (group->knob.isActive());

    // Counts outside 1 ... 26 change nothing.
    page->updateBandCount (0);
    page->updateBandCount (27);
    EXPECT_EQ (page->getShownBandCount(), 1);
    EXPECT_FALSE (knob ("adaptiveGainGroup").knob.isActive());

    // From one band, a pick spreads the bands over the whole range again.
    stepBandCount (1);
    EXPECT_EQ (page->getShownBandCount(), 2);
    EXPECT_NEAR (centre (0), 0.0f, 1.0f);
    EXPECT_NEAR (centre (1), 20000.0f, 20.0f);
    EXPECT_TRUE (knob ("adaptiveTransientGroup").knob.isActive());
}

TEST_F (MasterPageStage, TheBoxTakesTheValueLookAndFeelOrThePagesColours)
{
    EXPECT_EQ (&bandCountBox().getLookAndFeel(), &lookAndFeel.getValueLookAndFeel());

    // Under a foreign look-and-feel the box keeps the page's colours.
    juce::LookAndFeel_V4 foreign;
    foreign.setColour (juce::ComboBox::backgroundColourId, juce::Colours::orange);
    foreign.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colours::purple);
    page->setLookAndFeel (&foreign);
    auto& own = bandCountBox().getLookAndFeel();
    EXPECT_NE (&own, &lookAndFeel.getValueLookAndFeel());
    EXPECT_EQ (own.findColour (juce::ComboBox::backgroundColourId), juce::Colours::orange);
    EXPECT_EQ (own.findColour (juce::PopupMenu::highlightedBackgroundColourId), juce::Colours::purple);
    page->setLookAndFeel (nullptr);
    EXPECT_EQ (&bandCountBox().getLookAndFeel(), &lookAndFeel.getValueLookAndFeel());
}

TEST_F (MasterPageStage, DrawsItsFramesAndConnectorsAsTheReference)
{
    // What the layout tables do not show: the brackets, rules, connectors and controls drawn.
    set ("colorscheme", 1.0f);
    lookAndFeel.setColourScheme (1);
    stage.sendLookAndFeelChange();
    timers.timerCallback();
    expectMatchesReference (page->createComponentSnapshot (page->getLocalBounds()), "master-page-modern.png");
}
