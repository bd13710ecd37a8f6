#pragma once

#include <juce_graphics/juce_graphics.h>

/** Sizes and places of the guided tour's bubbles, in pixels (the tour does not follow
    the UI scale); the bubble's outline is TutorialGeometry::pointerOutline. Pure
    functions. */
namespace TutorialLayout
{
inline constexpr int bubbleWidth = 260;
inline constexpr float textWidth = 216.0f;

/** 260 wide; tall enough for the text plus the buttons, at least 90. */
juce::Rectangle<int> bubbleSize (float textHeight);

struct Placement
{
    juce::Point<int> topLeft; ///< in page coordinates
    bool hasArrow = false;
    juce::Point<int> arrowTip; ///< in page coordinates, when hasArrow
};

/** Centred: the middle of the page. Pointing: where TutorialGeometry::pointingTopLeft
    puts it, the arrow at the area's centre; at (0, 0) without an arrow when the area
    is empty. */
Placement place (juce::Rectangle<int> area, bool centred, juce::Rectangle<int> bubble, int pageWidth, int pageHeight);

struct Children
{
    juce::Rectangle<int> next, exit, checkbox, text;
};

/** The bubble's buttons and text: "Next" at the bottom right, "Exit" left of it (or
    the "Run Again" box at the left on the last step), the text above. */
Children children (int width, int height);
} // namespace TutorialLayout
