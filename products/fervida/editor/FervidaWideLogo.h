#pragma once

#include <cstddef>

/** The saturator's wordmark for the header's left end: the product name in straight
    strokes beside a clipped wave, drawn in opaque black (recoloured to the scheme's
    text colour). View box 4317 x 432. */
namespace FervidaWideLogo
{
extern const char svg[];
extern const size_t svgSize;
} // namespace FervidaWideLogo
