#pragma once

#include "RyLookAndFeel.h"

namespace ry
{
/** The one look-and-feel of all assistant windows in this process: the library's
    default while it exists, given up as the default before it goes. Held through
    juce::SharedResourcePointer by each window's owner, so it lives exactly as long
    as the last window; JUCE's default never points at a deleted object. */
class SharedLookAndFeel
{
public:
    SharedLookAndFeel();
    ~SharedLookAndFeel();

    RyLookAndFeel lookAndFeel;

    JUCE_DECLARE_NON_COPYABLE (SharedLookAndFeel)
};
} // namespace ry
