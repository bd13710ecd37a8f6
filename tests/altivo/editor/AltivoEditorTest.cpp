// The limiter's editor on an X display: it opens and closes in software and OpenGL at
// every scale, its main page follows the parameters, the tour starts when it should,
// and a user's mouse edits reach the processor and its audio.
#include "AltivoProcessor.h"
#include "altivo/processor/AltivoTestHelpers.h"
#include "core/MessagePump.h"
#include "core/TestProcessors.h"
#include "editor/AltivoEditor.h"
#include "editor/AltivoMainPage.h"
#include "editor/AltivoClipperPage.h"
#include "editor/ChildWithId.h"
#include "editor/MasterParameterPage.h"
#include "editor/OpenEditorOnDesktop.h"
#include "editor/ProductEditorStage.h"
#include "editor/PageEvents.h"
#include "editor/RenderedSine.h"

#include <editor/settings/OrvaneSettingsPage.h>
#include <gui/ManagedTimerSource.h>
#include <gui/OrvaneLookAndFeel.h>

#include <gtest/gtest.h>

#include <cmath>

using altivo_test::get;
using altivo_test::set;

namespace
{
using AltivoEditorStage = ProductEditorStage<AltivoProcessor, AltivoEditor, AltivoMainPage>;

} // namespace

TEST_F (AltivoEditorStage, OpensAtEveryScaleInSoftwareAndOpenGLAndClosesCleanly)
{
    expectOpensAtEveryScale<AltivoMainPage> (
        *processor, [this] (bool openGL) { return open (openGL); }, 1000.0f, 752.0f, [] (auto&, auto&, float) {});
}

TEST_F (AltivoEditorStage, OpensWithTheSavedColourSchemeAndFollowsSchemeChanges)
{
    set (*processor, "colorscheme", 1.0f);
    auto editor = open();
    auto& page = mainOf (*editor);
    EXPECT_EQ (page.findColour (OrvaneLookAndFeel::backgroundColourId), juce::Colour (0xff1a1a1a));
    set (*processor, "colorscheme", 2.0f);
    pumpMessagesUntil ([&] { return page.findColour (OrvaneLookAndFeel::backgroundColourId) == juce::Colour (0xff000000); });
    EXPECT_EQ (page.findColour (OrvaneLookAndFeel::backgroundColourId), juce::Colour (0xff000000));
}

TEST_F (AltivoEditorStage, ThroughOpenGLEveryFrameStartsFromTheSchemeBackground)
{
    set (*processor, "colorscheme", 0.0f);
    auto editor = open (true);
    if (editor->getOpenGLContext() == nullptr)
        GTEST_SKIP() << "no OpenGL on this display";
    // 0xfffafaf7, each byte over 255.
    const auto clear = editor->getClearColour();
    EXPECT_FLOAT_EQ (clear[0], 250.0f / 255.0f);
    EXPECT_FLOAT_EQ (clear[2], 247.0f / 255.0f);
    EXPECT_FLOAT_EQ (clear[3], 255.0f / 255.0f);
    set (*processor, "colorscheme", 1.0f); // MODERN: 0xff1a1a1a
    pumpMessagesUntil ([&] { return editor->getClearColour()[0] == 26.0f / 255.0f; });
    EXPECT_FLOAT_EQ (editor->getClearColour()[1], 26.0f / 255.0f);
}

TEST_F (AltivoEditorStage, GainLockSwitchSitsInTheNavigationStripAndDrivesItsParameter)
{
    auto editor = open();
    auto& strip = *mainOf (*editor).getNavigationComponent();
    auto& gainLock = childWithId<juce::Button> (strip, "gainLock");
    EXPECT_TRUE (strip.isShowing());
    EXPECT_EQ (gainLock.getRight(), strip.getWidth());
    EXPECT_EQ (gainLock.getButtonText(), "GAIN LOCK");
    const auto before = get (*processor, "gainlock");
    clickOn (gainLock);
    pumpMessages (30);
    EXPECT_NE (get (*processor, "gainlock"), before);
}

TEST_F (AltivoEditorStage, SubModuleAndMeterViewButtonsSwitchPagesAndViews)
{
    set (*processor, "numfilters", 25.0f); // 26 bands
    set (*processor, "gainreductionspreadmeters", 0.0f);
    auto editor = open();
    auto& page = mainOf (*editor);
    auto& historyDisplay = childWithId<WaveformDisplayOGL> (page, "historyDisplay");
    auto& barDisplay = childWithId<BarMeterDisplayOGL> (page, "barDisplay");
    auto& timeAxis = childWithId<TimeAxisLabelComponent> (page, "timeAxis");
    auto& frequencyRow = childWithId<FreqLabelComponent> (page, "frequencyRow");
    auto& historyAxisLeft = childWithId<YAxisLabelComponent> (page, "historyAxisLeft");
    auto& historyAxisRight = childWithId<YAxisLabelComponent> (page, "historyAxisRight");
    auto& stackChoice = childWithId<ParameterRadioButton> (page, "stack");
    auto& gainPage = childWithId<MultibandParameterPage> (page, "gainPage");
    auto& transientPage = childWithId<MultibandParameterPage> (page, "transientPage");
    auto& filterBankPage = childWithId<FilterbankParameterPage> (page, "filterBankPage");

    clickOn (childWithId (page, "subModule2"));
    pumpMessagesUntil ([&] { return gainPage.isVisible(); });
    EXPECT_EQ (processor->pageParameter->getIndex(), 2);
    EXPECT_TRUE (gainPage.isVisible());
    EXPECT_FALSE (filterBankPage.isVisible());

    // Input/output: four traces on the history display, its axes and the time axis.
    set (*processor, "meterselect", 0.0f);
    pumpMessages (50);
    EXPECT_TRUE (historyDisplay.isVisible());
    EXPECT_EQ (historyDisplay.getNumSources(), 4);
    EXPECT_TRUE (timeAxis.isVisible());
    EXPECT_FALSE (frequencyRow.isVisible());
    EXPECT_EQ (historyAxisLeft.getTicks().size(), 12u);

    // Gain reduction by mouse: one trace per band, stacked; then spread.
    clickOn (childWithId (page, "meterView1"));
    pumpMessagesUntil ([&] { return historyDisplay.getNumSources() == 26; });
    EXPECT_EQ (processor->meterSelectParameter->getIndex(), 1);
    EXPECT_EQ (historyDisplay.getNumSources(), 26);
    EXPECT_TRUE (stackChoice.isVisible());
    EXPECT_EQ (historyAxisLeft.getTicks().size(), 10u);
    EXPECT_EQ (historyDisplay.getSource (0), processor->getDisplayChannel (12));
    EXPECT_EQ (historyDisplay.getSource (25), processor->getDisplayChannel (37));
    set (*processor, "gainreductionspreadmeters", 1.0f);
    pumpMessagesUntil ([&] { return historyAxisLeft.getTicks().size() == 19u; });
    EXPECT_EQ (historyAxisLeft.getTicks().size(), 19u);
    EXPECT_EQ (historyAxisRight.getTicks().size(), 13u); // every second of 26 bands

    // Filter bank: three bars per band, the switch row and the frequency row.
    clickOn (childWithId (page, "meterView2"));
    pumpMessagesUntil ([&] { return barDisplay.isVisible(); });
    EXPECT_FALSE (historyDisplay.isVisible());
    EXPECT_EQ (barDisplay.getRecords().size(), 78u);
    EXPECT_TRUE (childWithId (page, "bandMeterSwitch0").isVisible());
    EXPECT_TRUE (frequencyRow.isVisible());
    EXPECT_EQ (frequencyRow.getNumShown(), 26);
    EXPECT_FALSE (timeAxis.isVisible());

    // "Show Meters" off blanks the bar views at once and brings them back.
    set (*processor, "showmeters", 0.0f);
    pumpMessagesUntil ([&] { return ! barDisplay.areBarsDrawn(); });
    EXPECT_FALSE (barDisplay.areBarsDrawn());
    EXPECT_FALSE (childWithId<MultibandMeterSliderField> (gainPage, "meterField").areBarsDrawn());
    EXPECT_FALSE (childWithId<MultibandMeterSliderField> (transientPage, "meterField").areBarsDrawn());
    set (*processor, "showmeters", 1.0f);
    pumpMessagesUntil ([&] { return barDisplay.areBarsDrawn(); });
    EXPECT_TRUE (childWithId<MultibandMeterSliderField> (gainPage, "meterField").areBarsDrawn());

    // Fewer bands rebuild the view.
    set (*processor, "numfilters", 0.0f);
    pumpMessagesUntil ([&] { return barDisplay.getRecords().size() == 3u; });
    EXPECT_EQ (barDisplay.getRecords().size(), 3u);
    EXPECT_EQ (gainPage.getNumBands(), 1);
}

TEST_F (AltivoEditorStage, OutputModeSwapsKnobAndAutoWithinATickAndBypassShowsOnBothDisplays)
{
    set (*processor, "outcontrolselector", 0.0f);
    auto editor = open();
    auto& page = mainOf (*editor);
    auto& historyDisplay = childWithId<WaveformDisplayOGL> (page, "historyDisplay");
    auto& barDisplay = childWithId<BarMeterDisplayOGL> (page, "barDisplay");
    EXPECT_TRUE (childWithId (page, "outputKnob").isVisible());
    EXPECT_FALSE (childWithId (page, "outputAuto").isVisible());
    set (*processor, "outcontrolselector", 1.0f);
    pumpMessages (120);
    EXPECT_FALSE (childWithId (page, "outputKnob").isVisible());
    EXPECT_TRUE (childWithId (page, "outputAuto").isVisible());

    // A restored state with processing off covers both displays with "BYPASSED".
    set (*processor, "active", 0.0f);
    juce::MemoryBlock state;
    processor->getStateInformation (state);
    processor->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    pumpMessagesUntil ([&] { return historyDisplay.isShowingCaption(); });
    EXPECT_TRUE (historyDisplay.isShowingCaption());
    EXPECT_TRUE (barDisplay.isShowingCaption());
}

TEST_F (AltivoEditorStage, ProcessingSwitchedInTheAudioPathShowsOnBothDisplaysWithoutARestore)
{
    processor->prepareToPlay (48000.0, 512);
    auto editor = open();
    auto& page = mainOf (*editor);
    auto& historyDisplay = childWithId<WaveformDisplayOGL> (page, "historyDisplay");
    auto& barDisplay = childWithId<BarMeterDisplayOGL> (page, "barDisplay");
    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    const auto processOneBlock = [&] {
        block.clear();
        processor->processBlock (block, midi);
    };
    processOneBlock();
    pumpMessagesUntil ([&] { return ! historyDisplay.isShowingCaption(); });
    ASSERT_FALSE (historyDisplay.isShowingCaption());

    // The page follows ACTIVE through the switch the audio path makes of it, which only
    // the processor's notice tells the page.
    set (*processor, "active", 0.0f);
    processOneBlock();
    EXPECT_TRUE (pumpMessagesUntil ([&] { return historyDisplay.isShowingCaption() && barDisplay.isShowingCaption(); }));
    set (*processor, "active", 1.0f);
    processOneBlock();
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! historyDisplay.isShowingCaption() && ! barDisplay.isShowingCaption(); }));
}

TEST_F (AltivoEditorStage, ShiftDragOnTheLimiterGainGivesTheAddedGainBackAtTheOutput)
{
    set (*processor, "gainactive", 1.0f);
    set (*processor, "gain", 5.0f);
    set (*processor, "clipperdriveactive", 1.0f);
    set (*processor, "clipperdrive", 3.0f);
    set (*processor, "outputlevel2", 0.0f);
    set (*processor, "page", 0.0f);
    auto editor = open();
    auto& page = mainOf (*editor);
    auto& gainPage = childWithId<MultibandParameterPage> (page, "gainPage");
    auto& masterPage = childWithId<MasterParameterPage> (page, "masterPage");
    auto& clipperPage = childWithId<AltivoClipperPage> (page, "clipperPage");
    auto& slider = childWithId<VerticalSliderMacroComponent> (masterPage, "limiterGainGroup").getSlider();
    ASSERT_TRUE (slider.isShowing());
    const auto shift = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);

    // Without shift the output level stays.
    page.mouseUp (mouseEventFor (slider, {}, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (get (*processor, "outputlevel2"), 0.0f);

    // The page sees the event after the slider has taken its value.
    page.mouseUp (mouseEventFor (slider, {}, shift));
    EXPECT_NEAR (get (*processor, "outputlevel2"), -8.0f, 0.05f);
    set (*processor, "clipperdriveactive", 0.0f);
    page.mouseDrag (mouseEventFor (slider, {}, shift));
    EXPECT_NEAR (get (*processor, "outputlevel2"), -5.0f, 0.05f);

    // The same on the LIMITER/EQ page's gain and the CLIPPER page's drive switch.
    set (*processor, "clipperdriveactive", 1.0f);
    page.mouseDown (mouseEventFor (childWithId<HorizontalSliderMacroComponent> (gainPage, "firstMacro").slider, {}, shift));
    EXPECT_NEAR (get (*processor, "outputlevel2"), -8.0f, 0.05f);
    set (*processor, "clipperdrive", 1.0f);
    page.mouseDown (
        mouseEventFor (childWithId<HorizontalSliderMacroComponent> (clipperPage, "driveGroup").onOffButton, {}, shift));
    EXPECT_NEAR (get (*processor, "outputlevel2"), -6.0f, 0.05f);

    // Shift on a control that adds no gain (the ceiling) changes nothing.
    set (*processor, "outputlevel2", 0.0f);
    page.mouseUp (mouseEventFor (childWithId<VerticalSliderMacroComponent> (masterPage, "ceilingGroup").getSlider(), {}, shift));
    EXPECT_EQ (get (*processor, "outputlevel2"), 0.0f);
}

TEST_F (AltivoEditorStage, MouseEditsOfDriveCeilingAndBandCountReachTheParametersAndTheRenderedAudio)
{
    prepareStereoAt48k();
    set (*processor, "outcontrolselector", 0.0f); // manual output: added gain is heard
    set (*processor, "outputlevel2", 0.0f);
    set (*processor, "gainactive", 1.0f);
    set (*processor, "gain", 0.0f);
    set (*processor, "clipperdriveactive", 1.0f);
    set (*processor, "clipperdrive", 0.0f);
    set (*processor, "ceiling2", 0.0f);
    set (*processor, "page", 0.0f);
    auto editor = open();
    auto& page = mainOf (*editor);
    auto& frequencyRow = childWithId<FreqLabelComponent> (page, "frequencyRow");
    auto& gainPage = childWithId<MultibandParameterPage> (page, "gainPage");
    auto& filterBankPage = childWithId<FilterbankParameterPage> (page, "filterBankPage");
    auto& masterPage = childWithId<MasterParameterPage> (page, "masterPage");
    const auto quiet = renderedSineLevelDb (*processor, 0.05f);

    // Drag the drive slider from its bottom to its top.
    dragFromEndToEnd (childWithId<VerticalSliderMacroComponent> (masterPage, "driveGroup").getSlider(), SliderDrag::up);
    pumpMessages (30);
    const auto drive = get (*processor, "clipperdrive");
    EXPECT_GT (drive, 2.0f);
    const auto loud = renderedSineLevelDb (*processor, 0.05f);
    // A −26 dBFS sine stays far below the ceiling: the drive is heard one for one.
    EXPECT_NEAR (loud - quiet, drive, 1.5f);

    // Drag the ceiling to its bottom: a loud sine comes out no higher than it.
    set (*processor, "clipperdrive", 0.0f);
    dragFromEndToEnd (childWithId<VerticalSliderMacroComponent> (masterPage, "ceilingGroup").getSlider(), SliderDrag::down);
    pumpMessages (30);
    const auto ceiling = get (*processor, "ceiling2");
    EXPECT_LT (ceiling, -1.0f);
    renderedSineLevelDb (*processor, 0.9f);
    // A sine peaking at −0.9 dBFS comes out with its peaks at the ceiling.
    float peak = 0.0f;
    renderedSineLevelDb (*processor, 0.9f, &peak);
    EXPECT_LT (peak, ceiling + 0.1f);
    EXPECT_GT (peak, ceiling - 1.0f);

    // Fewer bands by mouse on the FILTER BANK page: remove the first band.
    set (*processor, "numfilters", 7.0f);
    clickOn (childWithId (page, "subModule1"));
    pumpMessagesUntil ([&] { return filterBankPage.isVisible(); });
    pumpMessagesUntil ([&] { return filterBankPage.getNumBands() == 8; });
    filterBankPage.setHighlightedBand (0); // the pointer over band 1 shows its buttons
    clickOn (childWithId (filterBankPage, "removeButton0"));
    pumpMessagesUntil ([&] { return processor->numFiltersParameter->getIndex() == 6; });
    EXPECT_EQ (processor->numFiltersParameter->getIndex(), 6);
    pumpMessagesUntil ([&] { return gainPage.getNumBands() == 7; });
    EXPECT_EQ (gainPage.getNumBands(), 7);
    EXPECT_EQ (frequencyRow.getNumShown(), 7);
    pumpMessagesUntil ([&] { return masterPage.getShownBandCount() == 7; });
    EXPECT_EQ (masterPage.getShownBandCount(), 7);
    // The engines take the new layout over and the audio stays finite and limited.
    renderedSineLevelDb (*processor, 0.9f);
    const auto afterRemoval = renderedSineLevelDb (*processor, 0.9f, &peak);
    EXPECT_TRUE (std::isfinite (afterRemoval));
    EXPECT_LT (peak, ceiling + 0.1f);
}

//==============================================================================
TEST_F (AltivoEditorStage, TourStartsOnAFreshInstallOnlyOnTheLivePageAndIsRemembered)
{
    processor->settingsFile.removeValue (AltivoMainPage::seenTutorialKey);
    {
        auto editor = open();
        auto& page = mainOf (*editor);
        pumpMessagesUntil ([&] { return page.getTutorial().getCurrentStep() == 0; });
        EXPECT_EQ (page.getTutorial().getCurrentStep(), 0);
        EXPECT_EQ (page.getTutorial().getNumSteps(), 12);

        // Walk the tour: the meter-view step points at the three buttons.
        for (int step = 1; step < 8; ++step)
            page.getTutorial().showStep (step);
        EXPECT_EQ (page.getTutorial().getCurrentStep(), 7);
        // Resizing keeps the step on screen at the new layout.
        editor->setSize (800, 602);
        pumpMessages (30);
        EXPECT_EQ (page.getTutorial().getCurrentStep(), 7);
        ASSERT_NE (page.getTutorial().getOverlay(), nullptr);
        EXPECT_EQ (page.getTutorial().getOverlay()->getWidth(), page.getWidth());

        page.getTutorial().showStep (12); // past the end: finished and remembered
        EXPECT_EQ (page.getTutorial().getCurrentStep(), -1);
    }
    EXPECT_TRUE (processor->settingsFile.getBoolValue (AltivoMainPage::seenTutorialKey, false));

    // Seen: a new editor does not start it; RUN on the settings page does, once.
    auto editor = open();
    auto& page = mainOf (*editor);
    pumpMessages (150);
    EXPECT_EQ (page.getTutorial().getCurrentStep(), -1);
    processor->runtimeProperties.setValue (OrvaneSettingsPage::runTutorialKey, true);
    editor->showPage (editor->getNavBar()->getPresetBar().getSettingsPage());
    editor->showMainPage();
    pumpMessagesUntil ([&] { return page.getTutorial().getCurrentStep() == 0; });
    EXPECT_EQ (page.getTutorial().getCurrentStep(), 0);
    EXPECT_FALSE (processor->runtimeProperties.getBoolValue (OrvaneSettingsPage::runTutorialKey, true));
}

TEST_F (AltivoEditorStage, PreviewCopiesNeverStartATourOfTheirOwn)
{
    processor->settingsFile.removeValue (AltivoMainPage::seenTutorialKey);
    ManagedTimerSource timers;
    AltivoMainPage preview (*processor, { timers, MainPageRole::preview });
    juce::Component stage;
    stage.addAndMakeVisible (preview);
    stage.setBounds (0, 0, 500, 376);
    preview.setBounds (stage.getLocalBounds());
    stage.addToDesktop (0);
    stage.setVisible (true);
    pumpMessages (200);
    EXPECT_EQ (preview.getTutorial().getNumSteps(), 12);
    EXPECT_EQ (preview.getTutorial().getCurrentStep(), -1);
    EXPECT_FALSE (preview.getTutorial().isStartPending());
    EXPECT_FALSE (processor->settingsFile.getBoolValue (AltivoMainPage::seenTutorialKey, false));
}

TEST_F (AltivoEditorStage, ThroughOpenGLFramesAreDrawnOnlyForNewDataOrChangesAndNoFasterThanTheTick)
{
    prepareStereoAt48k();
    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    const auto feed = [&] {
        for (int c = 0; c < 2; ++c)
            for (int s = 0; s < block.getNumSamples(); ++s)
                block.setSample (c, s, 0.5f * std::sin (0.05f * static_cast<float> (s)));
        processor->processBlock (block, midi);
    };

    for (const auto pageIndex : { 0.0f, 2.0f }) // the master page, the LIMITER/EQ page
    {
        SCOPED_TRACE (pageIndex);
        set (*processor, "page", pageIndex);
        // The pointer rests off the window: hovering draws too, and is no part of this.
        juce::Desktop::getInstance().getMainMouseSource().setScreenPosition ({ 1270.0f, 1015.0f });
        auto editor = open (true);
        if (editor->getOpenGLContext() == nullptr)
            GTEST_SKIP() << "no OpenGL on this display";
        // What the opening itself draws, and a block already written, settle first: on a
        // loaded machine a frame under way can arrive after a quiet moment, so the drawing
        // counts as settled only after two quiet moments in a row.
        feed();
        for (int attempt = 0, quiet = 0; attempt < 20 && quiet < 2; ++attempt)
        {
            const auto before = editor->getNumFramesDrawn();
            pumpMessages (200);
            quiet = editor->getNumFramesDrawn() == before ? quiet + 1 : 0;
        }

        // Nothing new for ten ticks: no frame. On a loaded machine a frame JUCE's render
        // thread had already begun can still land late, and a page drawing on every tick
        // would draw ten: two strays at most.
        const auto still = editor->getNumFramesDrawn();
        pumpMessages (10 * ManagedTimerSource::tickIntervalMs);
        EXPECT_LE (editor->getNumFramesDrawn() - still, 2) << "a page with nothing new draws nothing";

        // New meter data: a frame by the next tick.
        feed();
        EXPECT_TRUE (pumpMessagesUntil ([&] { return editor->getNumFramesDrawn() > still; }));

        // A parameter shown on the page changes: a frame.
        pumpMessages (200);
        const auto beforeChange = editor->getNumFramesDrawn();
        set (*processor, "showmeters", get (*processor, "showmeters") >= 0.5f ? 0.0f : 1.0f);
        EXPECT_TRUE (pumpMessagesUntil ([&] { return editor->getNumFramesDrawn() > beforeChange; }));
        set (*processor, "showmeters", 1.0f);

        // Audio running faster than the tick (a block every 5 ms): one frame a tick, give or
        // take one JUCE's render thread starts while a tick's repaints are still being made;
        // on a loaded machine a late tick's repaints can split into two frames more often,
        // so the bound is two a tick, still far below a frame per block.
        pumpMessages (200);
        const auto beforeAudio = editor->getNumFramesDrawn();
        const auto start = juce::Time::getMillisecondCounterHiRes();
        while (juce::Time::getMillisecondCounterHiRes() - start < 1000.0)
        {
            feed();
            pumpMessages (5);
        }
        const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;
        const auto frames = editor->getNumFramesDrawn() - beforeAudio;
        EXPECT_GT (frames, 0);
        const auto ticks = static_cast<int> (elapsed / ManagedTimerSource::tickIntervalMs);
        EXPECT_LE (frames, 2 * ticks + 2);
        editor.reset();
        pumpMessages (20);
    }
}
