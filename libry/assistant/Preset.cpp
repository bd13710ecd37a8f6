/*
 * Turns one element of the host's list into a preset and tells listeners about its selection.
 */
#include "Preset.h"

namespace ry
{
std::shared_ptr<Preset> Preset::fromJson (const juce::var& element)
{
    auto preset = std::make_shared<Preset>();
    auto& p = *preset;
    auto text = [&element] (const char* key) {
        const auto value = element.getProperty (key, {});
        return value.isVoid() ? juce::String() : value.toString();
    };

    p.id = text ("id");
    p.name = text ("name");
    p.author = text ("author");
    p.category = text ("category");

    // getArray() gives null for anything but an array, so missing tags or a plain text leave the
    // list empty.
    if (auto* tags = element.getProperty ("tags", {}).getArray())
        for (auto& tag : *tags)
            p.tags.add (tag.toString());

    return preset;
}

void Preset::setSelected (bool shouldBeSelected)
{
    // Selecting twice in a row sends one presetChanged, not two.
    if (selected == shouldBeSelected)
        return;

    selected = shouldBeSelected;
    listeners.call ([this] (Listener& l) { l.presetChanged (*this); });
}
} // namespace ry
