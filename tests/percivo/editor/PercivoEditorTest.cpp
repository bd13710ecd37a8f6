// The transient shaper's editor on an X display: it opens and closes in software and
// OpenGL at every scale, and the per-band page's mouse edits (drawn curve, RESET and
// MAX, exclusive solo, the band-count box) reach the parameters as the host must see them.
#include "PercivoProcessor.h"
#include "core/MessagePump.h"
#include "editor/OpenEditorOnDesktop.h"
#include "core/TestProcessors.h"
#include "editor/BandFaderWays.h"
#include "editor/ChildWithId.h"
#include "editor/DrawnCurve.h"
#include "editor/HostGestureLog.h"
#include "editor/PageEvents.h"
#include "editor/PercivoEditor.h"
#include "editor/PercivoMainPage.h"
#include "editor/ProductEditorStage.h"
#include "percivo/processor/PercivoTestHelpers.h"

#include <editor/settings/OrvaneSettingsPage.h>
#include <gui/ManagedTimerSource.h>
#include <gui/OrvaneLookAndFeel.h>

#include <gtest/gtest.h>

using percivo_test::get;
using percivo_test::set;

namespace
{
using PercivoEditorStage = ProductEditorStage<PercivoProcessor, PercivoEditor, PercivoMainPage>;
using HostLog = HostGestureLog;

juce::String bandId (int band)
{
    return "bandtransemph2-" + juce::String (band + 1);
}

juce::String soloId (int band)
{
    return "bandsolo" + juce::String (band);
}

/** A click on a solo button as the page sees it: the page hears the press first (it
    listens to its children), then the button handles its own click. */
void clickSolo (MultibandParameterPage& page, int band, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    auto& solo = childWithId<juce::Button> (page, "soloButton" + juce::String (band));
    const auto centre = solo.getLocalBounds().getCentre().toFloat();
    page.mouseDown (mouseEventFor (solo, centre, mods, centre));
    clickOn (solo, mods);
}

MultibandParameterPage& transientPageOf (PercivoMainPage& page)
{
    return childWithId<MultibandParameterPage> (page, "transientPage");
}

/** Turns the editor's main page to the per-band page and waits until that is visible. */
MultibandParameterPage& showTransientPage (PercivoProcessor& processor, PercivoEditor& editor)
{
    auto& page = PercivoEditorStage::mainOf (editor);
    set (processor, "page", 1.0f);
    pumpMessagesUntil ([&] { return transientPageOf (page).isVisible(); });
    return transientPageOf (page);
}
} // namespace

TEST_F (PercivoEditorStage, OpensAtEveryScaleInSoftwareAndOpenGLAndClosesCleanly)
{
    expectOpensAtEveryScale<PercivoMainPage> (
        *processor, [this] (bool openGL) { return open (openGL); }, 1000.0f, 752.0f,
        [] (auto&, auto& page, float) { EXPECT_TRUE (childWithId (page, "transientWaveform").isShowing()); });
}

TEST_F (PercivoEditorStage, ThroughOpenGLEveryFrameStartsFromTheSchemeBackgroundOverTwoHundredFiftyFive)
{
    expectOpenGLFramesStartFromTheSchemeBackground (1.0f);
}

TEST_F (PercivoEditorStage, DrawnCurveSetsTheFadersBetweenItsPointsAlongTheLine)
{
    set (*processor, "numfilters", 25.0f); // 26 bands
    set (*processor, "drawcurve", 1.0f);
    auto editor = open();
    auto& bandPage = showTransientPage (*processor, *editor);
    ASSERT_EQ (bandPage.getNumBands(), 26);
    auto& field = childWithId<MultibandMeterSliderField> (bandPage, "meterField");
    const auto h = field.faders[0]->getHeight();
    ASSERT_GT (h, 50);

    HostLog log (*processor);
    const DrawnCurve curve { 3, 0.25f, 11, 0.75f };
    curve.drawOn (bandPage, field);

    // -12 ... +12 dB: a quarter of the way up is -6 dB, three quarters +6 dB.
    curve.expectLine ([&] (int band) { return get (*processor, bandId (band)); }, -6.0f, 6.0f, 0.8f,
                      [&] (int band) {
                          if (band > 3)
                          {
                              EXPECT_EQ (log.of (bandId (band)).changesOutsideGesture, 0);
                          }
                      });
    const auto untouched = get (*processor, bandId (20));
    for (int band : { 0, 2, 12, 25 })
        EXPECT_EQ (get (*processor, bandId (band)), untouched);
}

TEST_F (PercivoEditorStage, EveryWayOfWritingABandLeavesEveryLabelReadingItsParameter)
{
    set (*processor, "numfilters", 7.0f); // 8 bands
    auto editor = open();
    auto& bandPage = showTransientPage (*processor, *editor);
    ASSERT_EQ (bandPage.getNumBands(), 8);
    std::vector<VerticalOrvaneSlider*> shown;
    for (size_t band = 0; band < 8; ++band)
        shown.push_back (childWithId<MultibandMeterSliderField> (bandPage, "meterField").faders[band].get());
    band_fader_ways::BandPage ways { "transient page",
                                     *editor,
                                     *processor,
                                     shown,
                                     childWithId<juce::Button> (bandPage, "resetButton"),
                                     *percivo_test::find (*processor, "drawcurve"),
                                     [] { pumpMessages (40); } };
    band_fader_ways::runEveryWay (ways);
}

TEST_F (PercivoEditorStage, ResetAndMaxSetAllTwentySixBandsEachAsOneHostGesture)
{
    set (*processor, "numfilters", 7.0f); // 8 bands: the others are set as well
    for (int band : { 0, 5, 20 })
        set (*processor, bandId (band), 4.0f);
    auto editor = open();
    auto& bandPage = showTransientPage (*processor, *editor);
    ASSERT_NO_THROW (childWithId (bandPage, "maxButton"));

    {
        HostLog log (*processor);
        clickOn (childWithId<juce::Button> (bandPage, "resetButton"));
        for (int band = 0; band < 26; ++band)
        {
            SCOPED_TRACE (band);
            EXPECT_EQ (get (*processor, bandId (band)), 0.0f);
            EXPECT_EQ (log.of (bandId (band)).changesOutsideGesture, 0);
        }
        EXPECT_EQ (log.of (bandId (20)).gestures, 1);
    }
    {
        HostLog log (*processor);
        clickOn (childWithId<juce::Button> (bandPage, "maxButton"));
        for (int band = 0; band < 26; ++band)
        {
            SCOPED_TRACE (band);
            EXPECT_EQ (get (*processor, bandId (band)), 12.0f);
            EXPECT_EQ (log.of (bandId (band)).gestures, 1);
            EXPECT_EQ (log.of (bandId (band)).changesOutsideGesture, 0);
        }
    }
    EXPECT_FALSE (childWithId<juce::Button> (bandPage, "resetButton").getToggleState());
    EXPECT_FALSE (childWithId<juce::Button> (bandPage, "maxButton").getToggleState());
}

TEST_F (PercivoEditorStage, APlainSoloClickIsExclusiveAndTheHostSeesEverySoloChange)
{
    set (*processor, "numfilters", 9.0f);
    set (*processor, soloId (2), 1.0f);
    set (*processor, soloId (7), 1.0f);
    auto editor = open();
    auto& bandPage = showTransientPage (*processor, *editor);
    pumpMessages (120);

    HostLog log (*processor);
    clickSolo (bandPage, 5);
    pumpMessages (30);
    for (int band = 0; band < 26; ++band)
    {
        SCOPED_TRACE (band);
        EXPECT_EQ (get (*processor, soloId (band)), band == 5 ? 1.0f : 0.0f);
        EXPECT_EQ (log.of (soloId (band)).changesOutsideGesture, 0);
    }
    for (int band : { 2, 7 })
        EXPECT_EQ (log.of (soloId (band)).gestures, 1);
    // Bands already off are not written at all.
    EXPECT_EQ (log.of (soloId (4)).changes, 0);

    // Ctrl (the command key here) adds a band without clearing the others.
    clickSolo (bandPage, 8, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::commandModifier));
    pumpMessages (30);
    EXPECT_EQ (get (*processor, soloId (5)), 1.0f);
    EXPECT_EQ (get (*processor, soloId (8)), 1.0f);
    EXPECT_TRUE (childWithId<juce::Button> (bandPage, "soloButton0").getTooltip().endsWith ("(ctrl+click for multiple)"));
}

TEST_F (PercivoEditorStage, ACountChosenInTheBandCountBoxRespacesTheCentresAndCarriesTheBandValues)
{
    set (*processor, "numfilters", 7.0f); // 8 bands
    auto editor = open();
    auto& bandPage = showTransientPage (*processor, *editor);
    ASSERT_NO_THROW (childWithId (bandPage, "bandCountBox"));
    pumpMessagesUntil ([&] { return bandPage.getNumBands() == 8; });

    const auto centre = [&] (int band) { return get (*processor, "bandcenterfreq" + juce::String (band)); };
    const auto firstHz = centre (0), lastHz = centre (7);
    set (*processor, bandId (0), -9.0f);
    set (*processor, bandId (7), 9.0f);

    // A count set from outside (host, preset) is followed without moving any centre.
    set (*processor, "numfilters", 9.0f);
    pumpMessagesUntil ([&] { return bandPage.getNumBands() == 10; });
    EXPECT_EQ (centre (0), firstHz);
    const auto untouchedTenth = centre (9);
    set (*processor, "numfilters", 7.0f);
    pumpMessagesUntil ([&] { return bandPage.getNumBands() == 8; });

    // Picked in the box: the 16 new centres span the old first to the old last centre.
    childWithId<juce::ComboBox> (bandPage, "bandCountBox").setSelectedId (16, juce::sendNotificationSync);
    pumpMessagesUntil ([&] { return bandPage.getNumBands() == 16; });
    ASSERT_EQ (processor->numFiltersParameter->getIndex(), 15);
    EXPECT_NEAR (centre (0), firstHz, 1.0f);
    EXPECT_NEAR (centre (15), lastHz, lastHz * 0.01f);
    for (int band = 1; band < 16; ++band)
        EXPECT_GT (centre (band), centre (band - 1));
    EXPECT_NE (centre (9), untouchedTenth);
    // The band values move with their bands: the lowest and highest keep theirs.
    EXPECT_NEAR (get (*processor, bandId (0)), -9.0f, 0.5f);
    EXPECT_NEAR (get (*processor, bandId (15)), 9.0f, 0.5f);

    // Down to one band in the box: one column, the adaptive controls inactive, and the
    // saved custom centre a plain 0 Hz (the geometric series has no last term to divide by).
    childWithId<juce::ComboBox> (bandPage, "bandCountBox").setSelectedId (1, juce::sendNotificationSync);
    pumpMessagesUntil ([&] { return bandPage.getNumBands() == 1; });
    ASSERT_EQ (bandPage.getNumBands(), 1);
    EXPECT_EQ (processor->customCentres[0], 0.0f);
    ASSERT_NO_THROW (childWithId (bandPage, "fourthMacro"));
    EXPECT_FALSE (childWithId<HorizontalSliderMacroComponent> (bandPage, "fourthMacro").slider.isActive());
    EXPECT_FALSE (childWithId<HorizontalSliderMacroComponent> (bandPage, "secondMacro").slider.isActive());
    EXPECT_FALSE (childWithId<MultibandMeterSliderField> (bandPage, "meterField").faders[1]->isVisible());
}

TEST_F (PercivoEditorStage, OnlyTheLivePageRespacesTheBandsForACountPickedInItsBox)
{
    set (*processor, "numfilters", 7.0f); // 8 bands
    ManagedTimerSource timers;
    const auto centre = [&] (int band) { return get (*processor, "bandcenterfreq" + juce::String (band)); };
    const auto pickSixteen = [&] (PercivoMainPage& page) {
        page.setBounds (0, 0, 1000, 720);
        auto& bandPage = transientPageOf (page);
        childWithId<juce::ComboBox> (bandPage, "bandCountBox").setSelectedId (16, juce::sendNotificationSync);
        pumpMessagesUntil ([&] { return bandPage.getNumBands() == 16; });
        EXPECT_EQ (bandPage.getNumBands(), 16);
    };

    const auto beforeHz = centre (15);
    {
        // A preview page follows the count the user picked in it, but writes no band parameter for it.
        PercivoMainPage preview (*processor, { timers, MainPageRole::preview });
        HostLog log (*processor);
        pickSixteen (preview);
        EXPECT_EQ (centre (15), beforeHz);
        EXPECT_EQ (log.of ("bandcenterfreq15").changes, 0);
    }

    set (*processor, "numfilters", 7.0f);
    pumpMessages (30);
    PercivoMainPage live (*processor, { timers, MainPageRole::live });
    pickSixteen (live);
    EXPECT_NE (centre (15), beforeHz);
}

TEST_F (PercivoEditorStage, TourStartsOnAFreshSettingsFilePointsAtThePerBandControlsAndRunRestartsIt)
{
    processor->settingsFile.removeValue (PercivoMainPage::seenTutorialKey);
    {
        auto editor = open();
        auto& page = mainOf (*editor);
        auto& tour = page.getTutorial();
        pumpMessagesUntil ([&] { return tour.getCurrentStep() == 0; });
        ASSERT_EQ (tour.getCurrentStep(), 0);
        EXPECT_EQ (tour.getNumSteps(), 10);
        tour.showStep (3); // the two length controls of the per-band page
        ASSERT_NE (tour.getOverlay(), nullptr);
        ASSERT_NE (tour.getOverlay()->getBubble(), nullptr);
        tour.getOverlay()->getBubble()->exitButton.triggerClick();
        pumpMessagesUntil ([&] { return tour.getCurrentStep() == -1; });
    }
    EXPECT_TRUE (processor->settingsFile.getBoolValue (PercivoMainPage::seenTutorialKey, false));

    expectSeenTourStartsOnlyFromRun();
}

namespace
{
/** Decaying noise hits every third of a second through the processor in host-sized
    blocks: the output's energy in the first 5 ms of each hit over its energy 50 to 100 ms
    later (past the latency), in dB, summed over the hits after the engine's fade-in. */
double attackOverBodyDb (PercivoProcessor& processor)
{
    constexpr int rate = 48000, block = 512, length = rate * 3, spacing = rate / 3;
    juce::Random random (11);
    std::vector<float> input ((size_t) length, 0.0f);
    std::vector<int> starts;
    for (int start = rate / 10; start + rate / 4 < length; start += spacing)
    {
        starts.push_back (start);
        for (int i = 0; i < rate / 4; ++i)
            input[(size_t) (start + i)] =
                0.5f * std::exp (-static_cast<float> (i) / (0.04f * rate)) * (random.nextFloat() * 2.0f - 1.0f);
    }

    std::vector<float> output ((size_t) length, 0.0f);
    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    for (int offset = 0; offset + block <= length; offset += block)
    {
        for (int c = 0; c < 2; ++c)
            buffer.copyFrom (c, 0, input.data() + offset, block);
        processor.processBlock (buffer, midi);
        std::copy (buffer.getReadPointer (0), buffer.getReadPointer (0) + block, output.begin() + offset);
    }

    const auto latency = processor.getLatencySamples();
    const auto energy = [&] (int from, int to) {
        double e = 0.0;
        for (int i = from; i < to && i < length; ++i)
            e += static_cast<double> (output[(size_t) i]) * output[(size_t) i];
        return e;
    };
    double attack = 0.0, body = 0.0;
    for (const auto start : starts)
    {
        const auto s0 = start + latency;
        if (s0 < rate / 2 || s0 + rate / 10 >= length)
            continue;
        attack += energy (s0, s0 + rate / 200);
        body += energy (s0 + rate / 20, s0 + rate / 10);
    }
    return 10.0 * std::log10 (attack / body);
}
} // namespace

TEST_F (PercivoEditorStage, ADrivenSessionByMouseShapesTheRenderedDrumHits)
{
    prepareStereoAt48k();
    set (*processor, "transientemphasis2", 100.0f);
    auto editor = open();
    auto& page = mainOf (*editor);
    // The page selector by mouse, then RESET and MAX.
    auto& bandPage = transientPageOf (page);
    clickOn (childWithId (page, "transientPageButton"));
    pumpMessagesUntil ([&] { return bandPage.isVisible(); });
    ASSERT_TRUE (bandPage.isVisible());

    clickOn (childWithId<juce::Button> (bandPage, "resetButton"));
    processor->reset();
    const auto flatDb = attackOverBodyDb (*processor);
    clickOn (childWithId<juce::Button> (bandPage, "maxButton"));
    processor->reset();
    const auto emphasisedDb = attackOverBodyDb (*processor);
    // Every band at +12 dB with the emphasis at 100 % lifts the attacks against the bodies.
    EXPECT_GT (emphasisedDb, flatDb + 3.0) << flatDb << " dB flat";
}
