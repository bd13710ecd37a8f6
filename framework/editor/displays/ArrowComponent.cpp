/*
 * Works out an arrow as three line segments and strokes them one pixel thick over a filled
 * background. linesFor depends on its arguments alone, so the geometry can be had without a
 * component.
 */
#include "ArrowComponent.h"

std::array<juce::Line<float>, 3> ArrowComponent::linesFor (int direction, int width, int height) noexcept
{
    const auto w = static_cast<float> (width), h = static_cast<float> (height);
    // The half pixel puts the shaft on a pixel centre: heights 8 and 9 both give 4.5.
    const auto m = static_cast<float> (height / 2) + 0.5f;
    const auto k = static_cast<float> (width / 2) + 0.5f;
    switch (direction)
    {
        case right:
        {
            // The head reaches back by half the height: at 20 x 10, from the tip at 19.5 to 15.5.
            const auto back = std::floor (w - h / 2.0f) + 0.5f;
            return {{{0.5f, m, w + 0.5f, m}, {w - 0.5f, m, back, 1.5f}, {w - 0.5f, m, back, h - 0.5f}}};
        }
        case left:
            return {{{0.5f, m, w + 0.5f, m}, {1.5f, m, m, 0.5f}, {1.5f, m, m, h + 0.5f}}};
        case up:
            return {{{k, 0.5f, k, h + 0.5f}, {0.5f, k, k, 0.5f}, {w + 0.5f, k, k, 0.5f}}};
        // Serves down and also any value outside the enum, since direction is a plain int.
        default:
        {
            const auto back = std::floor (h - w / 2.0f) + 0.5f;
            return {{{k, 0.5f, k, h + 0.5f}, {0.5f, back, k, h + 0.5f}, {w + 0.5f, back, k, h + 0.5f}}};
        }
    }
}

void ArrowComponent::paint (juce::Graphics& g)
{
    g.fillAll (findColour (0x20000000));
    g.setColour (findColour (0x20000001));
    for (const auto& line : linesFor (direction, getWidth(), getHeight()))
        g.drawLine (line, 1.0f);
}
