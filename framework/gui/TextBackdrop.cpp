#include "gui/TextBackdrop.h"

namespace
{
// OrvaneLookAndFeel::backgroundColourId, the page's colour; named by its number, as the
// look-and-feel's header includes the widgets that use this one.
constexpr int pageColourId = 0x20000000;
} // namespace

juce::Colour TextBackdrop::colourBehind (const juce::Component& component)
{
    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
        if (auto* backdrop = dynamic_cast<const TextBackdrop*> (c))
            return backdrop->getBackdropColour();
    return component.findColour (pageColourId).withAlpha (1.0f);
}
