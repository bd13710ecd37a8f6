/*
 * Shows three groups of filter chips, each under an icon and a title, stacked in one scrolling
 * column. fillBag() turns facet entries into chips, and resized() wraps each bag to the available
 * width and uses the resulting height to place the next group. Because fillBag() is static and
 * lays out just the bag it is given, resized() has to run afterwards for the groups below to move.
 */
#include "LibraryFiltersSection.h"
#include "PresetIcons.h"

#include <gui/LabelTextWidth.h>
#include <gui/WidgetDrawing.h>

LibraryFiltersSection::LibraryFiltersSection (OrvaneParameterFloat* scale)
    : uiScale (scale), categoryIcon (PresetIcons::makeCategoryIcon(), 3, scale),
      authorIcon (PresetIcons::makeAuthorIcon(), 3, scale), tagIcon (PresetIcons::makeTagIcon(), 3, scale),
      categoryTitle ("CATEGORY", "CATEGORY", scale), authorTitle ("AUTHOR", "AUTHOR", scale), tagTitle ("TAGS", "TAGS", scale),
      categoryBag (scale, false), authorBag (scale, false), tagBag (scale, false)
{
    addAndMakeVisible (viewport);
    // The viewport must not delete content, which is a member of this section.
    viewport.setViewedComponent (&content, false);
    viewport.setScrollBarsShown (true, false);
    viewport.setScrollBarThickness (4);
    viewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::all);
    for (auto [icon, title, bag] :
         { std::tuple { &categoryIcon, &categoryTitle, &categoryBag }, std::tuple { &authorIcon, &authorTitle, &authorBag },
           std::tuple { &tagIcon, &tagTitle, &tagBag } })
    {
        title->setJustificationType (juce::Justification::left);
        content.addAndMakeVisible (icon);
        content.addAndMakeVisible (title);
        content.addAndMakeVisible (bag);
    }
}

void LibraryFiltersSection::fillBag (TagBag& bag, const std::vector<OrvanePresetManager::FacetEntry>& entries,
                                     const std::function<bool (const juce::String&)>& isSelected)
{
    bag.clearTags();
    for (const auto& entry : entries)
    {
        TagBag::Tag tag;
        tag.text = entry.name;
        const bool selected = isSelected (entry.name);
        // A selected entry stays enabled with no matches, so that it can still be switched off: 0
        // matching out of 12 gives selected and enabled if chosen, neither flag if not.
        tag.flags = (selected ? TagBag::Tag::selected : 0) | ((entry.numMatching > 0 || selected) ? TagBag::Tag::enabled : 0);
        tag.sortKey = entry.numPresets;
        tag.count = entry.numMatching;
        bag.addTag (tag, false);
    }
    bag.layoutWrapped();
}

void LibraryFiltersSection::paint (juce::Graphics& g)
{
    g.fillAll (findColour (0x20000017));
}

void LibraryFiltersSection::resized()
{
    const auto s = WidgetDrawing::scaleOf (uiScale);
    const int m = (int) (16.0f * s), h = (int) (22.0f * s);
    const int innerW = std::max (getWidth() - 2 * m, 0), innerH = std::max (getHeight() - 2 * m, 0);
    viewport.setBounds (m, m, innerW, innerH);

    int y = 0;
    for (auto [icon, title, bag] :
         { std::tuple { &categoryIcon, &categoryTitle, &categoryBag }, std::tuple { &authorIcon, &authorTitle, &authorBag },
           std::tuple { &tagIcon, &tagTitle, &tagBag } })
    {
        // An empty group gets empty bounds and leaves y alone, so the next group moves up into its
        // place.
        if (bag->getNumChips() == 0)
        {
            for (juce::Component* c : { (juce::Component*) icon, (juce::Component*) title, (juce::Component*) bag })
                c->setBounds ({});
            continue;
        }
        title->setBounds (0, y, innerW, h);
        const int textW = getLabelTextWidth (*title);
        // The title alone is centred and the icon hangs to its left: at scale 1, with innerW 400
        // and a text width of 80, the title starts at 160 and the icon at 128.
        title->setBounds ((innerW - textW) / 2, y, textW, h);
        icon->setBounds (title->getX() - (int) (10.0f * s) - h, y, h, h);
        const int chipW = std::max (innerW - 2 * m, 0);
        // The height h is provisional. Wrapping at the final width gives the real chip height,
        // which the second setBounds() applies; 50 high chips put the next group 22 + 16 + 32 + 50
        // = 120 lower.
        bag->setBounds (m, y + h + m, chipW, h);
        bag->layoutWrapped();
        const int chipH = bag->getContent().getHeight();
        bag->setBounds (m, y + h + m, chipW, chipH);
        y += h + m + (int) (32.0f * s) + chipH;
    }
    content.setSize (innerW, y);
}
