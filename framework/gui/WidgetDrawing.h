#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class OrvaneParameter;
class OrvaneParameterFloat;

/** Small drawing and layout functions shared by the widgets. Pure functions of
    their arguments; message thread when they touch components. */
namespace WidgetDrawing
{
/** The centre of the pixel that holds v: floor (v) + 0.5. */
inline float snap (float v) noexcept
{
    return std::floor (v) + 0.5f;
}

/** The current "UI Scale" value, or 1 without a parameter. */
float scaleOf (const OrvaneParameterFloat* uiScale) noexcept;

/** The smallest text height the widgets draw, in pixels. At 6 px Lato's capitals and
    figures (about 4.3 px) still read apart on a 1x screen, and it is what the smallest
    scale (0.5) gives the 12 px captions and values: every layout at that scale is the
    scale-1 layout halved, so a higher floor would push those texts out of their boxes.
    It holds up only the smaller texts, such as the 9 px meter ticks (4.5 px at 0.5). */
inline constexpr float minimumTextHeight = 6.0f;

/** The least height of a framed face (a button's) that holds minimumTextHeight letters a
    clear pixel inside its frame (framedText): their 4.8 px of capitals on a whole-pixel
    baseline, with a clear pixel and the frame's line above and below. */
inline constexpr int minimumFramedFaceHeight = 10;

/** The contrast to its background that the colour of a small secondary text (a caption,
    an axis mark) is set to at least: a reader needs 4.5 : 1, and thin strokes drawn
    antialiased never reach their full colour, so the colour as set keeps a margin. */
inline constexpr float minimumSetContrast = 7.0f;

/** The contrast a dimmed text (an inactive control's, a placeholder's) is set to at
    least: above the 4.5 : 1 a reader needs, with a margin for antialiased edges, and
    still plainly lighter than the full text colour beside it. */
inline constexpr float minimumDimContrast = 5.0f;

/** The contrast a dimmed italic text below smallItalicHeight is set to at least: its
    slanted strokes, drawn antialiased at that size, show less of their colour than
    upright ones (5 : 1 as set drew 3.9 : 1 at 8 px), yet it stays below the full text. */
inline constexpr float minimumSmallItalicDimContrast = 6.0f;
/** The text height below which a dimmed italic text needs minimumSmallItalicDimContrast. */
inline constexpr float smallItalicHeight = 12.0f;

/** A text height of baseHeight at the given scale, never below minimumTextHeight. */
float scaledTextHeight (float baseHeight, float scale) noexcept;

/** The look-and-feel's plain text font (its alert-window font) at
    scaledTextHeight (baseHeight, the "UI Scale" value). */
juce::Font scaledTextFont (juce::LookAndFeel& lookAndFeel, float baseHeight, const OrvaneParameterFloat* uiScale);

/** Pixels a text needs in font: its widest line, rounded up, plus the pixel on each
    side that drawing with an ellipsis keeps free. */
int neededWidth (const juce::Font& font, const juce::String& text);

/** font, made smaller where text (its widest line) would be wider than width, so a
    box a little too narrow for its text shows it whole rather than squeezed or cut.
    Never below minimumTextHeight (nor below the font's own height when that is
    smaller); unchanged for a width of 0 or less, the width at which layouts measure. */
juce::Font fitToWidth (const juce::Font& font, const juce::String& text, float width);

/** How a one-line text sits in a face framed along its edges (a button's brackets or
    outline): the font, made smaller where its letters would come closer than a pixel to
    the frame (never below minimumTextHeight, nor below the font's own height when that
    is smaller), and the area to draw it into, centred, that puts the letters' ink in the
    middle of the face rather than the font's box, whose room for descenders capitals
    leave empty. */
struct FramedText
{
    juce::Font font;
    juce::Rectangle<float> area;
};
FramedText framedText (const juce::Font& font, const juce::String& text, juce::Rectangle<int> face);

/** text broken into lines at its spaces so that each line needs no more than width
    pixels in font (by neededWidth), each line as long as it can be; a word wider than
    width keeps a line of its own. Unchanged when it fits on one line. */
juce::String wrapToWidth (const juce::Font& font, const juce::String& text, int width);

/** The colour with its alpha multiplied by factor, rounded and limited to 255. */
juce::Colour timesAlpha (juce::Colour colour, float factor) noexcept;

/** Upper and lower corner brackets of a w x h face, as two sub-paths: the frame of
    filled buttons and combo boxes. */
juce::Path makeFaceBrackets (float w, float h);

/** Corner brackets above and below a box from x0 to x1: the upper from (x0, upperArmEnd)
    up to topY, across and down again; the lower likewise from lowerArmEnd to bottomY.
    Coordinates are used as given. */
juce::Path makeBoxBrackets (float x0, float x1, float topY, float upperArmEnd, float bottomY, float lowerArmEnd);

/** The check box of toggles and radio buttons: two square brackets in the largest
    centred square of a w x h box. */
juce::Path makeCheckBoxBrackets (float w, float h);

/** Strokes a path one pixel wide with mitred joints and butt ends. */
void strokeThin (juce::Graphics& g, const juce::Path& path, float thickness = 1.0f);

/** The area strokeThin covers for path: filled, it draws the same pixels. */
juce::Path thinStrokeArea (const juce::Path& path, float thickness = 1.0f);

/** The one-pixel ring just inside bounds: what Graphics::drawRect (bounds) covers. */
juce::Path outlineArea (juce::Rectangle<int> bounds);

/** True while the host highlights the parameter's control. */
bool isHostHighlighted (const OrvaneParameter* parameter) noexcept;

/** Whether the component and all its parents are enabled. */
bool isShowingEnabled (const juce::Component& component) noexcept;

/** The contrast ratio of two opaque colours by their relative luminance (sRGB):
    1 for equal colours, 21 for black on white. */
float contrastRatio (juce::Colour a, juce::Colour b) noexcept;

/** A secondary text colour: text mixed toward background by proportion, but by no
    more than keeps the given contrast to the background (when text itself has it). */
juce::Colour secondaryTextColour (juce::Colour text, juce::Colour background, float proportion, float minimumContrast) noexcept;

/** The colour to draw a text of colour ink (its alpha included) in over background:
    ink itself where, laid over the background, it keeps minimumContrast; else that
    shade moved toward black or white (whichever stands further from the background)
    just far enough, opaque, or all the way where the background allows no more. What
    every widget's text passes through, so a dim or half-transparent shade chosen for
    meaning never drops below what reads as drawn. */
juce::Colour legibleTextColour (juce::Colour ink, juce::Colour background, float minimumContrast = minimumSetContrast) noexcept;
} // namespace WidgetDrawing
