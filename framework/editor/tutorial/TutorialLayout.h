#pragma once

#include <juce_graphics/juce_graphics.h>

/** Sizes and places of the guided tour's bubbles, in pixels (the tour does not follow
    the UI scale). Pure functions. */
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

/** Centred: the middle of the page. Pointing: on top of the area when it fits above
    it, else 8 below it; moved left to end at the page's right edge; at (0, 0) without
    an arrow when the area is empty. */
Placement place (juce::Rectangle<int> area, bool centred, juce::Rectangle<int> bubble, int pageWidth, int pageHeight);

struct Children
{
    juce::Rectangle<int> next, exit, checkbox, text;
};

/** The bubble's buttons and text: "Next" at the bottom right, "Exit" left of it (or
    the "Run Again" box at the left on the last step), the text above. */
Children children (int width, int height);

/** The bubble outline with its pointer: the body's rounded rectangle opened 8 pixels
    either side of the outline point nearest the tip and drawn out to the tip, which
    is clamped into the bubble. A tip at (0, 0) points at the body's centre. */
juce::Path pointerShape (int width, int height, juce::Point<float> tip);
} // namespace TutorialLayout
