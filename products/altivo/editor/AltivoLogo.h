#pragma once

#include <cstddef>

/** The limiter's logo: a waveform held under a ceiling bar beside the name, drawn in
    opaque black where the scheme's text colour goes (PluginInfoComponent recolours
    it). View box 2588 x 890. */
namespace AltivoLogo
{
extern const char svg[];
extern const size_t svgSize;
} // namespace AltivoLogo
