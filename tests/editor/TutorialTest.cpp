#include "PageEvents.h"
#include "core/MessagePump.h"
#include "support/ImageDifference.h"

#include <editor/tutorial/TutorialLayout.h>
#include <editor/tutorial/TutorialManager.h>
#include <gui/OrvaneLookAndFeel.h>
#include <gui/TutorialGeometry.h>

#include <gtest/gtest.h>

namespace
{
/** A main page stand-in with two targets, near the top and near the right edge. */
struct TourPage : juce::Component
{
    TourPage()
    {
        setLookAndFeel (&lookAndFeel);
        addAndMakeVisible (topTarget);
        addAndMakeVisible (lowTarget);
        topTarget.setBounds (100, 20, 80, 30);
        lowTarget.setBounds (700, 400, 80, 40);
        setBounds (0, 0, 800, 600);
        setVisible (true);
    }
    ~TourPage() override { setLookAndFeel (nullptr); }
    void paint (juce::Graphics& g) override { g.fillAll (findColour (OrvaneLookAndFeel::backgroundColourId)); }

    OrvaneLookAndFeel lookAndFeel { nullptr };
    juce::Component topTarget, lowTarget;
};

struct Tour
{
    explicit Tour (int numSteps)
    {
        for (int i = 0; i < numSteps; ++i)
        {
            if (i % 3 == 0)
                tour.addStep ("Centred step " + juce::String (i + 1));
            else if (i % 3 == 1)
                tour.addStep ("Points at the top target", &page.topTarget);
            else
                tour.addStep ("Points at an area", [this] { return page.lowTarget.getBounds(); });
        }
        tour.onFinished = [this] (bool runAgain) { finished.add (runAgain ? "again" : "done"); };
    }

    TutorialManager::Bubble& bubble() const { return *tour.getOverlay()->getBubble(); }

    TourPage page;
    TutorialManager tour { page };
    juce::StringArray finished;
};
} // namespace

TEST (TutorialLayout, BubblesSitOnTopOfTheirAreaOrBelowItAndStayOnThePage)
{
    const auto bubble = TutorialLayout::bubbleSize (17.0f);
    EXPECT_EQ (bubble, juce::Rectangle<int> (0, 0, 260, 91));
    EXPECT_EQ (TutorialLayout::bubbleSize (10.0f), juce::Rectangle<int> (0, 0, 260, 90));

    struct Case
    {
        const char* what;
        juce::Rectangle<int> area;
        bool centred;
        juce::Point<int> topLeft;
        bool arrow;
        juce::Point<int> tip;
        int pageWidth = 800;
    };
    const Case cases[] = {
        { "centred", {}, true, { 270, 255 }, false, {} },
        { "area low on the page: bubble on top of it", { 100, 300, 80, 30 }, false, { 100, 209 }, true, { 140, 315 } },
        { "area near the top: bubble 8 below it", { 100, 20, 80, 30 }, false, { 100, 58 }, true, { 140, 35 } },
        { "area exactly a bubble height down: on top", { 100, 91, 80, 30 }, false, { 100, 0 }, true, { 140, 106 } },
        { "near the right edge: moved left", { 700, 400, 80, 40 }, false, { 540, 309 }, true, { 740, 420 } },
        { "left of the page: held at 0", { -20, 400, 80, 40 }, false, { 0, 309 }, true, { 20, 420 } },
        { "empty area: top left, no pointer", { 100, 100, 0, 30 }, false, { 0, 0 }, false, {} },
        { "page narrower than the bubble: from its left edge", { 100, 300, 80, 30 }, false, { 0, 209 }, true, { 140, 315 }, 200 },
        { "narrow page, area left of it: from its left edge", { -20, 300, 80, 30 }, false, { 0, 209 }, true, { 20, 315 }, 200 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto p = TutorialLayout::place (c.area, c.centred, bubble, c.pageWidth, 600);
        EXPECT_EQ (p.topLeft, c.topLeft);
        EXPECT_EQ (p.hasArrow, c.arrow);
        if (c.arrow)
        {
            EXPECT_EQ (p.arrowTip, c.tip);
        }
    }

    const auto ch = TutorialLayout::children (260, 90);
    EXPECT_EQ (ch.next, juce::Rectangle<int> (163, 48, 75, 20));
    EXPECT_EQ (ch.exit, juce::Rectangle<int> (103, 48, 50, 20));
    EXPECT_EQ (ch.checkbox, juce::Rectangle<int> (22, 48, 90, 20));
    EXPECT_EQ (ch.text, juce::Rectangle<int> (22, 22, 216, 26));
}

TEST (TutorialGeometry, PointerReachesItsTipClampedIntoTheBubble)
{
    // A tip far above the bubble is drawn at the bubble's top edge; the body keeps its 12 px margin elsewhere.
    const auto up = TutorialGeometry::pointerOutline (260, 90, { 130.0f, -200.0f }).getBounds();
    EXPECT_NEAR (up.getY(), 0.0f, 0.01f);
    EXPECT_NEAR (up.getBottom(), 78.0f, 0.01f);
    EXPECT_NEAR (up.getX(), 12.0f, 0.01f);
    const auto right = TutorialGeometry::pointerOutline (260, 90, { 400.0f, 45.0f }).getBounds();
    EXPECT_NEAR (right.getRight(), 260.0f, 0.01f);
    EXPECT_NEAR (right.getY(), 12.0f, 0.01f);
    // A tip inside the body leaves the plain body.
    const auto inside = TutorialGeometry::pointerOutline (260, 90, {}).getBounds();
    EXPECT_EQ (inside, juce::Rectangle<float> (12.0f, 12.0f, 236.0f, 66.0f));
}

TEST (Tutorial, TwelveStepsRunToRunAgainAndReportHowTheTourEnded)
{
    for (const bool tick : { false, true })
    {
        SCOPED_TRACE (tick ? "Run Again ticked" : "not ticked");
        Tour t (12);
        t.tour.requestStart (true);
        ASSERT_NE (t.tour.getOverlay(), nullptr);
        EXPECT_EQ (t.tour.getOverlay()->getBounds(), t.page.getLocalBounds());

        for (int step = 0; step < 12; ++step)
        {
            SCOPED_TRACE (step);
            auto& b = t.bubble();
            EXPECT_EQ (t.tour.getCurrentStep(), step);
            EXPECT_EQ (b.nextButton.getButtonText(), "Next " + juce::String (step + 1) + "/12");
            EXPECT_EQ (b.exitButton.getParentComponent() != nullptr, step < 11);
            EXPECT_EQ (b.runAgainBox.getParentComponent() != nullptr, step == 11);
            // One-line texts make the smallest bubble.
            EXPECT_EQ (b.getBounds().withZeroOrigin(), juce::Rectangle<int> (0, 0, 260, 90));
            if (step == 11 && tick)
            {
                const auto box = b.runAgainBox.getBoxBounds().getCentre();
                b.runAgainBox.mouseUp (mouseEventFor (b.runAgainBox, box, {}, box));
                EXPECT_TRUE (b.runAgainBox.isTicked());
            }
            EXPECT_TRUE (t.finished.isEmpty());
            clickOn (b.nextButton);
        }
        EXPECT_EQ (t.finished.joinIntoString (","), tick ? "again" : "done");
        EXPECT_EQ (t.tour.getOverlay(), nullptr);
        EXPECT_EQ (t.tour.getCurrentStep(), -1);
        EXPECT_EQ (t.page.getNumChildComponents(), 2);
    }
}

TEST (Tutorial, BubblesPointAtTheirTargetsAndClicksOutsideReachThePage)
{
    Tour t (3);
    t.tour.startTutorial();

    // Step 2 points at the top target: too near the top, so the bubble sits 8 px below it.
    clickOn (t.bubble().nextButton);
    EXPECT_EQ (t.bubble().getPosition(), juce::Point<int> (100, 58));
    // Step 3 points near the right edge: the bubble ends at the page's right edge.
    clickOn (t.bubble().nextButton);
    EXPECT_EQ (t.bubble().getBounds(), juce::Rectangle<int> (540, 310, 260, 90));

    // Only the bubble takes clicks: the target under the veil is what a click finds.
    EXPECT_EQ (t.page.getComponentAt (110, 30), &t.page.topTarget);
    EXPECT_EQ (t.page.getComponentAt (10, 590), &t.page);
    EXPECT_TRUE (t.bubble().isParentOf (t.page.getComponentAt (t.bubble().getBounds().getCentre()))
                 || t.page.getComponentAt (t.bubble().getBounds().getCentre()) == &t.bubble());

    // Resizing the page keeps the veil over all of it.
    t.page.setSize (900, 700);
    t.tour.updateLayout();
    EXPECT_EQ (t.tour.getOverlay()->getBounds(), juce::Rectangle<int> (0, 0, 900, 700));
}

TEST (Tutorial, OnAPageNarrowerThanABubbleEveryBubbleStaysInsideIt)
{
    // The bubble narrows to the page and starts at its left edge, so it and its
    // pointer, which the bubble's bounds hold, never leave the page.
    Tour t (3);
    t.page.setSize (240, 600);
    t.tour.startTutorial();
    for (int step = 0; step < 3; ++step)
    {
        SCOPED_TRACE (step);
        EXPECT_TRUE (t.page.getLocalBounds().contains (t.bubble().getBounds())) << t.bubble().getBounds().toString();
        clickOn (t.bubble().nextButton);
    }
    EXPECT_EQ (t.tour.getOverlay(), nullptr);
}

TEST (Tutorial, PointingBubbleMatchesItsReferenceImage)
{
    // The bubble below the top target, its pointer reaching up to the target's centre.
    Tour t (3);
    t.page.setSize (420, 180);
    t.tour.startTutorial();
    clickOn (t.bubble().nextButton);
    const auto image = t.page.createComponentSnapshot (t.page.getLocalBounds(), true, 1.0f);

    const juce::File reference (juce::String (ORVANE_EDITOR_REFERENCE_DIR) + "/tutorial-pointing-bubble.png");
    if (juce::SystemStats::getEnvironmentVariable ("ORVANE_UPDATE_REFERENCES", {}).isNotEmpty())
    {
        reference.deleteFile();
        juce::FileOutputStream out (reference);
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
        GTEST_SKIP() << "reference written";
    }
    const auto expected = juce::ImageFileFormat::loadFrom (reference);
    ASSERT_TRUE (expected.isValid()) << reference.getFullPathName();
    // Font rasterising may move a few pixels; the shapes may not.
    EXPECT_LT (fractionOfDifferingPixels (image, expected, 24), 0.005);
}

TEST (Tutorial, ExitReportsDoneAndStartsWaitForAReadyPageOrAreRefused)
{
    {
        Tour t (4);
        t.tour.startTutorial();
        clickOn (t.bubble().nextButton);
        clickOn (t.bubble().exitButton);
        EXPECT_EQ (t.finished.joinIntoString (","), "done");
        EXPECT_EQ (t.tour.getOverlay(), nullptr);
        // The tour can run again.
        t.tour.requestStart (false);
        EXPECT_EQ (t.tour.getCurrentStep(), 0);
    }
    {
        // A seen flag refuses the first-use start, not a requested one.
        Tour t (2);
        t.tour.shouldStart = [] { return false; };
        t.tour.requestStart (true);
        EXPECT_EQ (t.tour.getOverlay(), nullptr);
        t.tour.requestStart (false);
        EXPECT_NE (t.tour.getOverlay(), nullptr);
    }
    {
        // A hidden or tiny page keeps the start pending until it is ready.
        Tour t (2);
        t.page.setVisible (false);
        t.tour.requestStart (true);
        EXPECT_TRUE (t.tour.isStartPending());
        pumpMessages (120);
        EXPECT_EQ (t.tour.getOverlay(), nullptr);
        t.page.setVisible (true);
        t.page.setSize (40, 600);
        pumpMessages (120);
        EXPECT_EQ (t.tour.getOverlay(), nullptr);
        t.page.setSize (400, 300);
        EXPECT_TRUE (pumpMessagesUntil ([&] { return t.tour.getOverlay() != nullptr; }));
        EXPECT_FALSE (t.tour.isStartPending());
    }
    {
        // Without steps nothing starts; destruction mid-tour reports nothing.
        Tour none (0);
        none.tour.requestStart (false);
        EXPECT_FALSE (none.tour.isStartPending());
        auto t = std::make_unique<Tour> (2);
        t->tour.startTutorial();
        t->tour.onFinished = [] (bool) { FAIL() << "destruction reported an ending"; };
        t.reset();
    }
}
