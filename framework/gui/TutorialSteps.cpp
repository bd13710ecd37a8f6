/*
 * Keeps the steps in the order they were added and calls a step's area function on each query, so
 * the answer fits the window at that moment. Text and area lookups index the list unchecked;
 * moving and searching test the index first.
 */
#include "TutorialSteps.h"

void TutorialSteps::add (juce::String text, AreaFunction area)
{
    steps.push_back ({ std::move (text), std::move (area) });
}

const juce::String& TutorialSteps::textOf (int index) const
{
    return steps[static_cast<size_t> (index)].text;
}

bool TutorialSteps::isCentred (int index) const
{
    return steps[static_cast<size_t> (index)].area == nullptr;
}

juce::Rectangle<int> TutorialSteps::areaOf (int index) const
{
    const auto& area = steps[static_cast<size_t> (index)].area;
    return area != nullptr ? area() : juce::Rectangle<int>();
}

int TutorialSteps::firstPointingFrom (int index) const
{
    if (! contains (index))
        return index;
    while (index < size())
    {
        const auto area = areaOf (index);
        if (area.getWidth() >= 1 && area.getHeight() >= 1)
            break;
        // With only a centred step and a 0 x 5 one, a search from 0 ends at 2, the size.
        ++index;
    }
    return index;
}

bool TutorialSteps::moveTo (int index)
{
    if (! contains (index))
        return false;
    currentIndex = index;
    return true;
}
