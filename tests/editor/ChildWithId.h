#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <stdexcept>
#include <string>

/** The component below `root`, at any depth, whose component ID is `id`, as a `T`: the
    first one a depth-first walk meets. A page keeps its children private and names them;
    a test finds the one it drives this way. Throws (which fails the running test, the ID
    named) when there is none or it is not a `T`. */
template <typename T = juce::Component> T& childWithId (juce::Component& root, const juce::String& id)
{
    const std::function<juce::Component*(juce::Component&)> find = [&] (juce::Component& parent) -> juce::Component* {
        for (auto* child : parent.getChildren())
        {
            if (child->getComponentID() == id)
                return child;
            if (auto* inner = find (*child))
                return inner;
        }
        return nullptr;
    };

    auto* found = find (root);
    if (found == nullptr)
        throw std::runtime_error ("no child with the component ID \"" + id.toStdString() + "\"");
    auto* typed = dynamic_cast<T*> (found);
    if (typed == nullptr)
        throw std::runtime_error ("the child \"" + id.toStdString() + "\" is not of the type asked for");
    return *typed;
}
