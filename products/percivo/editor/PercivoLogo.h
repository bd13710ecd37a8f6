#pragma once

#include <cstddef>

/** The transient shaper's marks, drawn in opaque black where the scheme's text colour
    goes (PluginInfoComponent recolours them). */
namespace PercivoLogo
{
/** The product logo for the header's right end and the settings page: a drum hit's
    sharp attack and decay beside the name. View box 533 x 103. */
extern const char svg[];
extern const size_t svgSize;

} // namespace PercivoLogo
