#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>

/** A child and the component ID it is known by. */
struct ComponentIdEntry
{
    juce::Component& component;
    const char* id;
};

/** Gives a page's children their component IDs, so that whatever looks a page over from
    outside (tests, tools) finds a child by name while the page keeps its members
    private. IDs change nothing a user sees or hears. Message thread. */
inline void setComponentIds (std::initializer_list<ComponentIdEntry> entries)
{
    for (const auto& entry : entries)
        entry.component.setComponentID (entry.id);
}
