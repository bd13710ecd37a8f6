#pragma once

#include "DatasetBuilderStepModel.h"
#include "Preset.h"

#include <functional>
#include <memory>
#include <vector>

namespace ry
{
/** Step 0 of the dataset wizard: the host's presets in a sortable list, and which of
    them go into the dataset. Message thread only. */
class DatasetContentModel : public DatasetBuilderStepModel
{
public:
    enum class SortField
    {
        id = 0,
        name = 1,
        author = 2
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void datasetContentPresetListChanged() = 0;
        virtual void datasetContentPresetOrderChanged() = 0;
        virtual void datasetContentPresetSelectionChanged() = 0;
    };

    DatasetContentModel (DatasetSteps& owner, std::function<juce::var()> presetReader);

    /** Reads the host's list once, sorts it and selects every preset. */
    void loadPresets();

    void reset() override;
    bool isNextAllowed() const override { return numSelected >= 10; }

    void selectPreset (Preset& preset, bool select, bool clearOthersFirst);
    void selectPresetRange (Preset& clicked);
    void toggleAllSelected();
    void setSortFieldOrToggleOrder (SortField field);

    void sendPresetSelectionChanged();
    void sendPresetOrderChanged();
    void addListener (Listener* l) { listeners.add (l); }
    void removeListener (Listener* l) { listeners.remove (l); }

    std::function<juce::var()> getPresets;
    std::vector<std::shared_ptr<Preset>> presets;
    int numSelected = 0;
    juce::String rangeAnchorId;
    SortField sortField = SortField::id;
    int sortOrder = 0;
    juce::ListenerList<Listener> listeners;

private:
    void sortPresets();
    void setAllSelected (bool select);
    int indexOf (const juce::String& presetId) const;
};
} // namespace ry
