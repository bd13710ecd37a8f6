#include "MakerMark.h"

// Both marks draw the same letters, one of them scaled: the strokes are written once and
// joined into each document when it is compiled, so the arrays (and their sizes) stay
// constants that templates can take.
#define ORVANE_MAKER_MARK_LETTERS                                                                                                \
    "<circle cx=\"260\" cy=\"216\" r=\"150\"/>\n"                                                                                \
    "<path d=\"M560 366 L560 66 L740 66 C860 66 860 226 740 226 L560 226 M720 226 L860 366\"/>\n"                                \
    "<path d=\"M1000 66 L1130 366 L1260 66\"/>\n"                                                                                \
    "<path d=\"M1380 366 L1510 66 L1640 366 M1430 256 L1590 256\"/>\n"                                                           \
    "<path d=\"M1780 366 L1780 66 L2000 366 L2000 66\"/>\n"                                                                      \
    "<path d=\"M2360 66 L2140 66 L2140 366 L2360 366 M2140 216 L2320 216\"/>\n"

namespace MakerMark
{
const char wideSvg[] = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4317 432" width="4317" height="432">
<g fill="none" stroke="#000000" stroke-width="56" stroke-linecap="round" stroke-linejoin="round">
)svg" ORVANE_MAKER_MARK_LETTERS R"svg(</g>
<path d="M2600 216 L4200 216" fill="none" stroke="#000000" stroke-width="12"/>
</svg>)svg";
const size_t wideSvgSize = sizeof (wideSvg) - 1;

// The wide mark's letters, 1.4 times as large and centred, with the line under them.
const char compactSvg[] = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 3651 985" width="3651" height="985">
<g transform="translate(97 150) scale(1.4)" fill="none" stroke="#000000" stroke-width="56" stroke-linecap="round" stroke-linejoin="round">
)svg" ORVANE_MAKER_MARK_LETTERS R"svg(</g>
<path d="M212 820 L3439 820" fill="none" stroke="#000000" stroke-width="18"/>
</svg>)svg";
const size_t compactSvgSize = sizeof (compactSvg) - 1;
} // namespace MakerMark

#undef ORVANE_MAKER_MARK_LETTERS
