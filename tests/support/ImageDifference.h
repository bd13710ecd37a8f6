#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdlib>

/** The fraction of pixels whose red, green or blue differ by more than threshold
    between two images; 1 when their sizes differ or either is missing. Reference-image
    checks use it: a few pixels may move with font rasterisation or antialiasing, a
    drawing change moves many. */
inline double fractionOfDifferingPixels (const juce::Image& a, const juce::Image& b, int threshold)
{
    if (! a.isValid() || ! b.isValid() || a.getBounds() != b.getBounds())
        return 1.0;
    int differing = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            const auto d = juce::jmax (std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                       std::abs (p.getBlue() - q.getBlue()));
            differing += d > threshold ? 1 : 0;
        }
    return static_cast<double> (differing) / static_cast<double> (a.getWidth() * a.getHeight());
}
