#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>

/** The area a tour step points at: the union of the components' bounds in the page's
    coordinates, leaving out null and empty components (so a step over two switches
    points at the one that has a size). Empty when none has. Message thread. */
juce::Rectangle<int> tutorialAreaOf (const juce::Component& page, std::initializer_list<const juce::Component*> components);
