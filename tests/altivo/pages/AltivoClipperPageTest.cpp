/*
 * Checks the limiter's clipper page with synthetic mouse events on a real processor, with the
 * page's timer source ticked by hand. Input runs from a drag or click on a slider group to a
 * parameter, and from there to the curve display, which the tests read again after a tick. Other
 * tests render the page in software against a stored image, count what registers with an OpenGL
 * renderer, and switch colour schemes. The page refers to the fixture's processor and timers, so
 * it has to be destroyed before them.
 */
#include "AltivoPageStage.h"
#include "editor/AltivoClipperPage.h"
#include "editor/ChildWithId.h"

#include "OpenGLStage.h"

namespace
{
struct ClipperPageStage : AltivoPageStage
{
    std::unique_ptr<AltivoClipperPage> page;

    void open (ManagedOpenGLRenderer* renderer = nullptr)
    {
        page = std::make_unique<AltivoClipperPage> (*processor, &timers, renderer);
        show (*page, 820, 375);
    }
    // The derived destructor runs before the base members go, so the page is taken off the stage
    // and destroyed while the processor and timers it refers to still exist. The base destructor
    // calls tearDownStage() again and then finds no children.
    ~ClipperPageStage() override
    {
        tearDownStage();
        page.reset();
    }
};

SoftGainCurveOGL& curveOf (AltivoClipperPage& page)
{
    return childWithId<SoftGainCurveOGL> (page, "curveDisplay");
}

HorizontalSliderMacroComponent& groupOf (AltivoClipperPage& page, const char* id)
{
    return childWithId<HorizontalSliderMacroComponent> (page, id);
}

} // namespace

TEST_F (ClipperPageStage, GroupsWriteTheClipperParametersByMouseAndTheCurveFollows)
{
    open();
    EXPECT_EQ (childWithId<OrvaneLabel> (*page, "clipperHeading").getText(), "SPECTRAL CLIPPER");
    EXPECT_EQ (groupOf (*page, "driveGroup").titleButton.getFaceLabel().getText(), "DRIVE");
    EXPECT_EQ (groupOf (*page, "clipperShapeGroup").minLabel.getText(), "Soft");
    EXPECT_EQ (groupOf (*page, "clipperShapeGroup").maxLabel.getText(), "Hard");

    // A known start well below the 3.0 checked later. The tick lets the curve take this value
    // first, so the path saved next differs from the later one because of the drag alone.
    set ("clipperdrive", 2.0f);
    timers.timerCallback();
    const auto curveBefore = curveOf (*page).getCurvePath().toString();
    drag (groupOf (*page, "driveGroup").slider, 120.0f, 0.0f);
    EXPECT_GT (plain ("clipperdrive"), 3.0f);
    timers.timerCallback();
    EXPECT_NE (curveOf (*page).getCurvePath().toString(), curveBefore);

    set ("softclip", 50.0f);
    timers.timerCallback();
    // Read back from the processor instead of assuming 50, so the comparison holds even if the
    // parameter rounds what it was given.
    const auto shape = plain ("softclip");
    drag (groupOf (*page, "clipperShapeGroup").slider, -120.0f, 0.0f);
    EXPECT_LT (plain ("softclip"), shape);

    // Detail preservation has its own group, bound to its own pair.
    EXPECT_TRUE (groupOf (*page, "detailGroup").isVisible());
    EXPECT_FALSE (groupOf (*page, "detailGroup").getBounds().isEmpty());
    const auto detail = plain ("detail");
    drag (groupOf (*page, "detailGroup").slider, 120.0f, 0.0f);
    EXPECT_GT (plain ("detail"), detail);
    const auto detailActive = plain ("clipperdetailactive");
    clickOn (groupOf (*page, "detailGroup").onOffButton);
    EXPECT_NE (plain ("clipperdetailactive"), detailActive);

    // The curve reads the input/output pair of channels 168 and 169.
    ASSERT_EQ (curveOf (*page).getNumSources(), 2);
    EXPECT_EQ (curveOf (*page).getSource (0), processor->getDisplayChannel (168));
    EXPECT_EQ (curveOf (*page).getSource (1), processor->getDisplayChannel (169));
}

TEST_F (ClipperPageStage, WithoutOpenGLTheCurveRepaintsInSoftwareAndShowsAsTheReference)
{
    open (nullptr); // the live page, but no editor renderer here
    lookAndFeel.setColourScheme (1);
    stage.sendLookAndFeelChange();
    EXPECT_EQ (curveOf (*page).getRenderer(), nullptr);
    set ("clipperdrive", 6.0f);
    set ("softclip", 40.0f);
    timers.timerCallback();
    const auto image = page->createComponentSnapshot (page->getLocalBounds());
    // The curve is drawn: some pixels of the display differ from the page background.
    const auto curveArea = curveOf (*page).getBounds();
    // Pixel (2, 2) stands for the background. The loops visit every second pixel both ways, about
    // a quarter of the area, so a count above 100 means roughly 400 differing pixels.
    const auto background = image.getPixelAt (2, 2);
    int drawn = 0;
    for (int y = curveArea.getY(); y < curveArea.getBottom(); y += 2)
        for (int x = curveArea.getX(); x < curveArea.getRight(); x += 2)
            drawn += image.getPixelAt (x, y) != background ? 1 : 0;
    EXPECT_GT (drawn, 100);
    expectMatchesReference (image, "clipper-page-modern.png");
}

TEST_F (ClipperPageStage, InOpenGLModeOnlyTheLivePageDrawsThroughTheRenderer)
{
    set ("useOGL", 1.0f);
    auto gl = openOpenGLStage (*processor, lookAndFeel, 820, 375);
    ASSERT_TRUE (gl->decided);
    if (! gl->openGL)
        GTEST_SKIP() << "no OpenGL context on this display";
    {
        // Both pages live in this inner scope, so they are gone before the registration count is
        // expected to be 0 and before the renderer is reset.
        AltivoClipperPage live (*processor, &timers, gl.get());
        AltivoClipperPage preview (*processor, &timers, nullptr);
        EXPECT_EQ (curveOf (live).getRenderer(), gl.get());
        EXPECT_EQ (curveOf (preview).getRenderer(), nullptr);
        // Two pages exist but only one was given the renderer, so a count of 2 would mean the
        // preview had registered too.
        EXPECT_EQ (gl->getNumRegisteredComponents(), 1);
        gl->addAndMakeVisible (live);
        live.setBounds (gl->getLocalBounds());
        for (int frame = 0; frame < 5; ++frame)
        {
            timers.timerCallback();
            pumpMessages (10);
        }
        gl->removeChildComponent (&live);
    }
    EXPECT_EQ (gl->getNumRegisteredComponents(), 0);
    // The look-and-feel belongs to the fixture; the OpenGL stage lets go of it before being
    // destroyed.
    gl->setLookAndFeel (nullptr);
    gl.reset();
}

TEST_F (ClipperPageStage, ASchemeChangeRecoloursTheMovingPointWithTheSchemesCurveColour)
{
    open();
    for (const int scheme : { 0, 2, 1 })
    {
        SCOPED_TRACE (scheme);
        lookAndFeel.setColourScheme (scheme);
        // No timer tick follows, so the curve has to take the new colour from the look-and-feel
        // change itself.
        stage.sendLookAndFeelChange();
        const auto expected = lookAndFeel.findColour (OrvaneLookAndFeel::meterGradient2ColourId);
        EXPECT_EQ (curveOf (*page).getSourceColour (0), expected);
    }
    // The schemes differ in that colour, so each change was taken over.
    lookAndFeel.setColourScheme (0);
    const auto first = lookAndFeel.findColour (OrvaneLookAndFeel::meterGradient2ColourId);
    lookAndFeel.setColourScheme (2);
    // If schemes 0 and 2 shared this colour, the loop above would pass even for a curve that
    // ignored the step between them.
    EXPECT_NE (lookAndFeel.findColour (OrvaneLookAndFeel::meterGradient2ColourId), first);
}
