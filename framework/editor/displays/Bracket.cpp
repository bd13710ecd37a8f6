/*
 * Turns a kind and a size into three segments and strokes them one pixel wide; paint derives them
 * again from the current bounds, so no geometry is kept between calls.
 */
#include "Bracket.h"

#include "DisplaySurface.h"

std::vector<juce::Line<float>> Bracket::linesFor (int kind, int width, int height)
{
    // The centres of the last pixel column and row: width 10 gives 9.5, so a one-pixel stroke
    // fills that column instead of blurring over two.
    const auto X = static_cast<float> (width) - 0.5f, Y = static_cast<float> (height) - 0.5f;
    // The integer division comes first, so the middle is a pixel centre too: width 10 gives 9 / 2
    // = 4, then 4.5.
    const auto cx = static_cast<float> ((width - 1) / 2) + 0.5f, cy = static_cast<float> ((height - 1) / 2) + 0.5f;
    constexpr auto o = 0.5f;
    switch (kind)
    {
        case 0: return {{o, o, o, Y}, {X, o, X, Y}, {o, Y, X, Y}};
        case 1: return {{o, o, o, Y}, {X, o, X, Y}, {o, o, X, o}};
        case 2: return {{o, o, o, cy}, {X, cy, X, Y}, {o, cy, X, cy}};
        case 3: return {{o, cy, o, Y}, {X, o, X, cy}, {o, cy, X, cy}};
        case 4: return {{o, o, X, o}, {o, Y, X, Y}, {X, o, X, Y}};
        case 5: return {{o, o, X, o}, {o, Y, X, Y}, {o, o, o, Y}};
        case 6: return {{o, o, cx, o}, {cx, Y, X, Y}, {cx, o, cx, Y}};
        case 7: return {{cx, o, X, o}, {o, Y, cx, Y}, {cx, o, cx, Y}};
        default: return {};
    }
}

void Bracket::paint (juce::Graphics& g)
{
    g.setColour (DisplaySurface::mixedTextColour (*this, colourMix));
    for (const auto& line : linesFor (kind, getWidth(), getHeight()))
        g.drawLine (line, 1.0f);
}
