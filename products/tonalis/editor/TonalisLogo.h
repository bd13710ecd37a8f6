#pragma once

#include <cstddef>

/** The equaliser's marks, drawn in opaque black where the scheme's text colour goes
    (PluginInfoComponent recolours them). */
namespace TonalisLogo
{
/** The compact mark for the header's right end and the settings page: a bank of
    faders with the curve through their caps beside the name. View box 3651 × 985. */
extern const char svg[];
extern const size_t svgSize;

/** The wide word mark for the header's left end. View box 4317 × 432. */
extern const char wordmarkSvg[];
extern const size_t wordmarkSvgSize;
} // namespace TonalisLogo
