/*
 * Holds the logo as SVG text compiled into the binary, with its length beside it, so no file is
 * read at run time.
 */
#include "AltivoLogo.h"

namespace AltivoLogo
{
const char svg[] =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 2588 890" width="2588" height="890"><rect x="40" y="150" width="600" height="44" fill="#000000"/><path d="M40 560L130 250L215 250L300 740L385 440L450 250L540 250L640 600" fill="none" stroke="#000000" stroke-width="56" stroke-linejoin="round" stroke-linecap="round"/><path d="M790 670L925 220L1060 670M854.8 526L995.2 526M1161 220L1161 635L1355.5 635M1421.5 255L1691.5 255M1556.5 255L1556.5 670M1792.5 220L1792.5 670M1893.5 220L2028.5 670L2163.5 220M2364.5 255A100 190 0 1 1 2364.4 255Z" fill="none" stroke="#000000" stroke-width="70" stroke-linejoin="miter" stroke-linecap="butt"/></svg>)svg";
// Leaves out the terminating null, which sizeof counts, so the size covers the SVG text alone.
const size_t svgSize = sizeof (svg) - 1;
} // namespace AltivoLogo
