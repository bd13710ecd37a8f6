#include "DatasetContentPage.h"

#include "DatasetPageLayout.h"
#include "RyLookAndFeel.h"
#include "DatasetBuilder.h"

#include <cmath>

namespace ry
{
namespace
{
constexpr int rowHeight = 20;
constexpr int rowPitch = 22;
constexpr int scrollBarThickness = 10;
} // namespace

DatasetContentPage::DatasetContentPage (DatasetContentModel& contentModel)
    : model (contentModel), header ({ { "ID", 30, false }, { "NAME", 130, false }, { "AUTHOR", 130, false } })
{
    titleLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (titleLabel);
    addAndMakeVisible (header);
    viewport.setScrollBarsShown (true, false);
    viewport.setScrollBarThickness (scrollBarThickness);
    viewport.setViewedComponent (&listContent, false);
    addAndMakeVisible (viewport);
    for (auto* button : { &exitButton, &nextButton })
    {
        addAndMakeVisible (*button);
        button->addListener (this);
    }
    setWantsKeyboardFocus (true);

    rebuildPresetComponents();
    update();
    model.addListener (this);
    header.addListener (this);
}

DatasetContentPage::~DatasetContentPage()
{
    model.removeListener (this);
    header.removeListener (this);
    viewport.setViewedComponent (nullptr, false);
    listContent.removeAllChildren();
    presetComponents.clear();
}

void DatasetContentPage::update()
{
    nextButton.setEnabled (model.isNextAllowed());
    titleLabel.setText ("[1/4]: Select presets (" + juce::String (model.numSelected) + " selected)", juce::dontSendNotification);
    header.setSortOrder ((int) model.sortField, model.sortOrder == 1 ? 2 : 1);

    const auto total = (int) model.presets.size();
    header.setSelectorState (model.numSelected == 0 ? 0 : (model.numSelected < total ? 1 : 2));
}

void DatasetContentPage::rebuildPresetComponents()
{
    listContent.removeAllChildren();
    presetComponents.clear();

    for (auto& preset : model.presets)
    {
        auto row = std::make_unique<PresetComponent> (preset);
        row->addListener (this);
        row->setVisible (true);
        listContent.addChildComponent (*row);
        row->sendLookAndFeelChange();
        presetComponents.push_back (std::move (row));
    }

    const auto widths = header.getColumnWidths();
    for (auto& row : presetComponents)
        row->setColumnWidths (widths);

    layOutRows();
}

void DatasetContentPage::layOutRows()
{
    const int rowWidth = std::max (0, viewport.getWidth() - scrollBarThickness - 2);
    for (size_t i = 0; i < presetComponents.size(); ++i)
        presetComponents[i]->setBounds (0, rowPitch * (int) i, rowWidth, rowHeight);

    const int height = presetComponents.empty() ? 0 : presetComponents.back()->getBottom();
    listContent.setBounds (viewport.getX(), viewport.getY(), viewport.getWidth(), height);
    viewport.setViewPosition (0, 0);
}

void DatasetContentPage::computeAutoColumnWidths()
{
    std::array<int, 3> needed {};
    for (auto& row : presetComponents)
    {
        const std::array<juce::Label*, 3> labels { &row->idLabel, &row->nameLabel, &row->authorLabel };
        for (size_t i = 0; i < labels.size(); ++i)
        {
            auto& label = *labels[i];
            const auto font = label.getLookAndFeel().getLabelFont (label);
            const auto border = label.getBorderSize();
            const int cellSpacing = i < 2 ? row->spacing : row->spacing / 2;
            const int need =
                (int) std::ceil (font.getStringWidthFloat (label.getText())) + border.getLeftAndRight() + cellSpacing;
            needed[i] = std::max (needed[i], need);
        }
    }

    const auto minimums = header.getMinimumWidths();
    // The columns share what the header leaves beside its selector column, so that a
    // last column held at its minimum still ends at the page's right edge.
    const int columnSpace = header.getWidth() - TableColumnLayout::selectorColumnWidth;
    const auto widths = TableColumnLayout::autoWidths (needed, { minimums[0], minimums[1], minimums[2] }, columnSpace);
    header.setColumnWidths ({ widths[0], widths[1], widths[2] });

    const auto headerWidths = header.getColumnWidths();
    for (auto& row : presetComponents)
        row->setColumnWidths (headerWidths);
}

void DatasetContentPage::lookAndFeelChanged()
{
    if (auto* ry = dynamic_cast<RyLookAndFeel*> (&getLookAndFeel()))
    {
        viewport.getVerticalScrollBar().setColour (juce::ScrollBar::backgroundColourId,
                                                   ry->findColour (BaseLookAndFeel::tableTrackColourId));
        viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId,
                                                   ry->findColour (BaseLookAndFeel::tableTextColourId));
        titleLabel.setColour (juce::Label::textColourId, ry->findColour (BaseLookAndFeel::tableTextColourId));
    }
    computeAutoColumnWidths();
}

void DatasetContentPage::resized()
{
    const auto layout = DatasetPageLayout::compute (getLocalBounds(), false);
    titleLabel.setBounds (layout.title);
    exitButton.setBounds (layout.leftButton);
    nextButton.setBounds (layout.rightButton);

    auto content = layout.content;
    header.setBounds (content.removeFromTop (20));
    content.removeFromTop (2);
    viewport.setBounds (content);

    layOutRows();
    computeAutoColumnWidths();
}

void DatasetContentPage::datasetContentPresetListChanged()
{
    rebuildPresetComponents();
    update();
}

void DatasetContentPage::datasetContentPresetOrderChanged()
{
    rebuildPresetComponents();
    update();
}

void DatasetContentPage::datasetContentPresetSelectionChanged()
{
    update();
}

void DatasetContentPage::tableHeaderSelectorClicked (AdjustableTableHeader&)
{
    model.toggleAllSelected();
}

void DatasetContentPage::tableHeaderColumnClicked (AdjustableTableHeader&, int column)
{
    if (column >= 0 && column <= 2)
        model.setSortFieldOrToggleOrder ((DatasetContentModel::SortField) column);
}

void DatasetContentPage::tableHeaderWidthsChanged (AdjustableTableHeader&)
{
    const auto widths = header.getColumnWidths();
    for (auto& row : presetComponents)
        row->setColumnWidths (widths);
}

void DatasetContentPage::presetComponentClicked (PresetComponent& row, const juce::ModifierKeys& modifiers)
{
    if (modifiers.isShiftDown())
        model.selectPresetRange (row.getPreset());
    else
        model.selectPreset (row.getPreset(), ! row.getPreset().selected, modifiers.isCommandDown());
}

void DatasetContentPage::buttonClicked (juce::Button* button)
{
    if (button == &exitButton)
        model.builder.exit();
    else if (button == &nextButton && model.isNextAllowed())
        model.next();
}
} // namespace ry
