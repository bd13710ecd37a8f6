#pragma once

#include <gui/OrvaneLabel.h>
#include <gui/OrvanePathButton.h>
#include <gui/TagBag.h>
#include <presets/OrvanePresetManager.h>

/** The library's filters panel: the category, author and tag facets as chips in
    the manager's order, each with its match count; a group without chips is hidden.
    Message thread. */
class LibraryFiltersSection : public juce::Component
{
public:
    explicit LibraryFiltersSection (OrvaneParameterFloat* uiScale);

    /** Rebuilds one group's chips: selected by the predicate, clickable while it has
        matches or is selected. */
    static void fillBag (TagBag& bag, const std::vector<OrvanePresetManager::FacetEntry>& entries,
                         const std::function<bool (const juce::String&)>& isSelected);

    void paint (juce::Graphics&) override;
    void resized() override;

    OrvaneParameterFloat* uiScale;
    juce::Viewport viewport;
    juce::Component content;
    OrvaneOpenPathButton categoryIcon, authorIcon, tagIcon;
    OrvaneLabel categoryTitle, authorTitle, tagTitle;
    TagBag categoryBag, authorBag, tagBag;
};
