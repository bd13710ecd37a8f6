#pragma once

#include "AdjustableTableHeader.h"
#include "PresetComponent.h"
#include "DatasetContentModel.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>
#include <vector>

namespace ry
{
/** The dataset wizard's first step: the host's presets as a sortable table with
    resizable columns, selected by click, Shift-click (a range), Command-click (this one
    alone) and the select-all mark. Only the rows in view exist as components, bound to
    the presets they show as the list scrolls, so that a host's ten thousand presets
    open and sort as fast as a few dozen. Message thread only. */
class DatasetContentPage : public juce::Component,
                           public DatasetContentModel::Listener,
                           public AdjustableTableHeader::Listener,
                           public PresetComponent::Listener,
                           public juce::Button::Listener
{
public:
    explicit DatasetContentPage (DatasetContentModel& contentModel);
    ~DatasetContentPage() override;

    /** Buttons, title, sort arrow and select-all mark from the model. */
    void update();
    void rebuildPresetComponents();
    /** Scrolls row `index` (in the shown order) into view and returns it. */
    PresetComponent& showRow (int index);
    /** Fits the column widths to the page and the rows' texts. */
    void computeAutoColumnWidths();

    void lookAndFeelChanged() override;
    void resized() override;

    void datasetContentPresetListChanged() override;
    void datasetContentPresetOrderChanged() override;
    void datasetContentPresetSelectionChanged() override;

    void tableHeaderSelectorClicked (AdjustableTableHeader&) override;
    void tableHeaderColumnClicked (AdjustableTableHeader&, int column) override;
    void tableHeaderWidthsChanged (AdjustableTableHeader&) override;

    void presetComponentClicked (PresetComponent&, const juce::ModifierKeys&) override;
    void buttonClicked (juce::Button*) override;

    DatasetContentModel& model;
    juce::Label titleLabel;
    AdjustableTableHeader header;
    /** Tells the page when the viewport scrolls it. */
    struct RowList : juce::Component
    {
        std::function<void()> onMoved;
        void moved() override
        {
            if (onMoved != nullptr)
                onMoved();
        }
    };

    RowList listContent;
    juce::Viewport viewport;
    juce::TextButton exitButton { "EXIT" }, nextButton { "NEXT" };
    /** The rows in view, top to bottom; `firstShownRow` is the index of the first. */
    std::vector<std::unique_ptr<PresetComponent>> presetComponents;
    int firstShownRow = 0;

private:
    void layOutRows();
    /** Binds and places the rows the viewport shows. */
    void updateShownRows();
    std::unique_ptr<PresetComponent> makeRow (std::shared_ptr<Preset> preset);
};
} // namespace ry
