#include "AltivoBandPages.h"
#include "AltivoProcessor.h"
#include "altivo/processor/AltivoTestHelpers.h"
#include "core/MessagePump.h"
#include "core/TestProcessors.h"
#include "editor/BandFaderWays.h"
#include "editor/ChildWithId.h"
#include "editor/PageEvents.h"
#include "editor/PageOnStage.h"

#include <editor/pages/MultibandParameterPage.h>
#include "OpenGLStage.h"
#include <gui/ManagedTimerSource.h>
#include <gui/OrvaneLookAndFeel.h>

#include <gtest/gtest.h>

#include <mutex>
#include <utility>
#include <vector>

namespace
{
MultibandMeterSliderField& rowOf (MultibandParameterPage& page)
{
    return childWithId<MultibandMeterSliderField> (page, "meterField");
}

/** A band page of the limiter on a stage with the maker's look-and-feel, drawing in software. */
struct BandPageStage : PageOnStage<AltivoProcessor, MultibandParameterPage>
{
    void open (const MultibandPageDescription& description, int bands)
    {
        place (std::make_unique<MultibandParameterPage> (*processor, description, &timers, nullptr, nullptr));
        page->setNumBands (bands);
    }

    float normalised (const juce::String& id) { return altivo_test::find (*processor, id)->getValue(); }
    float plain (const juce::String& id) { return altivo_test::get (*processor, id); }
    MultibandMeterSliderField& row() { return rowOf (*page); }
    FilledToggleButton& solo (int band) { return childWithId<FilledToggleButton> (*page, "soloButton" + juce::String (band)); }
    HorizontalSliderMacroComponent& macro (const char* id) { return childWithId<HorizontalSliderMacroComponent> (*page, id); }
    VerticalOrvaneSlider& fader (int band) { return *row().faders[(size_t) band]; }

    /** Press on fader `band` at height y (fader coordinates), as JUCE hands it to the page. */
    juce::MouseEvent onFader (int band, float y, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        return mouseEventFor (fader (band), { fader (band).getWidth() / 2.0f, y }, mods);
    }
    int rowWidth() { return row().getWidth(); }
    float height() { return (float) fader (0).getHeight(); }
    float centreX (int band) { return (float) (int) ((float) (rowWidth() / page->getNumBands()) * (band + 0.5f)); }
};
} // namespace

TEST_F (BandPageStage, BandCountUpdatesShowFadersSoloButtonsAndThreeBarsPerBand)
{
    open (AltivoBandPages::gainPage(), 8);
    auto& bars = row();
    EXPECT_EQ (bars.getBarCount(), 8);
    EXPECT_EQ (bars.getRecords().size(), 24u);
    EXPECT_TRUE (fader (7).isVisible());
    EXPECT_FALSE (fader (8).isVisible());
    EXPECT_TRUE (solo (8).getBounds().isEmpty());

    // Out-of-range counts change nothing.
    page->setNumBands (0);
    page->setNumBands (27);
    EXPECT_EQ (page->getNumBands(), 8);
    EXPECT_EQ (bars.getNumBands(), 8);

    // The middle band's bars keep the scheme's trace colours; the lowest band's are darker.
    const auto records = bars.getRecords();
    const auto& middle = records[3 * 4];
    EXPECT_EQ (middle.colour, lookAndFeel.findColour (OrvaneLookAndFeel::trace1ColourId));
    EXPECT_LE (records[0].colour.getBrightness(), middle.colour.getBrightness());
    EXPECT_EQ (records[2].style, 1);

    page->setNumBands (26);
    for (int i = 0; i < 26; ++i)
    {
        EXPECT_TRUE (fader (i).isVisible()) << i;
        EXPECT_FALSE (solo (i).getBounds().isEmpty()) << i;
    }

    // One band: the single fader fills the row.
    page->setNumBands (1);
    EXPECT_EQ (fader (0).getWidth(), (int) (rowWidth() - 1.5f));
    EXPECT_EQ (bars.getBarCount(), 1);
}

TEST_F (BandPageStage, DrawnStrokeSetsTheBandsBetweenItsPointsOnAStraightLine)
{
    open (AltivoBandPages::gainPage(), 26);
    ASSERT_GE (plain ("drawcurve"), 0.5f);
    const auto h = height();

    // A fast stroke whose events land only in bands 2 and 7.
    page->mouseDown (onFader (2, h * 0.8f));
    EXPECT_TRUE (page->isDrawing());
    page->mouseDrag (onFader (7, h * 0.2f));
    pumpMessages (50);

    const auto x2 = fader (2).getX() + fader (2).getWidth() / 2, x7 = fader (7).getX() + fader (7).getWidth() / 2;
    for (int band = 2; band <= 7; ++band)
    {
        const auto t = juce::jlimit (0.0f, 1.0f, (centreX (band) - x2) / ((float) (x7 - x2) + 0.01f));
        const auto y = h * 0.8f + t * (h * 0.2f - h * 0.8f);
        // The band's thumb sits where the stroke passed.
        EXPECT_NEAR (fader (band).getThumbCentre (normalised ("bandgain" + juce::String (band))), y, 0.01f * h) << band;
    }
    EXPECT_FLOAT_EQ (plain ("bandgain1"), 0.0f);
    EXPECT_FLOAT_EQ (plain ("bandgain8"), 0.0f);

    // Option held: every band touched or passed takes its default, 0 dB.
    page->mouseDown (
        onFader (3, h * 0.1f, juce::ModifierKeys (juce::ModifierKeys::altModifier | juce::ModifierKeys::leftButtonModifier)));
    page->mouseDrag (
        onFader (6, h * 0.9f, juce::ModifierKeys (juce::ModifierKeys::altModifier | juce::ModifierKeys::leftButtonModifier)));
    pumpMessages (50);
    for (int band = 3; band <= 6; ++band)
        EXPECT_NEAR (plain ("bandgain" + juce::String (band)), 0.0f, 0.01f) << band;

    // With DRAW CURVE on, a shift-drag is the fader's own drag: no stroke.
    const auto before = normalised ("bandgain10");
    const juce::ModifierKeys shift (juce::ModifierKeys::shiftModifier | juce::ModifierKeys::leftButtonModifier);
    page->mouseDown (onFader (9, h * 0.5f, shift));
    page->mouseDrag (onFader (11, h * 0.1f, shift));
    pumpMessages (30);
    EXPECT_EQ (normalised ("bandgain10"), before);

    // A press outside the row (on a solo button) starts no stroke; the drag that follows draws nothing.
    auto& soloed = solo (12);
    page->mouseDown (mouseEventFor (soloed, { 3.0f, 3.0f }));
    EXPECT_FALSE (page->isDrawing());
    page->mouseDrag (onFader (13, h * 0.1f));
    pumpMessages (30);
    EXPECT_FLOAT_EQ (plain ("bandgain13"), 0.0f);
}

TEST_F (BandPageStage, EveryWayOfWritingABandLeavesEveryLabelReadingItsParameter)
{
    struct PageCase
    {
        const char* name;
        const MultibandPageDescription& description;
    };
    for (const auto& c : { PageCase { "gain page", AltivoBandPages::gainPage() },
                           PageCase { "transient page", AltivoBandPages::transientPage() } })
    {
        open (c.description, 8);
        stage.addToDesktop (0);
        std::vector<VerticalOrvaneSlider*> shown;
        for (int band = 0; band < 8; ++band)
            shown.push_back (&fader (band));
        band_fader_ways::BandPage bandPage { c.name,
                                             stage,
                                             *processor,
                                             shown,
                                             childWithId<juce::Button> (*page, "resetButton"),
                                             *altivo_test::find (*processor, c.description.drawCurveId),
                                             [this] { timers.timerCallback(); } };
        band_fader_ways::runEveryWay (bandPage);
        stage.removeFromDesktop();
        page.reset();
    }
}

TEST_F (BandPageStage, SoloIsExclusiveResetCoversHiddenBandsAndHoverDims)
{
    open (AltivoBandPages::gainPage(), 8);
    altivo_test::set (*processor, "bandsolo0", 1.0f);
    altivo_test::set (*processor, "bandsolo4", 1.0f);
    auto& solo3 = solo (2);
    page->mouseDown (mouseEventFor (solo3, { 3.0f, 3.0f }));
    clickOn (solo3);
    EXPECT_EQ (plain ("bandsolo0"), 0.0f);
    EXPECT_EQ (plain ("bandsolo4"), 0.0f);
    EXPECT_EQ (plain ("bandsolo2"), 1.0f);

    const juce::ModifierKeys command (juce::ModifierKeys::commandModifier | juce::ModifierKeys::leftButtonModifier);
    page->mouseDown (mouseEventFor (solo (5), { 3.0f, 3.0f }, command));
    clickOn (solo (5), command);
    EXPECT_EQ (plain ("bandsolo2"), 1.0f);
    EXPECT_EQ (plain ("bandsolo5"), 1.0f);

    // RESET GAINS: all 26, the hidden ones too.
    altivo_test::set (*processor, "bandgain3", 4.0f);
    altivo_test::set (*processor, "bandgain20", -5.0f);
    clickOn (childWithId<juce::Button> (*page, "resetButton"));
    for (int i = 0; i < 26; ++i)
        EXPECT_EQ (plain ("bandgain" + juce::String (i)), 0.0f) << i;

    // Hovering band 4 with "EQ Active" off: only its solo button at full strength, every fader dimmed,
    // every bar at full opacity.
    altivo_test::set (*processor, "eqactive", 0.0f);
    row().buttonStateChanged (&childWithId<juce::Button> (*page, "bandControlsButton"));
    const auto over4 = fader (3).getBounds().getCentre().toFloat();
    page->mouseMove (mouseEventFor (row(), over4));
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ (solo (i).isActive(), i == 3) << i;
        EXPECT_FALSE (fader (i).isActive()) << i;
    }
    for (const auto& record : row().getRecords())
        EXPECT_EQ (record.colour.getAlpha(), 255);

    // With the controls on, the hovered band's bars stay full and the others dim; shift hides the highlight.
    altivo_test::set (*processor, "eqactive", 1.0f);
    row().buttonStateChanged (&childWithId<juce::Button> (*page, "bandControlsButton"));
    page->mouseMove (mouseEventFor (row(), over4));
    EXPECT_TRUE (fader (3).isActive());
    EXPECT_FALSE (fader (2).isActive());
    for (const auto& record : row().getRecords())
        EXPECT_EQ (record.colour.getAlpha(), record.bandIndex == 3 ? 255 : 128);
    page->mouseMove (mouseEventFor (row(), over4, juce::ModifierKeys::shiftModifier));
    EXPECT_TRUE (solo (0).isActive());
    EXPECT_TRUE (fader (0).isActive());
}

TEST_F (BandPageStage, TransientPageResetsTo100PercentAndReadsItsOwnChannels)
{
    open (AltivoBandPages::transientPage(), 6);
    EXPECT_EQ (childWithId<juce::Label> (*page, "titleLabel").getText(), "TRANSIENT EMPHASIS PER BAND");
    EXPECT_EQ (childWithId<juce::Label> (*page, "unitLabel").getText(), "%");
    const auto records = row().getRecords();
    ASSERT_EQ (records.size(), 6u);
    EXPECT_FALSE (records[0].useMean);
    EXPECT_FLOAT_EQ (records[0].offset, 0.375f);

    altivo_test::set (*processor, "bandtransemph2", 150.0f);
    altivo_test::set (*processor, "bandtransemph25", 20.0f);
    clickOn (childWithId<juce::Button> (*page, "resetButton"));
    for (int i = 0; i < 26; ++i)
        EXPECT_EQ (plain ("bandtransemph" + juce::String (i)), 100.0f) << i;

    // Option stroke: the default, 100 %.
    altivo_test::set (*processor, "bandtransemph1", 10.0f);
    timers.timerCallback();
    const juce::ModifierKeys alt (juce::ModifierKeys::altModifier | juce::ModifierKeys::leftButtonModifier);
    page->mouseDown (onFader (1, 2.0f, alt));
    pumpMessages (50);
    EXPECT_NEAR (plain ("bandtransemph1"), 100.0f, 0.5f);

    // Fixed 28-pixel side margins at any scale.
    altivo_test::set (*processor, "uiscale", 2.0f);
    page->resized();
    EXPECT_EQ (row().getX(), 28);
}

TEST_F (BandPageStage, InOpenGLModeTheRowDrawsThroughTheRendererUntilThePageGoes)
{
    altivo_test::set (*processor, "useOGL", 1.0f);
    auto gl = openOpenGLStage (*processor, lookAndFeel, 1000, 400);
    ASSERT_TRUE (gl->decided);
    if (! gl->openGL)
        GTEST_SKIP() << "no OpenGL context on this display";

    {
        MultibandParameterPage live (*processor, AltivoBandPages::gainPage(), &timers, nullptr, gl.get());
        MultibandParameterPage preview (*processor, AltivoBandPages::gainPage(), &timers, nullptr, nullptr);
        EXPECT_TRUE (rowOf (live).isOpenGLMode());
        EXPECT_FALSE (rowOf (preview).isOpenGLMode());
        EXPECT_EQ (gl->getNumRegisteredComponents(), 1);

        gl->addAndMakeVisible (live);
        live.setBounds (gl->getLocalBounds());
        live.setNumBands (26);
        for (int frame = 0; frame < 10; ++frame)
        {
            live.setNumBands (1 + frame % 26);
            gl->triggerRepaint();
            pumpMessages (10);
        }
        gl->removeChildComponent (&live);
    }
    EXPECT_EQ (gl->getNumRegisteredComponents(), 0);
    gl->setLookAndFeel (nullptr);
    gl.reset();
}

namespace
{
/** An OpenGL stage that keeps what its frames' displays drew (before JUCE paints the
    ordinary components over them), as an image the size of the stage. */
struct ReadBackStage : OpenGLStage
{
    explicit ReadBackStage (AltivoProcessor& p) : OpenGLStage (p)
    {
        setFrameEndCallback ([this] { readBack(); });
    }
    // The frames read this stage's own members: they stop before those go.
    ~ReadBackStage() override { detachOpenGL(); }

    void readBack()
    {
        using namespace juce::gl;
        const auto scale = juce::OpenGLContext::getCurrentContext()->getRenderingScale();
        const auto width = juce::roundToInt (getWidth() * scale), height = juce::roundToInt (getHeight() * scale);
        std::vector<juce::uint8> pixels (static_cast<size_t> (width * height * 4));
        glPixelStorei (GL_PACK_ALIGNMENT, 1);
        glReadPixels (0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        juce::Image image (juce::Image::RGB, width, height, true);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                // OpenGL rows run from the bottom up.
                const auto* p = pixels.data() + 4 * ((height - 1 - y) * width + x);
                image.setPixelAt (x, y, juce::Colour (p[0], p[1], p[2]));
            }
        const std::lock_guard<std::mutex> lock (frameLock);
        lastFrame = image;
    }

    juce::Image takeFrame()
    {
        const std::lock_guard<std::mutex> lock (frameLock);
        return std::exchange (lastFrame, juce::Image());
    }

    std::mutex frameLock;
    juce::Image lastFrame;
};

/** Pixels that differ clearly from the background: where a bar is drawn. */
std::vector<bool> barMask (const juce::Image& image, juce::Colour background)
{
    std::vector<bool> mask;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            mask.push_back (std::abs (p.getRed() - background.getRed()) + std::abs (p.getGreen() - background.getGreen())
                                + std::abs (p.getBlue() - background.getBlue())
                            > 60);
        }
    return mask;
}
} // namespace

TEST_F (BandPageStage, InOpenGLModeTheBandBarsDrawWhereSoftwareDrawsThemOnceThePageIsShown)
{
    altivo_test::set (*processor, "useOGL", 1.0f);
    auto gl = openOpenGLStage<ReadBackStage> (*processor, lookAndFeel, 1000, 400);
    ASSERT_TRUE (gl->decided);
    if (! gl->openGL)
        GTEST_SKIP() << "no OpenGL context on this display";
    const auto background = lookAndFeel.findColour (OrvaneLookAndFeel::backgroundColourId);
    gl->setClearColour (background);

    // As in the editor: the page is built and laid out while another page is shown,
    // then the user picks it.
    MultibandParameterPage live (*processor, AltivoBandPages::gainPage(), &timers, nullptr, gl.get());
    gl->addChildComponent (live);
    live.setBounds (gl->getLocalBounds());
    live.setNumBands (8);
    live.sendLookAndFeelChange();
    timers.timerCallback();
    live.setVisible (true);

    // Audio at a steady level through every band: each bar settles where it stays.
    altivo_test::set (*processor, "numfilters", 7.0f);
    altivo_test::set (*processor, "page", 2.0f); // the engine meters the bands while their page is up
    processor->setPlayConfigDetails (2, 2, 48000.0, 512);
    processor->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    juce::Random random (5);
    const auto process = [&] (int blocks) {
        for (int b = 0; b < blocks; ++b)
        {
            for (int c = 0; c < 2; ++c)
                for (int s = 0; s < 512; ++s)
                    block.setSample (c, s, 0.5f * (random.nextFloat() - 0.5f));
            processor->processBlock (block, midi);
        }
    };
    // The tick after new data draws a frame of the bars; the first also takes up
    // what the ring held before the audio began.
    juce::Image frame;
    for (const auto blocks : { 200, 8 })
    {
        process (blocks);
        gl->takeFrame();
        timers.timerCallback();
        gl->drawRequestedFrame();
        ASSERT_TRUE (pumpMessagesUntil ([&] {
            frame = gl->takeFrame();
            return frame.isValid();
        }));
    }
    ASSERT_EQ (frame.getWidth(), gl->getWidth()) << "a rendering scale of 1 under Xvfb";
    const auto rowArea = gl->getLocalArea (&rowOf (live), rowOf (live).getLocalBounds());
    const auto drawn = barMask (frame.getClippedImage (rowArea), background);

    // The same bars in software: the row of a page that draws without OpenGL, bars only.
    MultibandParameterPage software (*processor, AltivoBandPages::gainPage(), &timers, nullptr, nullptr);
    stage.setLookAndFeel (&lookAndFeel);
    stage.setBounds (gl->getLocalBounds());
    stage.addAndMakeVisible (software);
    software.setBounds (stage.getLocalBounds());
    software.setNumBands (8);
    software.sendLookAndFeelChange();
    ASSERT_EQ (rowOf (software).getBounds(), rowOf (live).getBounds());
    juce::Image painted (juce::Image::RGB, rowArea.getWidth(), rowArea.getHeight(), true);
    {
        juce::Graphics g (painted);
        g.fillAll (background);
        rowOf (software).paint (g);
    }
    const auto expected = barMask (painted, background);

    int expectedBars = 0, differing = 0;
    for (size_t i = 0; i < expected.size(); ++i)
    {
        expectedBars += expected[i] ? 1 : 0;
        differing += expected[i] != drawn[i] ? 1 : 0;
    }
    ASSERT_GT (expectedBars, rowArea.getWidth() * 2) << "software draws bars for the signal";
    // Bar edges may round to the neighbouring pixel row or column.
    EXPECT_LT (differing, expectedBars / 10) << expectedBars << " bar pixels in software";

    stage.removeChildComponent (&software);
    gl->removeChildComponent (&live);
    gl->setLookAndFeel (nullptr);
}

TEST_F (BandPageStage, BothMacrosDrawTheirTitleAndEndLabelsInTheSchemeTextColour)
{
    // The page is built before it has a parent, so the macros first see JUCE's default
    // look-and-feel; the first macro then kept its white texts on the white page.
    open (AltivoBandPages::gainPage(), 8);
    pumpMessages (5);
    const auto image = stage.createComponentSnapshot (stage.getLocalBounds());
    const auto text = lookAndFeel.findColour (OrvaneLookAndFeel::textColourId);

    // Pixels inside the label (in the stage's image) drawn close to the scheme's text colour.
    const auto inkOf = [&] (juce::Component& label) {
        const auto area = stage.getLocalArea (&label, label.getLocalBounds()).getIntersection (image.getBounds());
        auto count = 0;
        for (auto y = area.getY(); y < area.getBottom(); ++y)
            for (auto x = area.getX(); x < area.getRight(); ++x)
            {
                const auto pixel = image.getPixelAt (x, y);
                const auto distance = std::abs (pixel.getRed() - text.getRed()) + std::abs (pixel.getGreen() - text.getGreen())
                                      + std::abs (pixel.getBlue() - text.getBlue());
                count += pixel.getAlpha() > 96 && distance < 90 ? 1 : 0;
            }
        return count;
    };
    for (auto* group : { &macro ("firstMacro"), &macro ("secondMacro") })
    {
        const auto name = group->titleLabel.getText();
        EXPECT_GT (inkOf (group->titleButton), 20) << name;
        EXPECT_GT (inkOf (group->minLabel), 5) << name;
        EXPECT_GT (inkOf (group->maxLabel), 5) << name;
        EXPECT_EQ (group->titleButton.getFaceLabel().findColour (juce::Label::textColourId), text) << name;
    }

    if (auto* folder = std::getenv ("ORVANE_DUMP_DIR"))
    {
        const auto file = juce::File (folder).getChildFile ("gain-page.png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
    }
}
