#include "TonalisLogo.h"

namespace TonalisLogo
{
// A row of band bars rising and falling like a spectrum, the name, and a flat line
// ending in a small bump: the balance the equaliser restores.
const char wordmarkSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4317 432" width="4317" height="432">
<g fill="#000000">
<rect x="40" y="232" width="70" height="160" rx="10"/><rect x="150" y="152" width="70" height="240" rx="10"/>
<rect x="260" y="92" width="70" height="300" rx="10"/><rect x="370" y="172" width="70" height="220" rx="10"/>
<rect x="480" y="252" width="70" height="140" rx="10"/><rect x="590" y="132" width="70" height="260" rx="10"/>
<rect x="700" y="62" width="70" height="330" rx="10"/><rect x="810" y="192" width="70" height="200" rx="10"/>
</g>
<g fill="none" stroke="#000000" stroke-width="56" stroke-linejoin="round" stroke-linecap="round">
<path d="M1080 40 L1360 40 M1220 40 L1220 392"/>
<circle cx="1640" cy="216" r="176"/>
<path d="M1940 392 L1940 40 L2220 392 L2220 40"/>
<path d="M2340 392 L2500 40 L2660 392 M2400 270 L2600 270"/>
<path d="M2780 40 L2780 392 L3020 392"/>
<path d="M3140 40 L3140 392"/>
<path d="M3560 90 C3500 30 3280 30 3280 130 C3280 230 3560 200 3560 300 C3560 400 3320 410 3260 340"/>
</g>
<path d="M3700 300 L3980 300 C4040 300 4060 180 4120 180 C4180 180 4200 300 4277 300" fill="none" stroke="#000000" stroke-width="28" stroke-linecap="round"/>
</svg>)";
const size_t wordmarkSvgSize = sizeof (wordmarkSvg) - 1;
} // namespace TonalisLogo
