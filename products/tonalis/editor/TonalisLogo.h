#pragma once

#include <cstddef>

/** The equaliser's word mark, drawn in opaque black where the scheme's text colour goes
    (PluginInfoComponent recolours it). The header's right end and the settings page show
    the maker's mark (MakerMark) instead. */
namespace TonalisLogo
{
/** The wide word mark for the header's left end. View box 4317 × 432. */
extern const char wordmarkSvg[];
extern const size_t wordmarkSvgSize;
} // namespace TonalisLogo
