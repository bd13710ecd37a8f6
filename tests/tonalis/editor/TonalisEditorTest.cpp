// The equaliser's editor on an X display: it opens and closes in software and OpenGL at
// every scale, the gain page's mouse edits reach the parameters as host gestures, Match
// EQ locks the faders, and the tour starts, restarts and is remembered as it should.
#include "TonalisProcessor.h"
#include "core/MessagePump.h"
#include "editor/OpenEditorOnDesktop.h"
#include "core/TestProcessors.h"
#include "editor/BandFaderWays.h"
#include "editor/ChildWithId.h"
#include "editor/HostGestureLog.h"
#include "editor/DrawnCurve.h"
#include "editor/PageEvents.h"
#include "editor/ProductEditorStage.h"
#include "editor/TonalisEditor.h"
#include "editor/TonalisMainPage.h"
#include "tonalis/processor/TonalisTestHelpers.h"

#include <editor/settings/OrvaneSettingsPage.h>
#include <gui/OrvaneLookAndFeel.h>
#include <gui/WidgetDrawing.h>

#include <gtest/gtest.h>

#include <cmath>

using tonalis_test::get;
using tonalis_test::set;

namespace
{
/** The equaliser's editor stage, with a way to its gain page and that page's strip. */
struct TonalisEditorStage : ProductEditorStage<TonalisProcessor, TonalisEditor, TonalisMainPage>
{
    static IntegratedFilterbankGainPage& gainPageOf (TonalisEditor& editor)
    {
        return childWithId<IntegratedFilterbankGainPage> (mainOf (editor), "gainPage");
    }
    /** The gain page once it shows the given number of bands. */
    static IntegratedFilterbankGainPage& gainPageShowing (TonalisEditor& editor, int bands)
    {
        // A band count written to the parameter reaches the page through the message loop, so
        // faders are only looked at once the page has caught up.
        auto& gainPage = gainPageOf (editor);
        pumpMessagesUntil ([&] { return gainPage.getNumBands() == bands; });
        return gainPage;
    }
    static TonalisGainStrip& stripOf (IntegratedFilterbankGainPage& gainPage)
    {
        return childWithId<TonalisGainStrip> (gainPage, "gainStrip");
    }
};

// Bands count from 0 here, so gainId (3) belongs to the band shown as 4. The parameter holds a
// percentage of the gain range, from -100 to 100, not dB.
juce::String gainId (int band)
{
    return "scaledbandgain" + juce::String (band);
}

} // namespace

TEST_F (TonalisEditorStage, OpensAtEveryScaleInSoftwareAndOpenGLAndClosesCleanly)
{
    expectOpensAtEveryScale<TonalisMainPage> (
        *processor, [this] (bool openGL) { return open (openGL); }, 940.0f, 649.0f,
        [] (auto&, auto& page, float) {
            // The strip is looked up anew in the page handed in, as each opened editor has
            // components of its own.
            EXPECT_TRUE (stripOf (childWithId<IntegratedFilterbankGainPage> (page, "gainPage")).field.isShowing());
        });
}

TEST_F (TonalisEditorStage, ThroughOpenGLEveryFrameStartsFromTheSchemeBackgroundOverTwoHundredFiftyFive)
{
    expectOpenGLFramesStartFromTheSchemeBackground (0.0f);
}

TEST_F (TonalisEditorStage, DrawnCurveFromBandTwoToBandNineFillsTheSkippedBandsAlongTheLineAsHostGestures)
{
    // The parameter holds the band count less one.
    set (*processor, "numfilters", 25.0f); // 26 bands
    set (*processor, "drawcurve", 1.0f);
    auto editor = open();
    auto& gainPage = gainPageShowing (*editor, 26);
    auto& field = stripOf (gainPage).field;
    const auto h = field.faders[0]->getHeight();
    // The tolerance of 3 % below needs a tall enough fader: 200 % over nine tenths of 100 pixels
    // is already 2.2 % a pixel.
    ASSERT_GT (h, 100);

    // Created after the parameters are set up, so the log holds only what the mouse causes.
    HostGestureLog log (*processor);
    // Heights are fractions from the bottom, so 0.25 stands for -50 % and 0.75 for +50 %. Over
    // seven bands that is about 14.3 % a band: band 3 is due near -35.7 % and band 8 near +35.7 %.
    const DrawnCurve curve { 2, 0.25f, 9, 0.75f };
    curve.drawOn (gainPage, field);

    // The skipped bands lie on the straight line between the two points: -50 % to +50 %.
    curve.expectLine ([&] (int band) { return get (*processor, gainId (band)); }, -50.0f, 50.0f, 3.0f,
                      [&] (int band) {
                          // Bands 3 to 8 are the ones the pointer jumped over. A host records
                          // automation properly only when a change lies between a gesture's begin
                          // and end, so the filled-in bands need gestures too.
                          if (band >= 3 && band <= 8)
                          {
                              const auto& state = log.of (gainId (band));
                              EXPECT_GE (state.gestures, 1);
                              EXPECT_EQ (state.changesOutsideGesture, 0);
                          }
                      });
    // Bands 1 and 10 are the direct neighbours of the stroke; with the first and last band they
    // show that it does not spill over its ends.
    for (int band : { 0, 1, 10, 25 })
        EXPECT_EQ (get (*processor, gainId (band)), 0.0f);
    EXPECT_TRUE (gainPage.isDrawing());

    // With DRAW CURVE off a plain drag draws nothing; a shift-drag does.
    set (*processor, "drawcurve", 0.0f);
    gainPage.mouseDown (eventOnFader (*field.faders[12], field, DrawnCurve::thumbOf (field, 12, 1.0f)));
    EXPECT_EQ (get (*processor, gainId (12)), 0.0f);
    // The left button has to be in the flags with shift, or the event would not describe a press
    // with that button held.
    const auto shift = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    gainPage.mouseDown (eventOnFader (*field.faders[12], field, DrawnCurve::thumbOf (field, 12, 1.0f), shift));
    // The press is at the top of the fader, so +100 % is due; it is the same point that wrote
    // nothing without shift.
    EXPECT_NEAR (get (*processor, gainId (12)), 100.0f, 3.0f);
}

TEST_F (TonalisEditorStage, EveryWayOfWritingABandLeavesEveryLabelReadingItsParameter)
{
    // Eight bands, and 26, whose faders are the narrowest a value is read and typed in.
    for (const auto bands : { 8, 26 })
    {
        SCOPED_TRACE (juce::String (bands) + " bands");
        set (*processor, "numfilters", static_cast<float> (bands - 1));
        auto editor = open();
        auto& gainPage = gainPageShowing (*editor, bands);
        std::vector<VerticalOrvaneSlider*> shown;
        // Eight faders are enough for both counts: with 26 bands the first eight are already at
        // the narrow width.
        for (size_t band = 0; band < 8; ++band)
            shown.push_back (stripOf (gainPage).field.faders[band].get());
        // Gathers what the shared checks work on. It holds references into the open editor, so it
        // must not be used once the editor is closed.
        band_fader_ways::BandPage page { "gain page",
                                         *editor,
                                         *processor,
                                         shown,
                                         childWithId<juce::Button> (gainPage, "resetButton"),
                                         *processor->drawCurveParameter,
                                         [] { pumpMessages (40); } };
        band_fader_ways::runEveryWay (page);
        // Closed before the next band count is set, so the second pass starts with a newly opened
        // page.
        editor.reset();
        pumpMessages (20);
    }
}

TEST_F (TonalisEditorStage, APointerOnARangeMarkInDrawModeWritesThatMarksValue)
{
    set (*processor, "numfilters", 7.0f); // 8 bands
    set (*processor, "drawcurve", 1.0f);
    auto editor = open();
    auto& gainPage = gainPageShowing (*editor, 8);
    auto& strip = stripOf (gainPage);
    auto& field = strip.field;
    auto& fader = *field.faders[3];
    // A mark's place in the label ticks and the percentage a press on it has to write.
    struct Mark
    {
        int index;
        float percent;
    };
    // The marks: the range's top (+100 % of it), 0 dB and its bottom (-100 %).
    for (const auto& mark : { Mark { TonalisGainStrip::topMark, 100.0f }, Mark { TonalisGainStrip::zeroMark, 0.0f },
                              Mark { TonalisGainStrip::bottomMark, -100.0f } })
    {
        SCOPED_TRACE (mark.percent);
        // Tick positions count from the top of the labels. Adding the labels' own offset gives
        // strip coordinates, and taking off the field's offset below gives the field coordinates
        // the event needs.
        const auto tickY = strip.rangeLabels.getY() + strip.rangeLabels.getTicks()[(size_t) mark.index].position;
        const auto inField = juce::Point<int> (fader.getBounds().getCentreX(), tickY - field.getY());
        gainPage.mouseDown (eventOnFader (fader, field, inField));
        gainPage.mouseUp (eventOnFader (fader, field, inField));
        // Within the pixel the mark's line is drawn on.
        const auto pixel = 200.0f / (0.9f * static_cast<float> (fader.getHeight()));
        // The 200 % from bottom to top lie on nine tenths of the fader's height: a fader 300
        // pixels high allows 200 / 270, about 0.74 %.
        EXPECT_NEAR (get (*processor, gainId (3)), mark.percent, pixel);
    }
    // The 0 dB mark snaps as the ends do: its row and the rows beside it write exactly 0
    // (between two rows, one wrote +0.035 dB and the next -0.035 dB).
    const auto zeroY = strip.rangeLabels.getY() + strip.rangeLabels.getTicks()[(size_t) TonalisGainStrip::zeroMark].position;
    for (const auto row : { -1, 0, 1 })
    {
        SCOPED_TRACE (row);
        // Moves the band away from 0 first, so the exact 0 read below must come from this press
        // and not from the row before.
        set (*processor, gainId (3), 50.0f);
        const auto inField = juce::Point<int> (fader.getBounds().getCentreX(), zeroY + row - field.getY());
        gainPage.mouseDown (eventOnFader (fader, field, inField));
        gainPage.mouseUp (eventOnFader (fader, field, inField));
        EXPECT_EQ (get (*processor, gainId (3)), 0.0f);
    }
}

TEST_F (TonalisEditorStage, MatchEqLocksTheFadersAndDrawsThemInTheMatchColour)
{
    set (*processor, "numfilters", 7.0f);
    auto editor = open();
    auto& gainPage = gainPageOf (*editor);
    auto& field = stripOf (gainPage).field;
    EXPECT_FALSE (gainPage.isLocked());
    EXPECT_EQ (field.faders[0]->findColour (juce::Slider::thumbColourId),
               gainPage.findColour (OrvaneLookAndFeel::accentColourId));

    // The page learns of the lock through the message loop, hence the wait before the assertion.
    set (*processor, "matcheqactive", 1.0f);
    pumpMessagesUntil ([&] { return gainPage.isLocked(); });
    ASSERT_TRUE (gainPage.isLocked());
    const auto matchColour = gainPage.findColour (OrvaneLookAndFeel::secondaryAccentColourId);
    EXPECT_EQ (field.faders[3]->findColour (juce::Slider::thumbColourId), matchColour);
    EXPECT_EQ (field.faders[3]->findColour (juce::Slider::trackColourId), matchColour);
    // Both start as true so that the false values checked below must have been written by the
    // call.
    bool clicks = true, childClicks = true;
    stripOf (gainPage).getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);
    EXPECT_FALSE (childClicks);

    // Hovering highlights nothing and shows no enable switch; pressing draws nothing.
    const auto centre = field.faders[3]->getLocalBounds().getCentre().toFloat();
    gainPage.mouseMove (mouseEventFor (*field.faders[3], centre));
    // Goes through the switches of all possible bands, not only the eight shown, as a hover must
    // not bring up a neighbour's either.
    for (int band = 0; band < IntegratedFilterbankGainPage::maxBands; ++band)
        EXPECT_FALSE (childWithId (gainPage, "bandEnableButton" + juce::String (band)).isVisible());
    // One pixel below the fader's top: unlocked and drawing, this would write close to +100 %, so
    // a gain of exactly 0 shows that the press was ignored.
    gainPage.mouseDown (mouseEventFor (*field.faders[3], { centre.x, 1.0f }));
    EXPECT_EQ (get (*processor, gainId (3)), 0.0f);

    set (*processor, "matcheqactive", 0.0f);
    pumpMessagesUntil ([&] { return ! gainPage.isLocked(); });
    EXPECT_EQ (field.faders[3]->findColour (juce::Slider::thumbColourId),
               gainPage.findColour (OrvaneLookAndFeel::accentColourId));
    // The same hover as under the lock now swaps the band's number for its switch, which shows
    // that the event used above does reach a fader.
    gainPage.mouseMove (mouseEventFor (*field.faders[3], centre));
    EXPECT_TRUE (childWithId<juce::Button> (gainPage, "bandEnableButton3").isVisible());
    EXPECT_FALSE (childWithId (gainPage, "bandNumberLabel3").isVisible());
}

TEST_F (TonalisEditorStage, ResetPutsEveryBandAtZeroAndOnEachAsOneHostGesture)
{
    set (*processor, "numfilters", 25.0f);
    // Covers the first and last band and both signs: bands 0 and 25 at 70 %, band 5 at -40 %.
    for (int band : { 0, 5, 25 })
        set (*processor, gainId (band), band == 5 ? -40.0f : 70.0f);
    set (*processor, "enableBand4", 0.0f);
    auto editor = open();
    auto& gainPage = gainPageOf (*editor);
    // The button follows its parameter through the message loop. Waiting here makes sure the reset
    // starts from a page that shows the band as disabled.
    pumpMessagesUntil ([&] { return ! childWithId<juce::Button> (gainPage, "bandEnableButton4").getToggleState(); });
    EXPECT_FALSE (childWithId<juce::Button> (gainPage, "bandEnableButton4").getToggleState());

    HostGestureLog log (*processor);
    clickOn (childWithId<juce::Button> (gainPage, "resetButton"));
    // Bands that were already at 0 are checked as well: a reset may not write to them outside a
    // gesture.
    for (int band = 0; band < 26; ++band)
    {
        SCOPED_TRACE (band);
        EXPECT_EQ (get (*processor, gainId (band)), 0.0f);
        EXPECT_EQ (get (*processor, "enableBand" + juce::String (band)), 1.0f);
        EXPECT_EQ (log.of (gainId (band)).changesOutsideGesture, 0);
    }
    // Only the bands that had a gain to lose are held to exactly one gesture; a second would show
    // up in the host as a separate edit.
    for (int band : { 0, 5, 25 })
        EXPECT_EQ (log.of (gainId (band)).gestures, 1);
    EXPECT_EQ (log.of ("enableBand4").gestures, 1);
    EXPECT_EQ (log.of ("enableBand4").changesOutsideGesture, 0);
    // The parameter counts from 0 and the tooltip from 1, and an enabled band's switch offers to
    // disable it.
    EXPECT_EQ (childWithId<juce::Button> (gainPage, "bandEnableButton4").getTooltip(), "Disable band 5");
    EXPECT_TRUE (stripOf (gainPage).field.faders[4]->isActive());
}

TEST_F (TonalisEditorStage, RangeLabelsFollowTheGainRangeAndItsSign)
{
    auto editor = open();
    auto& strip = stripOf (gainPageOf (*editor));
    // Reads the ticks anew at each call, so the wait below sees the text change.
    const auto text = [&] (int mark) { return strip.rangeLabels.getTicks()[(size_t) mark].text; };
    EXPECT_EQ (text (TonalisGainStrip::topMark), "+12");
    EXPECT_EQ (text (TonalisGainStrip::bottomMark), "-12");

    // A negative range turns the scale over: full gain at the top now means -12.5 dB, so the top
    // label takes the minus sign and the bottom one the plus.
    set (*processor, "gainRangeControl", -12.5f);
    pumpMessagesUntil ([&] { return text (TonalisGainStrip::topMark) == "-12.5"; });
    EXPECT_EQ (text (TonalisGainStrip::topMark), "-12.5");
    EXPECT_EQ (text (TonalisGainStrip::bottomMark), "+12.5");
    EXPECT_EQ (text (TonalisGainStrip::zeroMark), "0dB");
    // A fader's text is in dB of the new range: +50 % of -12.5 dB.
    set (*processor, gainId (0), 50.0f);
    const auto& faderText = strip.field.faders[0]->getValueLabel();
    // Half of -12.5 dB is -6.25 dB. Only the start of the text is compared, so the number of
    // decimals shown does not matter.
    pumpMessagesUntil ([&] { return faderText.getText().startsWith ("-6"); });
    EXPECT_TRUE (strip.field.faders[0]->getValueLabel().getText().startsWith ("-6"))
        << strip.field.faders[0]->getValueLabel().getText();
}

TEST_F (TonalisEditorStage, TourStartsOnAFreshSettingsFileRunRestartsItAndTheSeenFlagPersists)
{
    // Must come before the editor is opened, which is when the tour decides whether to start.
    processor->settingsFile.removeValue (TonalisMainPage::seenTutorialKey);
    {
        auto editor = open();
        auto& page = mainOf (*editor);
        // Steps count from 0, and -1 means that no tour is running.
        pumpMessagesUntil ([&] { return page.getTutorial().getCurrentStep() == 0; });
        ASSERT_EQ (page.getTutorial().getCurrentStep(), 0);
        EXPECT_EQ (page.getTutorial().getNumSteps(), 11);
        page.getTutorial().showStep (2);
        ASSERT_NE (page.getTutorial().getOverlay(), nullptr);
        ASSERT_NE (page.getTutorial().getOverlay()->getBubble(), nullptr);
        // Leaves at the third of eleven steps, so the flag checked below has to be set by an early
        // exit and not only by reaching the end.
        page.getTutorial().getOverlay()->getBubble()->exitButton.triggerClick();
        pumpMessagesUntil ([&] { return page.getTutorial().getCurrentStep() == -1; });
        EXPECT_EQ (page.getTutorial().getCurrentStep(), -1);
    }
    EXPECT_TRUE (processor->settingsFile.getBoolValue (TonalisMainPage::seenTutorialKey, false));
    // Writes the flag to disk now; the second instance reads the file and not this one's memory.
    processor->settingsFile.saveIfNeeded();
    {
        // Another instance reads the same settings file.
        TonalisProcessor another;
        EXPECT_TRUE (another.settingsFile.getBoolValue (TonalisMainPage::seenTutorialKey, false));
    }

    expectSeenTourStartsOnlyFromRun();
}

TEST_F (TonalisEditorStage, SettingsPageStacksItsSectionsAtTheBaseSize)
{
    auto editor = open();
    auto* settings = dynamic_cast<OrvaneSettingsPage*> (editor->getNavBar()->getPresetBar().getSettingsPage());
    ASSERT_NE (settings, nullptr);
    editor->showPage (settings);
    // Sets the base size directly, so the pixel values below do not depend on the scale the editor
    // opened at.
    settings->setBounds (0, 0, 1000, 720);
    // The sections stand 24 pixels apart: the first ends at 28 + 230 = 258 and the next starts at
    // 282, which ends at 498 with the last one starting at 522.
    EXPECT_EQ (settings->infoSection.getBounds(), juce::Rectangle<int> (0, 28, 1000, 230));
    EXPECT_EQ (settings->graphicsSection.getBounds(), juce::Rectangle<int> (0, 282, 1000, 216));
    EXPECT_EQ (settings->presetsSection.getBounds(), juce::Rectangle<int> (0, 522, 1000, 108));
    // The rendering-engine note sits on the switch that changes the engine.
    EXPECT_TRUE (settings->graphicsSection.openGLButton.getTooltip().contains ("RENDERING ENGINE"));
    EXPECT_FALSE (settings->graphicsSection.metersButton.getTooltip().contains ("OpenGL"));
}

TEST_F (TonalisEditorStage, OutputModeSwapsKnobAndAutoWithinATick)
{
    // Set before opening, so the first two checks cover the state an editor starts in, without any
    // wait.
    set (*processor, "outcontrolselector", 1.0f);
    auto editor = open();
    auto& page = mainOf (*editor);
    EXPECT_TRUE (childWithId (page, "outputAuto").isVisible());
    EXPECT_FALSE (childWithId (page, "outputKnob").isVisible());
    set (*processor, "outcontrolselector", 0.0f);
    // Waits for the knob alone; the automatic control must be gone by the same moment, as both are
    // never to be seen together.
    pumpMessagesUntil ([&] { return childWithId (page, "outputKnob").isVisible(); });
    EXPECT_FALSE (childWithId (page, "outputAuto").isVisible());
    EXPECT_TRUE (childWithId (page, "outputKnob").isVisible());
}

namespace
{
/** RMS in dB of the second half of a second of a sine at the frequency, through the
    processor, once what the message thread hands the engines (a new band layout) has
    been delivered and the gains have slewed to their targets. */
double sineLevelDb (TonalisProcessor& p, double hz)
{
    // Rendering and pumping alternate because each side waits for the other: a quarter of a second
    // of silence at 48 kHz, then the messages, three times over.
    for (int round = 0; round < 3; ++round)
    {
        std::vector<std::vector<float>> warmUp (2, std::vector<float> (12000, 0.0f));
        tonalis_test::render (p, warmUp);
        pumpMessages (60);
    }
    const auto n = 48000;
    std::vector<float> x ((size_t) n);
    // The processor must run at 48 kHz for this to be the asked frequency. At 0.25 even the full
    // 12 dB of boost stays just below 1.0, as 0.25 * 3.98 is 0.995.
    for (int i = 0; i < n; ++i)
        x[(size_t) i] = 0.25f * static_cast<float> (std::sin (2.0 * juce::MathConstants<double>::pi * hz * i / 48000.0));
    std::vector<std::vector<float>> io { x, x };
    tonalis_test::render (p, io);
    // Only samples 24000 to 47999 are measured, which leaves out the onset of the sine. Unchanged,
    // it would read about -15 dB.
    return 20.0 * std::log10 (tonalis_test::rms (io[0], (size_t) n / 2, (size_t) n));
}
} // namespace

TEST_F (TonalisEditorStage, ADrivenSessionByMouseReachesTheParametersAndTheAudio)
{
    processor->setRateAndBufferSizeDetails (48000.0, 512);
    // sineLevelDb() generates and measures at 48 kHz, so the processor has to be prepared at that
    // rate.
    processor->prepareToPlay (48000.0, 512);
    set (*processor, "drawcurve", 1.0f);
    auto editor = open();
    auto& gainPage = gainPageOf (*editor);
    auto& field = stripOf (gainPage).field;

    // Eight bands picked in the band-count box: the bank is spaced anew and the page follows.
    childWithId<juce::ComboBox> (gainPage, "numFiltersBox").setSelectedId (8, juce::sendNotificationSync);
    pumpMessagesUntil ([&] { return gainPage.getNumBands() == 8; });
    // The box's item id is the band count itself and the parameter's index is one less: id 8,
    // index 7, with fader 7 the last one visible.
    ASSERT_EQ (processor->numFiltersParameter->getIndex(), 7);
    EXPECT_TRUE (field.faders[7]->isVisible());
    EXPECT_FALSE (field.faders[8]->isVisible());
    pumpMessages (200);
    const auto centreHz = processor->centreParameters[3]->getPlainValue();
    // The level before any edit. Later levels are taken relative to it, so what else the processor
    // does to the sine at this frequency cancels out.
    const auto flatDb = sineLevelDb (*processor, centreHz);

    // A press at the top of band 4's fader: +100 % of the 12 dB range.
    const auto bounds = field.faders[3]->getBounds();
    gainPage.mouseDown (eventOnFader (*field.faders[3], field, { bounds.getCentreX(), 0 }));
    gainPage.mouseUp (eventOnFader (*field.faders[3], field, { bounds.getCentreX(), 0 }));
    EXPECT_NEAR (get (*processor, gainId (3)), 100.0f, 0.5f);
    const auto boostedDb = sineLevelDb (*processor, centreHz) - flatDb;
    // Measured at the band's own centre, where its gain counts most. The upper limit is the 12 dB
    // range and half a dB of slack; the lower one leaves room for a filter that does not reach its
    // full gain.
    EXPECT_GT (boostedDb, 6.0);
    EXPECT_LT (boostedDb, 12.5);

    // The range knob turned to 6 dB halves the boost in dB, the band keeping its 100 %.
    childWithId<MiniLabelKnob> (gainPage, "rangeKnob")
        .setValue (processor->gainRangeParameter->convertTo0to1 (6.0f), juce::sendNotificationSync);
    EXPECT_NEAR (get (*processor, "gainRangeControl"), 6.0f, 0.01f);
    EXPECT_NEAR (get (*processor, gainId (3)), 100.0f, 0.5f);
    const auto halvedDb = sineLevelDb (*processor, centreHz) - flatDb;
    EXPECT_GT (halvedDb, 3.0);
    // If the boost had come out at 10 dB, about 5 dB would be due now, and anything from 8 dB up
    // would fail.
    EXPECT_LT (halvedDb, boostedDb - 2.0);

    // MATCH EQ against a reference with more low end: the low bands rise, the top band falls,
    // and the faders are locked while it runs.
    clickOn (childWithId (gainPage, "matchEqButton"));
    // Read without pumping messages first: the click has to have set the parameter by the time it
    // returns.
    EXPECT_EQ (get (*processor, "matcheqactive"), 1.0f);
    const auto main = tonalis_test::whiteNoise (48000 * 3, 3);
    auto reference = main;
    float low = 0.0f;
    for (auto& v : reference)
    {
        // A one-pole low-pass with its corner near 150 Hz at 48 kHz. Added back eightfold, it
        // makes the reference 8.5 times the input at the very bottom, about +18.6 dB, and about
        // half of it, -6 dB, in the highs.
        low += 0.02f * (v - low);
        v = 0.5f * v + 8.0f * low;
    }
    std::vector<std::vector<float>> io { main, main };
    const std::vector<std::vector<float>> side { reference, reference };
    // The main signal goes in as input and the reference as side-chain; the match needs both at
    // once.
    tonalis_test::render (*processor, io, &side);
    // Lock and gains arrive separately, so the wait takes in both before either is checked.
    pumpMessagesUntil ([&] { return gainPage.isLocked() && get (*processor, gainId (0)) > 5.0f; });
    EXPECT_TRUE (gainPage.isLocked());
    EXPECT_GT (get (*processor, gainId (0)), 5.0f);
    EXPECT_LT (get (*processor, gainId (7)), get (*processor, gainId (0)));
}

TEST_F (TonalisEditorStage, ARestoredStateRefreshesBypassMeterVisibilityAndRangeLabels)
{
    // Set before opening: the caption must be right from the start, not only after a change.
    set (*processor, "active", 0.0f);
    auto editor = open();
    auto& strip = stripOf (gainPageOf (*editor));
    EXPECT_TRUE (strip.field.isShowingCaption()) << "an editor opened on a bypassed instance says so at once";

    set (*processor, "showmeters", 0.0f);
    // Together with the bypass above, these are the three values that the saved state carries.
    set (*processor, "gainRangeControl", -6.0f);
    juce::MemoryBlock state;
    processor->getStateInformation (state);
    // All three are turned to something else after saving, so the restored state has real changes
    // to bring.
    set (*processor, "active", 1.0f);
    set (*processor, "showmeters", 1.0f);
    set (*processor, "gainRangeControl", 12.0f);
    // Lets the editor take on the opposite values first. Without this it might still show the old
    // ones, and the checks below would pass without any refresh.
    pumpMessages (100);
    processor->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    // The restored range is negative, so its top mark reads "-6" where the 12 dB range had "+12".
    pumpMessagesUntil ([&] { return strip.rangeLabels.getTicks()[TonalisGainStrip::topMark].text == "-6"; });
    EXPECT_EQ (strip.rangeLabels.getTicks()[TonalisGainStrip::topMark].text, "-6");
    EXPECT_TRUE (strip.field.isShowingCaption());
    EXPECT_FALSE (strip.field.areBarsDrawn());
}

TEST_F (TonalisEditorStage, BandNumbersReadAgainstTheirBackgroundInEveryScheme)
{
    auto editor = open();
    auto& gainPage = gainPageOf (*editor);
    for (int scheme = 0; scheme < 3; ++scheme)
    {
        SCOPED_TRACE ("scheme " + juce::String (scheme));
        set (*processor, "colorscheme", static_cast<float> (scheme));
        // The new scheme's colours reach the components through the message loop, so they are
        // given time before a snapshot is taken.
        pumpMessages (120);
        for (int band = 0; band < IntegratedFilterbankGainPage::maxBands; ++band)
        {
            auto* number = &childWithId<OrvaneLabel> (gainPage, "bandNumberLabel" + juce::String (band));
            ASSERT_TRUE (number->isShowing());
            // The text over what is drawn behind it, as it reaches the screen.
            const auto area = editor->getLocalArea (number, number->getLocalBounds());
            // The pixel in the label's top left corner stands for the background behind the whole
            // number.
            const auto behind = editor->createComponentSnapshot (area, false).getPixelAt (0, 0);
            // Laying the text colour over the background takes in its transparency: a
            // half-transparent text is judged by the blend that the eye sees.
            const auto text = behind.overlaidWith (number->findColour (juce::Label::textColourId));
            // WCAG's minimum for text below 18 pt (the numbers are 20 px at scale 1).
            EXPECT_GE (WidgetDrawing::contrastRatio (text, behind), 4.5f) << number->getText().toRawUTF8();
        }
    }
}

TEST_F (TonalisEditorStage, BandCentreBoxesShowOnlyTextsNearTheirValueAndNeighboursApartAtSmallScales)
{
    // What a box's text stands for: "102", "0Hz", "1k4" (1400), "11k".
    const auto valueOf = [] (juce::String text) {
        text = text.trim().upToFirstOccurrenceOf ("Hz", false, false);
        if (! text.containsChar ('k'))
            return text.getDoubleValue();
        // The k stands where the decimal point belongs: "1k4" becomes 1.4 and then 1400, and "11k"
        // becomes "11." and then 11000.
        return text.replaceCharacter ('k', '.').getDoubleValue() * 1000.0;
    };
    for (const auto scale : { 0.5f, 0.75f, 1.0f })
    {
        SCOPED_TRACE ("scale " + juce::String (scale));
        // Set before opening, so the boxes are laid out at this scale from the start.
        set (*processor, "uiscale", scale);
        auto editor = open();
        auto& display = childWithId<FilterbankDisplay> (gainPageOf (*editor), "display");
        juce::String previous;
        auto shownCount = 0;
        for (int band = 0; band < display.getNumVisible(); ++band)
        {
            auto& label = display.getSlider (band).getValueLabel();
            // Hidden labels are passed over without touching previous, so each text is compared
            // with the last one that can be seen beside it.
            if (! label.isVisible())
                continue;
            const auto text = label.getText().trim();
            const auto centre = processor->centreParameters[static_cast<size_t> (band)]->getPlainValue();
            SCOPED_TRACE ("band " + juce::String (band + 1) + " at " + juce::String (centre) + " Hz reads \"" + text + "\"");
            EXPECT_NE (text, previous);
            // A tenth of the centre allows for the short texts, so 1400 Hz may read up to 140.5 Hz
            // off. The added half keeps a band at or near 0 Hz from needing an exact match.
            EXPECT_LE (std::abs (valueOf (text) - centre), 0.1 * centre + 0.5);
            previous = text;
            ++shownCount;
        }
        // Fewer where the boxes are narrow, but never none; all of them at scale 1.
        EXPECT_GE (shownCount, scale < 1.0f ? 5 : display.getNumVisible());
        editor.reset();
        pumpMessages (20);
    }
}

TEST_F (TonalisEditorStage, CaptionsFollowTheScaleWhenTheHostChangesItWithTheEditorOpen)
{
    auto editor = open();
    auto& gainPage = gainPageOf (*editor);
    // The order shrinks twice and then makes the largest jump up, from 0.5 to 1.57, where a
    // caption left in its old small box would show most clearly.
    for (const auto scale : { 1.57f, 1.0f, 0.5f, 1.57f })
    {
        SCOPED_TRACE ("scale " + juce::String (scale));
        set (*processor, "uiscale", scale);
        // A scale larger than the display holds shows the largest it does.
        const auto shown = shownScale (*editor, 940.0f, 649.0f, scale);
        // One pixel of difference is allowed, for rounding of the scaled width.
        pumpMessagesUntil ([&] { return std::abs (editor->getWidth() - juce::roundToInt (940.0f * shown)) <= 1; });
        // The width can be right before the captions have been laid out anew, so messages are
        // pumped a little longer.
        pumpMessages (60);
        // Each caption as drawn: at its base height times the scale shown (as far as its
        // box is high), not squeezed into a box laid out for the scale before.
        for (auto* caption : { &childWithId<OrvaneLabelButton> (gainPage, "inputMetersLabel").getFaceLabel(),
                               &childWithId<OrvaneLabelButton> (gainPage, "outputMetersLabel").getFaceLabel(),
                               &childWithId<OrvaneLabel> (gainPage, "rangeLabel") })
        {
            SCOPED_TRACE (caption->getText());
            const auto inner = caption->getBorderSize().subtractedFrom (caption->getLocalBounds());
            // The smaller of the scaled font and the room inside the border: a base height of 20
            // at 1.57 asks for 31.4, but a box with 28 pixels inside lowers that to 28.
            const auto asked = juce::jmin (caption->getBaseFontHeight() * shown, static_cast<float> (inner.getHeight()));
            // A tenth of slack allows for slight fitting; a font still sized for a clearly smaller
            // scale falls below it.
            EXPECT_GE (caption->getDrawnFont().getHeight(), 0.9f * asked);
        }
    }
}
