/*
 * Holds the header's wordmark as SVG text with its length. The view box makes it about ten times
 * as wide as it is high. Including the header matters: its extern declarations give these
 * constants external linkage, which const objects at namespace scope otherwise lack.
 */
#include "FervidaWideLogo.h"

namespace FervidaWideLogo
{
// Letters are 360 units high on a 300-unit pitch after the wave; strokes 56 units wide.
const char svg[] =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4317 432" width="4317" height="432"><path d="M40 216C120 96 180 60 260 60L380 60C460 60 520 372 600 372L720 372C800 372 860 216 940 216" fill="none" stroke="#000000" stroke-width="48" stroke-linecap="round" stroke-linejoin="round"/><path d="M1240 396L1240 36L1460 36M1240 216L1420 216M1780 36L1560 36L1560 396L1780 396M1560 216L1740 216M1880 396L1880 36L2020 36C2120 36 2120 216 2020 216L1880 216M2000 216L2120 396M2220 36L2330 396L2440 36M2560 36L2560 396M2700 36L2700 396L2800 396C2960 396 2960 36 2800 36Z M3060 396L3170 36L3280 396M3110 266L3230 266" fill="none" stroke="#000000" stroke-width="56" stroke-linejoin="miter" stroke-linecap="butt"/><rect x="3420" y="190" width="860" height="52" fill="#000000"/></svg>)svg";
// Leaves out the literal's closing zero, which is not SVG text.
const size_t svgSize = sizeof (svg) - 1;
} // namespace FervidaWideLogo
