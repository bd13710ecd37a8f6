/*
 * Merges component bounds into one page-space rectangle.
 */
#include "TutorialArea.h"

juce::Rectangle<int> tutorialAreaOf (const juce::Component& page, std::initializer_list<const juce::Component*> components)
{
    juce::Rectangle<int> area;
    for (const auto* c : components)
    {
        if (c == nullptr)
            continue;
        // getBounds is relative to the component's parent, so the conversion starts from the
        // parent, not from the component itself.
        const auto bounds = page.getLocalArea (c->getParentComponent(), c->getBounds());
        if (bounds.getWidth() <= 0 || bounds.getHeight() <= 0)
            continue;
        area = area.isEmpty() ? bounds : area.getUnion (bounds);
    }
    return area;
}
