// The saturator's editor on an X display: it opens and closes in software and OpenGL at
// every scale, the clipper page follows its parameters, the settings page stacks its
// sections, and the tour starts when it should.
#include "FervidaProcessor.h"
#include "core/MessagePump.h"
#include "core/TestProcessors.h"
#include "editor/ChildWithId.h"
#include "editor/FervidaEditor.h"
#include "editor/FervidaMainPage.h"
#include "editor/FervidaSettingsPage.h"
#include "editor/OpenEditorOnDesktop.h"
#include "editor/ProductEditorStage.h"
#include "editor/PageEvents.h"
#include "editor/RenderedSine.h"
#include "support/ParameterAccess.h"

#include <editor/OrvaneNavBar.h>
#include <gui/OrvaneLookAndFeel.h>
#include <gui/WidgetDrawing.h>

#include <gtest/gtest.h>

using parameter_access::get;
using parameter_access::set;

namespace
{
/** The saturator's editor stage on a prepared processor (its clipper page draws what
    the engine measures), with ways to the clipper page and its displays. */
struct FervidaEditorStage : ProductEditorStage<FervidaProcessor, FervidaEditor, FervidaMainPage>
{
    FervidaEditorStage() { processor->prepareToPlay (48000.0, 512); }

    static FervidaClipperPage& clipperOf (FervidaEditor& editor)
    {
        return childWithId<FervidaClipperPage> (mainOf (editor), "clipperPage");
    }
    static SoftGainCurveOGL& curveOf (FervidaClipperPage& clipper)
    {
        return childWithId<SoftGainCurveOGL> (clipper, "curveDisplay");
    }
    static WaveformDisplayOGL& waveformOf (FervidaClipperPage& clipper)
    {
        return childWithId<WaveformDisplayOGL> (clipper, "waveformDisplay");
    }

    ~FervidaEditorStage() override
    {
        pumpMessages (30);
        processor->releaseResources();
    }
};

/** Waits for the curve to be redrawn from changed settings; returns the new path. */
juce::Path curveAfter (SoftGainCurveOGL& curve, const std::function<void()>& change)
{
    const auto before = curve.getCurvePath().toString();
    change();
    pumpMessagesUntil ([&] { return curve.getCurvePath().toString() != before; });
    pumpMessages (60);
    return curve.getCurvePath();
}
} // namespace

TEST_F (FervidaEditorStage, OpensAtEveryScaleInSoftwareAndOpenGLAndClosesCleanly)
{
    expectOpensAtEveryScale<FervidaMainPage> (
        *processor, [this] (bool openGL) { return open (openGL); }, 767.0f, 672.0f,
        [] (auto& editor, auto& page, float scale) {
            if (scale == 0.5f)
            {
                EXPECT_EQ (editor.getWidth(), 383);
                EXPECT_EQ (editor.getHeight(), 336);
            }
            EXPECT_TRUE (childWithId (page, "clipperPage").isShowing());
        });
}

TEST_F (FervidaEditorStage, AHostSettingTheSmallestScaleGetsTheSmallestWindow)
{
    set (*processor, "uiscale", 1.0f);
    auto editor = open (false);
    ASSERT_EQ (editor->getWidth(), 767);
    processor->uiScaleParameter->setValueNotifyingHost (processor->uiScaleParameter->plainToNormalised (0.5f));
    pumpMessagesUntil ([&] { return editor->getWidth() < 767; });
    pumpMessages (60);
    EXPECT_EQ (editor->getWidth(), 383);
    EXPECT_EQ (editor->getHeight(), 336);
}

TEST_F (FervidaEditorStage, ThroughOpenGLEveryFrameStartsFromTheSchemeBackgroundExactly)
{
    set (*processor, "colorscheme", 1.0f); // MODERN: 0xff1a1a1a
    auto editor = open (true);
    if (editor->getOpenGLContext() == nullptr)
        GTEST_SKIP() << "no OpenGL on this display";
    // Full scale is 255: the opaque background clears to alpha 1, as software paints it.
    const auto clear = editor->getClearColour();
    EXPECT_FLOAT_EQ (clear[0], 26.0f / 255.0f);
    EXPECT_FLOAT_EQ (clear[3], 1.0f);
}

TEST_F (FervidaEditorStage, TheClipCurveFollowsDriveShapeAndSymmetry)
{
    set (*processor, "uiscale", 1.0f);
    set (*processor, "metertypeselect", 0.0f);
    set (*processor, "clipperdriveactive", 1.0f);
    set (*processor, "clippershapeactive", 1.0f);
    set (*processor, "symmetryactive", 1.0f);
    set (*processor, "symmetry", 0.0f);
    set (*processor, "clipperdrive2", 0.0f);
    set (*processor, "softclip", 0.0f);
    auto editor = open();
    auto& curve = curveOf (clipperOf (*editor));
    ASSERT_TRUE (curve.isShowing());
    pumpMessages (120);

    const auto softAtZero = curve.getCurvePath().toString();

    // Drive bends the curve up; with drive, the shape changes it too.
    const auto softDriven = curveAfter (curve, [&] { set (*processor, "clipperdrive2", 12.0f); });
    EXPECT_NE (softDriven.toString(), softAtZero);
    const auto hardDriven = curveAfter (curve, [&] { set (*processor, "softclip", 100.0f); });
    EXPECT_NE (hardDriven.toString(), softDriven.toString());
    EXPECT_EQ (curveAfter (curve, [&] { set (*processor, "softclip", 0.0f); }).toString(), softDriven.toString());

    // Turning drive off brings back the undriven curve.
    const auto undriven = curveAfter (curve, [&] { set (*processor, "clipperdriveactive", 0.0f); });
    EXPECT_EQ (undriven.toString(), softAtZero);

    // Symmetry makes the negative half differ from the positive one.
    set (*processor, "clipperdriveactive", 1.0f);
    pumpMessages (150);
    const auto symmetric = curve.getCurvePath().toString();
    const auto skewed = curveAfter (curve, [&] { set (*processor, "symmetry", 80.0f); });
    EXPECT_NE (skewed.toString(), symmetric);
}

TEST_F (FervidaEditorStage, MeterTypeSwitchesBetweenTheCurveAndTheWaveformWithItsTwelveTicks)
{
    set (*processor, "metertypeselect", 0.0f);
    auto editor = open();
    auto& clipper = clipperOf (*editor);
    EXPECT_TRUE (curveOf (clipper).isVisible());
    EXPECT_FALSE (waveformOf (clipper).isVisible());
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);
        set (*processor, "metertypeselect", 1.0f);
        pumpMessagesUntil ([&] { return waveformOf (clipper).isVisible(); });
        EXPECT_TRUE (waveformOf (clipper).isVisible());
        EXPECT_TRUE (childWithId<TimeAxisLabelComponent> (clipper, "timeAxis").isVisible());
        EXPECT_FALSE (curveOf (clipper).isVisible());
        // Rebuilt on every update, never duplicated.
        EXPECT_EQ (childWithId<YAxisLabelComponent> (clipper, "leftAxis").getTicks().size(), 12u);
        EXPECT_EQ (childWithId<YAxisLabelComponent> (clipper, "rightAxis").getTicks().size(), 12u);
        // Each level as a wash and as a line along its top.
        EXPECT_EQ (waveformOf (clipper).getNumSources(), 4);
        set (*processor, "metertypeselect", 0.0f);
        pumpMessagesUntil ([&] { return curveOf (clipper).isVisible(); });
        EXPECT_FALSE (waveformOf (clipper).isVisible());
        EXPECT_FALSE (childWithId<YAxisLabelComponent> (clipper, "leftAxis").isVisible());
    }
    // The top tick is +3 dB at the top of the scale, the bottom one -40 dB at its bottom.
    EXPECT_EQ (childWithId<YAxisLabelComponent> (clipper, "leftAxis").getLabel (0).getText(), "+3");
    EXPECT_EQ (childWithId<YAxisLabelComponent> (clipper, "leftAxis").getLabel (11).getText(), "-40");
}

TEST_F (FervidaEditorStage, TheWaveformDrawsBothLevelsInTheirLegendColoursInEveryScheme)
{
    prepareStereoAt48k();
    // A quiet sine driven up and clipped at the lowest ceiling: the output's peaks sit
    // well below the driven input's.
    set (*processor, "clipperdriveactive", 1.0f);
    set (*processor, "clipperdrive2", 12.0f);
    set (*processor, "ceiling", -12.0f);
    set (*processor, "metertypeselect", 1.0f);
    for (const auto scheme : { 0.0f, 1.0f, 2.0f })
    {
        SCOPED_TRACE (scheme);
        set (*processor, "colorscheme", scheme);
        auto editor = open (false);
        auto& clipper = clipperOf (*editor);
        auto& display = waveformOf (clipper);
        pumpMessagesUntil ([&] { return display.isVisible(); });
        renderedSineLevelDb (*processor, 0.025f);
        pumpMessages (100);

        // As shown, over the page behind it, below the legend's texts (drawn in the same colours).
        const auto top = juce::roundToInt (20.0f * processor->uiScaleParameter->getPlainValue());
        const auto area = editor->getLocalArea (&display, display.getLocalBounds().withTrimmedTop (top));
        const auto image = editor->createComponentSnapshot (area, true, 1.0f);
        const auto pixelsNear = [&image] (juce::Colour legend) {
            int count = 0;
            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                {
                    const auto p = image.getPixelAt (x, y);
                    if (std::abs (p.getRed() - legend.getRed()) <= 24 && std::abs (p.getGreen() - legend.getGreen()) <= 24
                        && std::abs (p.getBlue() - legend.getBlue()) <= 24)
                        ++count;
                }
            return count;
        };
        // Each level's line runs along the rendered seconds (a part of the display's width),
        // at least a pixel row in its legend's colour.
        const auto width = display.getWidth();
        EXPECT_GE (pixelsNear (clipper.findColour (OrvaneLookAndFeel::trace2ColourId)), width / 4) << "input";
        EXPECT_GE (pixelsNear (clipper.findColour (OrvaneLookAndFeel::trace1ColourId)), width / 4) << "output";
        editor.reset();
        pumpMessages (20);
    }
}

TEST_F (FervidaEditorStage, WithMetersOffTheCurveDrawsNothingAndComesBackWithItsSources)
{
    set (*processor, "metertypeselect", 0.0f);
    set (*processor, "showmeters", 1.0f);
    auto editor = open();
    auto& clipper = clipperOf (*editor);
    EXPECT_TRUE (curveOf (clipper).isVisible());
    set (*processor, "showmeters", 0.0f);
    pumpMessagesUntil ([&] { return ! curveOf (clipper).isVisible(); });
    EXPECT_FALSE (curveOf (clipper).isVisible());
    set (*processor, "showmeters", 1.0f);
    pumpMessagesUntil ([&] { return curveOf (clipper).isVisible(); });
    EXPECT_TRUE (curveOf (clipper).isVisible());
    EXPECT_EQ (curveOf (clipper).getNumSources(), 2);
}

TEST_F (FervidaEditorStage, OutputModeSwapsTheKnobAndAutoWithinATick)
{
    set (*processor, "outcontrolselector", 0.0f);
    auto editor = open();
    auto& page = mainOf (*editor);
    auto& knob = childWithId<MiniLabelKnob> (page, "outputKnob");
    auto& autoButton = childWithId (page, "outputAuto");
    EXPECT_TRUE (knob.isVisible());
    EXPECT_FALSE (autoButton.isVisible());
    set (*processor, "outcontrolselector", 1.0f);
    pumpMessages (120);
    EXPECT_FALSE (knob.isVisible());
    EXPECT_TRUE (autoButton.isVisible());
    EXPECT_EQ (autoButton.getBounds(), knob.getBounds().reduced (knob.margin));
}

TEST_F (FervidaEditorStage, SettingsPageStacksItsSectionsFromTwentyEightToSixHundredThirty)
{
    set (*processor, "uiscale", 1.0f);
    auto editor = open();
    auto* settings = dynamic_cast<FervidaSettingsPage*> (editor->getNavBar()->getPresetBar().getSettingsPage());
    ASSERT_NE (settings, nullptr);
    settings->setBounds (0, 0, 767, 672);
    EXPECT_EQ (settings->infoSection.getY(), 28);
    EXPECT_EQ (settings->infoSection.getHeight(), 230);
    EXPECT_EQ (settings->graphicsSection.getY(), 28 + 230 + 24);
    EXPECT_EQ (settings->presetsSection.getBottom(), 630);
}

TEST_F (FervidaEditorStage, TourStartsOnAFreshSettingsFileIsRememberedAndRunRestartsIt)
{
    processor->settingsFile.removeValue (FervidaMainPage::seenTutorialKey);
    {
        auto editor = open();
        auto& page = mainOf (*editor);
        pumpMessagesUntil ([&] { return page.getTutorial().getCurrentStep() == 0; });
        EXPECT_EQ (page.getTutorial().getCurrentStep(), 0);
        EXPECT_EQ (page.getTutorial().getNumSteps(), 8);

        // Step 6 points at the two header switches; it follows a resize.
        page.getTutorial().showStep (5);
        editor->setSize (600, 526);
        pumpMessages (30);
        EXPECT_EQ (page.getTutorial().getCurrentStep(), 5);
        ASSERT_NE (page.getTutorial().getOverlay(), nullptr);
        EXPECT_EQ (page.getTutorial().getOverlay()->getWidth(), page.getWidth());

        page.getTutorial().showStep (8); // past the end, "Run Again" not ticked: finished and remembered
        EXPECT_EQ (page.getTutorial().getCurrentStep(), -1);
    }
    EXPECT_TRUE (processor->settingsFile.getBoolValue (FervidaMainPage::seenTutorialKey, false));
    processor->settingsFile.saveIfNeeded();
    juce::PropertiesFile reread (processor->settingsFile.getFile(), juce::PropertiesFile::Options());
    EXPECT_TRUE (reread.getBoolValue (FervidaMainPage::seenTutorialKey, false)) << "the flag is on disk";

    auto editor = expectSeenTourStartsOnlyFromRun();
    auto& page = mainOf (*editor);

    // Leaving the settings page again with its exit button does not start it anew.
    page.getTutorial().endTutorial (false);
    editor->showPage (editor->getNavBar()->getPresetBar().getSettingsPage());
    editor->showMainPage();
    pumpMessages (150);
    EXPECT_EQ (page.getTutorial().getCurrentStep(), -1);
}

TEST_F (FervidaEditorStage, MouseEditsOfDriveShapeAndAntiAliasingReachTheParametersAndTheRenderedAudio)
{
    prepareStereoAt48k();
    set (*processor, "outcontrolselector", 0.0f); // manual output: added gain is heard
    set (*processor, "outlevelcomp", 0.0f);
    set (*processor, "outputlevel2", 0.0f);
    set (*processor, "clipperdriveactive", 1.0f);
    set (*processor, "clipperdrive2", 0.0f);
    set (*processor, "clippershapeactive", 1.0f);
    set (*processor, "softclip", 0.0f);
    set (*processor, "ceiling", 0.0f);
    set (*processor, "antialiasing", 0.0f);
    auto editor = open();
    auto& clipper = clipperOf (*editor);
    const auto quiet = renderedSineLevelDb (*processor, 0.05f);

    // The groups' sliders run left to right.

    // Drive by mouse: a quiet sine comes out louder.
    dragFromEndToEnd (childWithId<HorizontalSliderMacroComponent> (clipper, "driveGroup").slider, SliderDrag::right);
    pumpMessages (30);
    const auto drive = get (*processor, "clipperdrive2");
    EXPECT_GT (drive, 2.0f);
    EXPECT_GT (renderedSineLevelDb (*processor, 0.05f) - quiet, 1.0f);

    // Shape by mouse: a hot sine is clipped differently, and never above the ceiling.
    float softPeak = 0.0f, hardPeak = 0.0f;
    const auto soft = renderedSineLevelDb (*processor, 0.7f, &softPeak);
    dragFromEndToEnd (childWithId<HorizontalSliderMacroComponent> (clipper, "shapeGroup").slider, SliderDrag::right);
    pumpMessages (30);
    EXPECT_GT (get (*processor, "softclip"), 10.0f);
    renderedSineLevelDb (*processor, 0.7f);
    const auto hard = renderedSineLevelDb (*processor, 0.7f, &hardPeak);
    EXPECT_GT (std::abs (hard - soft), 0.05f);
    EXPECT_LT (softPeak, 0.1f);
    EXPECT_LT (hardPeak, 0.1f);

    // ANTI-ALIASING by mouse: the clipper runs oversampled and the audio stays finite and bounded.
    auto& antiAliasing = childWithId<FilledToggleButton> (mainOf (*editor), "antiAliasing");
    clickOn (antiAliasing);
    pumpMessagesUntil ([&] { return get (*processor, "antialiasing") > 0.5f; });
    EXPECT_GT (get (*processor, "antialiasing"), 0.5f);
    renderedSineLevelDb (*processor, 0.7f);
    float oversampledPeak = 0.0f;
    const auto oversampled = renderedSineLevelDb (*processor, 0.7f, &oversampledPeak);
    EXPECT_TRUE (std::isfinite (oversampled));
    EXPECT_NEAR (oversampled, hard, 1.5f);
}

TEST_F (FervidaEditorStage, SelectedTextOfATypedValueIsDrawnHighlightedInEveryScheme)
{
    auto editor = open();
    auto& slider = childWithId<HorizontalSliderMacroComponent> (clipperOf (*editor), "driveGroup").slider;
    for (int scheme = 0; scheme < 3; ++scheme)
    {
        SCOPED_TRACE ("scheme " + juce::String (scheme));
        set (*processor, "colorscheme", static_cast<float> (scheme));
        pumpMessages (120);
        slider.mouseDoubleClick (
            mouseEventFor (slider, slider.getLocalBounds().getCentre().toFloat(), juce::ModifierKeys::leftButtonModifier, {}));
        auto* textEditor = slider.getValueLabel().getCurrentTextEditor();
        ASSERT_NE (textEditor, nullptr);
        const auto area = editor->getLocalArea (textEditor, textEditor->getLocalBounds());
        textEditor->setHighlightedRegion ({});
        pumpMessages (30);
        const auto unselected = editor->createComponentSnapshot (area, false);
        textEditor->selectAll();
        pumpMessages (30);
        const auto selected = editor->createComponentSnapshot (area, false);
        // The selection fills its part of the box in a colour that stands out from the
        // unselected box there (the text inside it turns to the box's own colour).
        auto changed = 0;
        for (int y = 0; y < selected.getHeight(); ++y)
            for (int x = 0; x < selected.getWidth(); ++x)
                if (WidgetDrawing::contrastRatio (selected.getPixelAt (x, y), unselected.getPixelAt (x, y)) >= 3.0f)
                    ++changed;
        EXPECT_GE (changed, selected.getWidth() * selected.getHeight() / 5)
            << "of " << selected.getWidth() << " x " << selected.getHeight();
        slider.getValueLabel().hideEditor (true);
        pumpMessages (30);
    }
}
