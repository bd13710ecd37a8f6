#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

/** The steps of a guided tour and the one shown: each step a text and the area it
    points at, read when asked (the window's layout changes while a tour runs). Shared
    by the editors' tour and the assistant window's, which differ in what they do with
    a step that has nothing to point at: the editors' show it without a pointer, the
    assistant window's passes it over. Message thread only. */
class TutorialSteps
{
public:
    using AreaFunction = std::function<juce::Rectangle<int>()>;

    /** A step pointing at the area `area` gives; without a function, a centred step. */
    void add (juce::String text, AreaFunction area);

    int size() const noexcept { return static_cast<int> (steps.size()); }
    bool contains (int index) const noexcept { return index >= 0 && index < size(); }

    /** The step's text and area; index must be one of the steps. A centred step's area is empty. */
    const juce::String& textOf (int index) const;
    bool isCentred (int index) const;
    juce::Rectangle<int> areaOf (int index) const;

    /** The first step from `index` on whose area is at least 1 x 1 pixels; size() when
        none is; `index` itself when it is not one of the steps. */
    int firstPointingFrom (int index) const;

    /** The step shown, or -1 when none is. */
    int current() const noexcept { return currentIndex; }
    /** Makes that step the one shown, true; an index that is not one of the steps
        changes nothing, false (the tour then ends, and stop says so). */
    bool moveTo (int index);
    void stop() noexcept { currentIndex = -1; }

private:
    struct Step
    {
        juce::String text;
        AreaFunction area;
    };

    std::vector<Step> steps;
    int currentIndex = -1;
};
