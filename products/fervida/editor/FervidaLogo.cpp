/*
 * Holds the small logo as SVG text with its length, which the main page's header and the settings
 * page both take.
 */
#include "FervidaLogo.h"

namespace FervidaLogo
{
const char svg[] =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 558 103" width="558" height="103"><rect x="0" y="4" width="558" height="8" fill="#000000"/><rect x="0" y="91" width="558" height="8" fill="#000000"/><path d="M10 51C40 20 60 20 92 20L120 20C150 20 170 82 200 82L232 82C262 82 282 20 312 20L344 20C374 20 394 82 424 82L456 82C486 82 506 51 548 51" fill="none" stroke="#000000" stroke-width="12" stroke-linecap="round" stroke-linejoin="round"/></svg>)svg";
// One less than sizeof, which also counts the literal's closing zero.
const size_t svgSize = sizeof (svg) - 1;
} // namespace FervidaLogo
