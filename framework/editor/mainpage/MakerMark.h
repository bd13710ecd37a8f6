#pragma once

#include <cstddef>

/** The maker's mark, shared by every product that shows it: drawn in opaque black where
    the scheme's text colour goes (PluginInfoComponent recolours it). */
namespace MakerMark
{
/** The name spelt in wide, evenly spaced strokes with a thin line running on to the
    right, for a header's wide slot. View box 4317 x 432. */
extern const char wideSvg[];
extern const size_t wideSvgSize;

/** The same name over a thin line, for the compact logo slot at a header's right end and
    on the settings page. View box 3651 x 985. */
extern const char compactSvg[];
extern const size_t compactSvgSize;
} // namespace MakerMark
