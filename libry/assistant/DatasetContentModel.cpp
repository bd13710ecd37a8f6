/*
 * Holds the wizard's list of presets, their selection and their sort order. The selected count is
 * kept beside the presets' own flags, so selection changes have to go through these methods to
 * keep the two equal. A range selection runs over the list in its current order, from an anchor
 * kept as a preset id. Listeners get separate notices for the list, the selection and the order.
 */
#include "DatasetContentModel.h"

#include <algorithm>

namespace ry
{
DatasetContentModel::DatasetContentModel (DatasetSteps& owner, std::function<juce::var()> presetReader)
    : DatasetBuilderStepModel (owner), getPresets (std::move (presetReader))
{
}

void DatasetContentModel::loadPresets()
{
    presets.clear();
    numSelected = 0;

    // The local keeps the array alive while the loop reads it. A value that is not an array leaves
    // the list empty.
    const auto hostList = getPresets();

    if (auto* list = hostList.getArray())
        for (auto& element : *list)
            presets.push_back (Preset::fromJson (element));

    listeners.call ([] (Listener& l) { l.datasetContentPresetListChanged(); });
    sendPresetSelectionChanged();
    sortPresets();
    rangeAnchorId = {};
    sendPresetOrderChanged();
    // Ends with all presets selected, whatever the loaded entries said, and brings the count back
    // in line with the flags.
    reset();
}

void DatasetContentModel::sortPresets()
{
    const auto field = sortField;
    const bool descending = sortOrder == 1;

    auto keyOf = [field] (const Preset& p) -> const juce::String& {
        // The lambda returns a reference, so the fallback has to outlive the call.
        static const juce::String none;
        switch (field)
        {
        case SortField::id:
            return p.id;
        case SortField::name:
            return p.name;
        case SortField::author:
            return p.author;
        }
        return none;
    };

    // Empty keys go last going up and first going down, so that one order is the exact
    // reverse of the other.
    std::sort (presets.begin(), presets.end(), [&] (const std::shared_ptr<Preset>& a, const std::shared_ptr<Preset>& b) {
        const auto& ka = keyOf (*a);
        const auto& kb = keyOf (*b);

        // Reached when exactly one key is empty. Going up gives "Pad 2", "Pad 10", ""; going down
        // gives "", "Pad 10", "Pad 2". Two empty keys fall through and compare as equal, as
        // std::sort requires.
        if (ka.isEmpty() != kb.isEmpty())
            return descending ? ka.isEmpty() : kb.isEmpty();

        const auto c = ka.compareNatural (kb);
        return (descending ? -c : c) < 0;
    });
}

void DatasetContentModel::setAllSelected (bool select)
{
    for (auto& p : presets)
        p->setSelected (select);

    // Sends no notice itself; the callers do that once the flags, the count and the anchor agree.
    numSelected = select ? static_cast<int> (presets.size()) : 0;
    rangeAnchorId = {};
}

void DatasetContentModel::reset()
{
    setAllSelected (true);
    sendPresetSelectionChanged();
}

int DatasetContentModel::indexOf (const juce::String& presetId) const
{
    for (size_t i = 0; i < presets.size(); ++i)
        if (presets[i]->id == presetId)
            return static_cast<int> (i);

    return -1;
}

void DatasetContentModel::selectPreset (Preset& preset, bool select, bool clearOthersFirst)
{
    if (clearOthersFirst)
    {
        // This clears the given preset too, so selecting it below always takes effect: with five
        // selected, the count goes to 0 and then to 1, and listeners are told both times.
        setAllSelected (false);
        sendPresetSelectionChanged();
    }

    // Without this return, a repeated selection would be counted twice.
    if (preset.selected == select)
        return;

    preset.setSelected (select);

    if (select)
    {
        ++numSelected;
        rangeAnchorId = preset.id;
    }
    else
    {
        --numSelected;

        if (rangeAnchorId == preset.id)
            rangeAnchorId = {};
    }

    sendPresetSelectionChanged();
}

void DatasetContentModel::selectPresetRange (Preset& clicked)
{
    const auto p = indexOf (clicked.id);

    if (p < 0)
        return;

    // The range starts at the first row when there is no anchor or its preset is gone. With the
    // anchor at row 5 and a click on row 2, rows 2 to 5 are selected; other rows keep their state,
    // and the anchor stays for the next range.
    auto a = rangeAnchorId.isEmpty() ? 0 : indexOf (rangeAnchorId);

    if (a < 0)
        a = 0;

    for (auto i = std::min (p, a); i <= std::max (p, a); ++i)
    {
        if (! presets[static_cast<size_t> (i)]->selected)
        {
            presets[static_cast<size_t> (i)]->setSelected (true);
            ++numSelected;
        }
    }

    sendPresetSelectionChanged();
}

void DatasetContentModel::toggleAllSelected()
{
    // With 3 of 5 selected this selects all; with 5 of 5 it clears them.
    setAllSelected (numSelected != static_cast<int> (presets.size()));
    sendPresetSelectionChanged();
}

void DatasetContentModel::setSortFieldOrToggleOrder (SortField field)
{
    if (field == sortField)
    {
        sortOrder = sortOrder == 0 ? 1 : 0;
    }
    else
    {
        sortField = field;
        sortOrder = 0;
    }

    sortPresets();
    // The rows between the old anchor and the next click are different ones after sorting, so the
    // range starts afresh.
    rangeAnchorId = {};
    sendPresetOrderChanged();
}

void DatasetContentModel::sendPresetSelectionChanged()
{
    listeners.call ([] (Listener& l) { l.datasetContentPresetSelectionChanged(); });
}

void DatasetContentModel::sendPresetOrderChanged()
{
    listeners.call ([] (Listener& l) { l.datasetContentPresetOrderChanged(); });
}
} // namespace ry
