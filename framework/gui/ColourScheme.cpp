/*
 * Holds the built-in colour tables and the link from scheme entries to JUCE colour ids. Both
 * tables are indexed by entry number, so moving a value in one without the other pairs colours
 * with the wrong ids.
 */
#include "gui/ColourScheme.h"

namespace
{
// Entries 0..27 of "ORVANE", "MODERN" and "DUAL FORGE".
constexpr juce::uint32 storedValues[3][28] = {
    { 0xfffafaf7, 0xff58423a, 0xffc44e28, 0xff14643b, 0xff14643b, 0xff58423a, 0x0058423a, 0x3358423a, 0xffc44e28, 0xffc44e28,
      0xff0e482a, 0xff6bb124, 0xff14643b, 0xffc44e28, 0xff1f5a7d, 0xfff1f0ed, 0xff1f5a7d, 0xffc44e28, 0xff0e482a, 0xff1f5a7d,
      0xff6bb124, 0x00000000, 0x33c44e28, 0x1ac44e28, 0xfff4e8e1, 0xfffbfbf9, 0xfffcfcfa, 0xffffffff },
    { 0xff1a1a1a, 0xffc1c1c1, 0xff00a0b0, 0xffedc951, 0xffeb6841, 0xffc1c1c1, 0x04c1c1c1, 0x66c1c1c1, 0xfff5e19e, 0xffedc951,
      0xff00353a, 0xff00a0b0, 0xff00a0b0, 0xffedc951, 0xffeb6841, 0xff4c4c4c, 0xffedc951, 0xffff0000, 0xff008000, 0xff0000ff,
      0xffffff00, 0x00000000, 0x3300a0b0, 0x1a00a0b0, 0xff172729, 0xff141414, 0xff101010, 0xff000000 },
    { 0xff000000, 0xff78d9ce, 0xff78d9ce, 0xffdeeae8, 0xfff9f6ff, 0xffdeeae8, 0x2678d9ce, 0x6678d9ce, 0xfff9f6ff, 0xfff9f6ff,
      0xffa066ca, 0xffb49dd7, 0xffb49dd7, 0xfff9f6ff, 0xff78d9ce, 0xff24413d, 0xffa066ca, 0xffff0000, 0xff008000, 0xff0000ff,
      0xffffff00, 0x00000000, 0x3378d9ce, 0x1a78d9ce, 0xff0c1614, 0xff000000, 0xff000000, 0xff000000 }
};

// The position is the entry and the value its colour id. The ids do not follow entry order: entry
// 6 maps to 0x20000014 and entry 8 to 0x20000006. Entries 21 and 23 hold 0, meaning no id.
constexpr int entryColourIds[ColourScheme::numEntries] = { 0x20000000, 0x20000001, 0x20000002, 0x20000003, 0x20000004, 0x20000005,
                                                           0x20000014, 0x20000015, 0x20000006, 0x20000007, 0x20000009, 0x20000008,
                                                           0x2000000b, 0x2000000c, 0x2000000d, 0x2000000a, 0x2000000e, 0x2000000f,
                                                           0x20000010, 0x20000011, 0x20000012, 0,          0x20000016, 0,
                                                           0x20000017, 0x20000018, 0x20000019, 0x2000001a, 0x2000001b, 0x2000001c,
                                                           0x2000001d };
} // namespace

std::array<ColourScheme, 3> makeStoredColourSchemes()
{
    // The loop fills entries 0 to 27 only; later ones keep their initial value. Schemes come out
    // in the row order of storedValues, each value read as 0xAARRGGBB.
    std::array<ColourScheme, 3> schemes {};
    for (size_t s = 0; s < schemes.size(); ++s)
        for (int e = 0; e < 28; ++e)
            schemes[s][e] = juce::Colour (storedValues[s][e]);
    return schemes;
}

int colourIdForSchemeEntry (int entry) noexcept
{
    // An entry out of range, such as -1, gives 0, the same answer as an entry without an id.
    // Callers cannot tell the two apart.
    return juce::isPositiveAndBelow (entry, ColourScheme::numEntries) ? entryColourIds[entry] : 0;
}
