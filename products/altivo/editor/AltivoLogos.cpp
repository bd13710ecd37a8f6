#include "AltivoLogos.h"

#include <cstring>

namespace
{
// A rising peak line clipped flat at a ceiling, followed by the product name in
// plain strokes: the limiter's job in one picture.
const char wideLogo[] = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4317 432" width="4317" height="432">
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

// A stack of bands of falling height under one flat ceiling: many bands, one limit.
const char smallLogo[] = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 2588 890" width="2588" height="890">
<path d="M160 120 L2428 120 L2428 160 L160 160 Z" fill="#000000"/>
<g fill="#000000">
<rect x="260" y="220" width="200" height="610" rx="30"/>
<rect x="560" y="260" width="200" height="570" rx="30"/>
<rect x="860" y="320" width="200" height="510" rx="30"/>
<rect x="1160" y="400" width="200" height="430" rx="30"/>
<rect x="1460" y="480" width="200" height="350" rx="30"/>
<rect x="1760" y="570" width="200" height="260" rx="30"/>
<rect x="2060" y="660" width="200" height="170" rx="30"/>
</g>
</svg>)";
} // namespace

namespace AltivoLogos
{
const char* wideSvg() noexcept
{
    return wideLogo;
}
std::size_t wideSvgSize() noexcept
{
    return std::strlen (wideLogo);
}
const char* smallSvg() noexcept
{
    return smallLogo;
}
std::size_t smallSvgSize() noexcept
{
    return std::strlen (smallLogo);
}
} // namespace AltivoLogos
