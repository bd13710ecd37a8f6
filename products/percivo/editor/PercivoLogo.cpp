#include "PercivoLogo.h"

namespace PercivoLogo
{
// A transient: a steep rise, a sharp peak and an exponential fall, then the name in
// plain strokes.
const char svg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 533 103" width="533" height="103">
<g fill="none" stroke="#000000" stroke-linecap="round" stroke-linejoin="round">
<path d="M6 88 L24 88 L32 12 L40 60 C52 78 70 84 96 88" stroke-width="7"/>
</g>
<g fill="none" stroke="#000000" stroke-width="9" stroke-linecap="round" stroke-linejoin="round">
<path d="M124 82 L124 22 L150 22 C170 22 170 52 150 52 L124 52"/>
<path d="M218 22 L186 22 L186 82 L218 82 M186 52 L212 52"/>
<path d="M244 82 L244 22 L270 22 C290 22 290 52 270 52 L244 52 M266 52 L290 82"/>
<path d="M360 30 C350 18 314 18 314 52 C314 86 350 86 360 74"/>
<path d="M390 22 L390 82"/>
<path d="M416 22 L442 82 L468 22"/>
<circle cx="505" cy="52" r="24"/>
</g>
</svg>)";
const size_t svgSize = sizeof (svg) - 1;
} // namespace PercivoLogo
