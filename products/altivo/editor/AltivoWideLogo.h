#pragma once

#include <cstddef>

/** The limiter's wide word mark for the main page's header, view box 4317 × 432, drawn
    in opaque black where the scheme's text colour goes (PluginInfoComponent recolours
    it). The compact mark is AltivoLogo. */
namespace AltivoWideLogo
{
extern const char svg[];
extern const size_t svgSize;
} // namespace AltivoWideLogo
