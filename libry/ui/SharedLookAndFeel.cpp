/*
 * Installs its look-and-feel as JUCE's default and withdraws it on destruction, unless another has
 * replaced it.
 */
#include "SharedLookAndFeel.h"

namespace ry
{
SharedLookAndFeel::SharedLookAndFeel()
{
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
}

SharedLookAndFeel::~SharedLookAndFeel()
{
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == &lookAndFeel)
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
} // namespace ry
