/*
 * Maps a mouse position to a column index, with the vertical check kept apart from the column
 * arithmetic.
 */
#include "gui/BandColumns.h"

int bandColumnForPosition (float x, float W, int N) noexcept
{
    if (N <= 0 || W <= 0.0f)
        return -1;
    // Shifts by half a column, drops the fraction of a pixel, then rounds to the nearest index.
    // With W 300 and N 3, x 99 gives 0.99, column 0, and x 100 gives 1.0, column 1.
    const auto shifted = static_cast<float> (static_cast<int> (x - W / (2.0f * static_cast<float> (N))));
    const auto index = static_cast<int> (shifted * static_cast<float> (N) / W + 0.5f);
    return juce::jlimit (0, N - 1, index);
}

int bandIndexForMouseEvent (const juce::MouseEvent& event, const juce::Component& top, const juce::Component& bottom,
                            const juce::Component& columns, int numColumns, bool enabled)
{
    if (! enabled)
        return -1;

    auto* topLevel = event.eventComponent != nullptr ? event.eventComponent->getTopLevelComponent() : nullptr;
    const auto toTopLevel = [topLevel] (const juce::Component& c, juce::Point<float> p) {
        return topLevel != nullptr ? topLevel->getLocalPoint (&c, p) : p;
    };

    const auto mouse = event.eventComponent != nullptr ? toTopLevel (*event.eventComponent, event.position) : event.position;
    const auto topEdge = toTopLevel (top, { 0.0f, 0.0f }).y;
    const auto bottomEdge = toTopLevel (bottom, { 0.0f, static_cast<float> (bottom.getHeight()) }).y;

    // Both edges count as inside. The x position is not tested: a mouse left or right of the
    // columns gets the first or last one.
    if (mouse.y < topEdge || mouse.y > bottomEdge)
        return -1;

    const auto left = toTopLevel (columns, { 0.0f, 0.0f }).x;
    return bandColumnForPosition (mouse.x - left, static_cast<float> (columns.getWidth()), numColumns);
}
