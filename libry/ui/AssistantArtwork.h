#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ry
{
/** The assistant's own drawings: the logo, the two-ring mark and the icons of the
    header, round and history buttons. Icons are single-colour grey shapes on a
    transparent background, tinted by the buttons' overlay colours. */
namespace AssistantArtwork
{
enum class Icon
{
    newConversation, // a plus sign in a circle
    history,         // a clock face inside a counter-clockwise arrow
    settings,        // a gear wheel
    mark,            // two vertically overlapping rings with a dot between them
    branch,          // a right-pointing arrow in a circle
    redo,            // a circular arrow turning counter-clockwise, head at the lower left
    bin,             // a waste bin
    error            // a minus sign in a circle
};

/** The icon drawn at its own proportions, `height` pixels high. */
juce::Image makeIcon (Icon icon, int height = 64);

/** The logo outline in a 3400 × 1300 box: the two-ring mark and the letters R and Y. */
const juce::Path& logoPath();

/** The two-ring mark in an 868 × 1200 box, with `strokeWidth` rings. */
juce::Path markPath (float strokeWidth);
} // namespace AssistantArtwork
} // namespace ry
