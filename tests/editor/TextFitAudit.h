#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** Finds the texts of a shown component tree that do not fit their boxes or are drawn
    over each other, from the fonts the widgets draw with (the look-and-feel's label
    font, or the fonts a DrawsTexts widget reports), without reading pixels. */
namespace text_fit
{
struct PlacedText
{
    juce::String text;
    /** The owning component's class and name, for messages. */
    juce::String where;
    /** The area the text may use and the part its letters cover, in root coordinates. */
    juce::Rectangle<float> box, ink;
    /** The part of the root that the owner's parents leave visible. */
    juce::Rectangle<float> shown;
    float neededWidth = 0.0f;
    float fontHeight = 0.0f;
    /** The height the text's scale asks for (its base height times the UI scale, as far
        as its box holds it); 0 where the owner does not follow the scale. */
    float scaledHeight = 0.0f;
    const juce::Component* owner = nullptr;
};

/** Every non-empty text shown under root (labels, and widgets that draw their own),
    leaving out those hidden behind an opaque component in front of them. */
std::vector<PlacedText> collect (juce::Component& root);

/** A message for each text wider than its box or cut by a parent, drawn much smaller
    than its scale asks (squeezed into a box laid out for another scale), and for each
    pair of texts whose letters overlap. */
std::vector<juce::String> faultsIn (const std::vector<PlacedText>& texts);
} // namespace text_fit
