#include "TonalisLogo.h"

namespace TonalisLogo
{
// Six fader tracks whose caps trace a gentle tilt-and-dip curve, then the name in
// plain strokes: an equaliser's job in one picture.
const char svg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 3651 985" width="3651" height="985">
<g fill="none" stroke="#000000" stroke-linecap="round">
<path d="M140 120 L140 865 M320 120 L320 865 M500 120 L500 865 M680 120 L680 865 M860 120 L860 865 M1040 120 L1040 865" stroke-width="24"/>
<path d="M140 560 C230 430 260 380 320 400 C410 430 430 650 500 660 C570 670 600 520 680 470 C760 420 800 300 860 280 C940 250 990 330 1040 360" stroke-width="36"/>
</g>
<g fill="#000000">
<rect x="90" y="530" width="100" height="60" rx="12"/><rect x="270" y="370" width="100" height="60" rx="12"/>
<rect x="450" y="630" width="100" height="60" rx="12"/><rect x="630" y="440" width="100" height="60" rx="12"/>
<rect x="810" y="250" width="100" height="60" rx="12"/><rect x="990" y="330" width="100" height="60" rx="12"/>
</g>
<g fill="none" stroke="#000000" stroke-width="60" stroke-linejoin="round" stroke-linecap="round">
<path d="M1300 330 L1540 330 M1420 330 L1420 655"/>
<circle cx="1790" cy="492" r="162"/>
<path d="M2060 655 L2060 330 L2300 655 L2300 330"/>
<path d="M2400 655 L2530 330 L2660 655 M2450 540 L2610 540"/>
<path d="M2760 330 L2760 655 L2960 655"/>
<path d="M3060 330 L3060 655"/>
<path d="M3520 380 C3470 320 3170 320 3170 410 C3170 500 3520 470 3520 565 C3520 660 3230 670 3160 600"/>
</g>
</svg>)";
const size_t svgSize = sizeof (svg) - 1;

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
