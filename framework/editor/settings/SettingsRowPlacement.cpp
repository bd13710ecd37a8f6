/*
 * Matches rows to layout slots by index, so the order of the list is the order on screen.
 */
#include "SettingsRowPlacement.h"

void placeSettingsRows (const SettingsLayout::Section& layout, juce::Component& title, std::initializer_list<SettingsRow> rows)
{
    // Both arrays are indexed below without a further check.
    jassert (rows.size() <= layout.rows.size() && rows.size() <= layout.controls.size());
    title.setBounds (layout.title);
    size_t index = 0;
    for (const auto& row : rows)
    {
        row.label.setBounds (layout.rows[index]);
        row.control.setBounds (layout.controls[index]);
        ++index;
    }
}
