#include "AltivoWideLogo.h"

namespace AltivoWideLogo
{
// A rising peak line clipped flat at a ceiling, followed by the product name in
// plain strokes: the limiter's job in one picture.
const char svg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4317 432" width="4317" height="432">
<g fill="none" stroke="#000000" stroke-width="44" stroke-linejoin="round" stroke-linecap="round">
<path d="M40 392 L180 250 L260 330 L380 96 L900 96 L960 200"/>
<path d="M40 60 L960 60" stroke-width="16" stroke-dasharray="60 40"/>
</g>
<g fill="none" stroke="#000000" stroke-width="56" stroke-linejoin="round" stroke-linecap="round">
<path d="M1160 392 L1320 40 L1480 392 M1220 270 L1420 270"/>
<path d="M1640 40 L1640 392 L1880 392"/>
<path d="M1980 40 L2300 40 M2140 40 L2140 392"/>
<path d="M2440 40 L2440 392"/>
<path d="M2580 40 L2740 392 L2900 40"/>
<circle cx="3200" cy="216" r="176"/>
</g>
<path d="M3560 100 L4280 100 L4280 130 L3560 130 Z M3560 300 L4280 300 L4280 330 L3560 330 Z" fill="#000000"/>
</svg>)";
const size_t svgSize = sizeof (svg) - 1;
} // namespace AltivoWideLogo
