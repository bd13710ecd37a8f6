#include "RyTestSupport.h"

#include <TutorialManager.h>
#include <gui/TutorialGeometry.h>

using namespace rytest;

TEST (AssistantTour, StepsWithNothingToPointAtArePassedOverAndTheLastGotItEndsTheTour)
{
    onMessageThread ([] {
        juce::Component window;
        window.setSize (500, 500);
        ry::TutorialManager tour (window);
        tour.addStep ("hidden first", [] { return juce::Rectangle<int>(); });
        tour.addStep ("near the top", [] { return juce::Rectangle<int> (450, 20, 40, 20); });
        tour.addStep ("hidden middle", [] { return juce::Rectangle<int> (10, 10, 0, 30); });
        tour.addStep ("left of the window", [] { return juce::Rectangle<int> (-30, 300, 40, 20); });

        tour.start();
        ASSERT_TRUE (tour.isRunning());
        EXPECT_EQ (tour.getCurrentStep(), 1);
        auto* bubble = tour.getOverlay()->bubble.get();
        ASSERT_NE (bubble, nullptr);
        EXPECT_EQ (bubble->text, "near the top");
        // Too near the top for the bubble above: 8 below; kept inside at the right edge.
        EXPECT_EQ (bubble->getPosition(), juce::Point<int> (500 - 260, 48));
        EXPECT_EQ (bubble->gotItButton.getBounds(), juce::Rectangle<int> (178, 48, 60, 20));

        auto next = bubble->onNext;
        next();
        EXPECT_EQ (tour.getCurrentStep(), 3);
        EXPECT_EQ (tour.getOverlay()->bubble->getPosition(), juce::Point<int> (0, 300 - 90));

        // Clicks reach the window except on the bubble.
        EXPECT_FALSE (tour.getOverlay()->hitTest (100, 100));
        EXPECT_TRUE (tour.getOverlay()->hitTest (10, 220));

        next = tour.getOverlay()->bubble->onNext;
        next();
        EXPECT_FALSE (tour.isRunning());
        EXPECT_EQ (tour.getCurrentStep(), -1);
    });
}

TEST (AssistantTour, TheBubbleStaysInsideTheWindowWhateverTheAreaAndWidth)
{
    struct Case
    {
        juce::Rectangle<int> area;
        int parentWidth;
        juce::Point<int> expected;
    };

    const Case cases[] = {
        { { 40, 300, 50, 20 }, 500, { 40, 210 } }, // room above, at the area's left
        { { 450, 20, 40, 20 }, 500, { 240, 48 } }, // near the right: kept inside; near the top: below
        { { -30, 300, 40, 20 }, 500, { 0, 210 } }, // left of the window
        { { 20, 150, 100, 30 }, 250, { 0, 60 } },  // a window narrower than the bubble: from its left edge
        { { -5, 150, 100, 30 }, 120, { 0, 60 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (TutorialGeometry::pointingTopLeft (c.area, c.parentWidth, { 260, 90 }), c.expected)
            << c.area.toString() << " in " << c.parentWidth;

    // In a 250 x 200 window every step's bubble, and so its tail, which never leaves the
    // bubble's bounds, lies inside the window.
    onMessageThread ([] {
        juce::Component window;
        window.setSize (250, 200);
        ry::TutorialManager tour (window);

        for (auto area : { juce::Rectangle<int> (6, 150, 238, 40), juce::Rectangle<int> (42, 8, 28, 16),
                           juce::Rectangle<int> (220, 8, 24, 16), juce::Rectangle<int> (0, 100, 250, 60) })
            tour.addStep (area.toString(), [area] { return area; });

        tour.start();

        while (tour.isRunning())
        {
            auto& bubble = *tour.getOverlay()->bubble;
            EXPECT_TRUE (window.getLocalBounds().contains (bubble.getBounds()))
                << bubble.text << ": " << bubble.getBounds().toString();
            auto next = bubble.onNext;
            next();
        }
    });
}

TEST (AssistantTour, OnAResizeTheBubbleFollowsItsStepsArea)
{
    onMessageThread ([] {
        juce::Component window;
        window.setSize (500, 500);
        juce::Component editor;
        window.addAndMakeVisible (editor);
        editor.setBounds (10, 440, 480, 40);
        ry::TutorialManager tour (window);
        tour.addStep ("the editor", [&] { return editor.getBounds(); });
        tour.start();
        ASSERT_TRUE (tour.isRunning());
        auto& bubble = *tour.getOverlay()->bubble;
        EXPECT_EQ (bubble.getPosition(), juce::Point<int> (10, 440 - 90));

        // Smaller, with the editor at the new bottom: the bubble sits above it again and
        // points at its centre; the overlay covers the whole window.
        window.setSize (400, 300);
        editor.setBounds (10, 240, 380, 40);
        tour.updateLayout();
        EXPECT_EQ (tour.getOverlay()->getBounds(), window.getLocalBounds());
        EXPECT_EQ (bubble.getPosition(), juce::Point<int> (10, 240 - 90));
        EXPECT_TRUE (window.getLocalBounds().contains (bubble.getBounds()));
        EXPECT_EQ (bubble.target, bubble.getLocalPoint (&window, editor.getBounds().getCentre()).toFloat());
    });
}
