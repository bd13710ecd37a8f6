#pragma once

#include <cstddef>

/** The saturator's small logo: a sine rounded off into a soft-clipped wave between two
    ceiling bars, drawn in opaque black where the scheme's text colour goes
    (PluginInfoComponent recolours it). View box 558 x 103. */
namespace FervidaLogo
{
extern const char svg[];
extern const size_t svgSize;
} // namespace FervidaLogo
