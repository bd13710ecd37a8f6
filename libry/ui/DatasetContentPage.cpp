/*
 * Shows the model's presets as a table, with row components just for the part in view. Row and
 * header clicks go to the model, whose notifications bring back the new list, order or count.
 * Scrolling moves listContent, and its onMoved leads to updateShownRows(), which binds the rows to
 * other presets. The header holds the column widths; rows copy them when made and when they
 * change.
 */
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
// The pitch leaves a gap of 2 between rows: row 3 covers 66 to 86.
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
    listContent.onMoved = [this] { updateShownRows(); };

    rebuildPresetComponents();
    update();
    model.addListener (this);
    header.addListener (this);
}

DatasetContentPage::~DatasetContentPage()
{
    model.removeListener (this);
    header.removeListener (this);
    // Cleared before the list is detached, so that a move during teardown cannot call
    // updateShownRows() on a page being taken apart.
    listContent.onMoved = nullptr;
    viewport.setViewedComponent (nullptr, false);
    listContent.removeAllChildren();
    presetComponents.clear();
}

void DatasetContentPage::update()
{
    nextButton.setEnabled (model.isNextAllowed());
    titleLabel.setText ("[1/4]: Select presets (" + juce::String (model.numSelected) + " selected)", juce::dontSendNotification);
    // The sort field's number doubles as the column index, here and in tableHeaderColumnClicked(),
    // so the enumeration must keep the order of the header's columns.
    header.setSortOrder ((int) model.sortField, model.sortOrder == 1 ? 2 : 1);

    const auto total = (int) model.presets.size();
    // The states are 0 for none, 1 for some and 2 for all selected. None is tested first, so an
    // empty list does not count as fully selected.
    header.setSelectorState (model.numSelected == 0 ? 0 : (model.numSelected < total ? 1 : 2));
}

std::unique_ptr<PresetComponent> DatasetContentPage::makeRow (std::shared_ptr<Preset> preset)
{
    auto row = std::make_unique<PresetComponent> (std::move (preset));
    row->addListener (this);
    listContent.addAndMakeVisible (*row);
    row->sendLookAndFeelChange();
    // Width changes reach only the rows that exist at the time, so a new row has to fetch the
    // current widths itself.
    row->setColumnWidths (header.getColumnWidths());
    return row;
}

void DatasetContentPage::rebuildPresetComponents()
{
    layOutRows();
}

void DatasetContentPage::layOutRows()
{
    const auto count = (int) model.presets.size();
    // No gap follows the last row: three rows take 22 * 2 + 20 = 64.
    const int height = count == 0 ? 0 : rowPitch * (count - 1) + rowHeight;
    listContent.setBounds (viewport.getX(), viewport.getY(), viewport.getWidth(), height);
    viewport.setViewPosition (0, 0);
    // onMoved reports a change of position only, while here the presets or the viewport's size may
    // have changed without one.
    updateShownRows();
}

void DatasetContentPage::updateShownRows()
{
    const auto count = (int) model.presets.size();
    const int rowWidth = std::max (0, viewport.getWidth() - scrollBarThickness - 2);
    const int top = viewport.getViewPositionY();
    // With the view at 50 and 100 high, first is 50 / 22 = 2 and last is 149 / 22 = 6, so five
    // rows are needed. An empty list gives last = -1 and needs none. A viewport without height
    // counts as 1 high, so a list at its top still gets one row.
    const int first = count == 0 ? 0 : juce::jlimit (0, count - 1, top / rowPitch);
    const int last = std::min (count - 1, (top + std::max (viewport.getHeight(), 1) - 1) / rowPitch);
    const auto needed = (size_t) std::max (0, last - first + 1);

    while (presetComponents.size() > needed)
        presetComponents.pop_back();

    while (presetComponents.size() < needed)
        presetComponents.push_back (makeRow (model.presets[(size_t) first + presetComponents.size()]));

    // Rows that were kept are bound again too, since component k now stands for preset first + k.
    // Its place follows from the index in the whole list, not from k: index 6 sits at 132.
    for (size_t k = 0; k < presetComponents.size(); ++k)
    {
        const auto index = first + (int) k;
        presetComponents[k]->setPreset (model.presets[(size_t) index]);
        presetComponents[k]->setBounds (0, rowPitch * index, rowWidth, rowHeight);
    }

    firstShownRow = first;
}

// The index must be within the list. The returned row stands for that index only until the next
// scroll or layout, which may bind it to another preset or destroy it.
PresetComponent& DatasetContentPage::showRow (int index)
{
    jassert (index >= 0 && index < (int) model.presets.size());
    const auto shownUpTo = firstShownRow + (int) presetComponents.size();

    if (index < firstShownRow || index >= shownUpTo
        || rowPitch * index + rowHeight > viewport.getViewPositionY() + viewport.getHeight())
        viewport.setViewPosition (0, rowPitch * index);

    updateShownRows();
    // firstShownRow is read only after updateShownRows() has brought it up to the new scroll
    // position.
    return *presetComponents[(size_t) (index - firstShownRow)];
}

void DatasetContentPage::computeAutoColumnWidths()
{
    std::array<int, 3> needed {};

    // Every preset's texts count, not only the rows in view; the rows share one font per
    // column, so one row tells it.
    if (! presetComponents.empty())
    {
        auto& row = *presetComponents.front();
        const std::array<juce::Label*, 3> labels { &row.idLabel, &row.nameLabel, &row.authorLabel };
        std::array<juce::Font, 3> fonts;
        std::array<int, 3> extra {};

        for (size_t i = 0; i < labels.size(); ++i)
        {
            auto& label = *labels[i];
            fonts[i] = label.getLookAndFeel().getLabelFont (label);
            // The last column takes half the spacing. With a border of 10 and a spacing of 8, a
            // text 41.3 wide rounds up to 42 and needs 60 in the first two columns, but 56 in the
            // last.
            extra[i] = label.getBorderSize().getLeftAndRight() + (i < 2 ? row.spacing : row.spacing / 2);
        }

        for (auto& preset : model.presets)
        {
            const std::array<const juce::String*, 3> texts { &preset->id, &preset->name, &preset->author };

            for (size_t i = 0; i < texts.size(); ++i)
                needed[i] = std::max (needed[i], (int) std::ceil (fonts[i].getStringWidthFloat (*texts[i])) + extra[i]);
        }
    }

    const auto minimums = header.getMinimumWidths();
    // The columns share what the header leaves beside its selector column, so that a
    // last column held at its minimum still ends at the page's right edge.
    const int columnSpace = header.getWidth() - TableColumnLayout::selectorColumnWidth;
    const auto widths = TableColumnLayout::autoWidths (needed, { minimums[0], minimums[1], minimums[2] }, columnSpace);
    header.setColumnWidths ({ widths[0], widths[1], widths[2] });

    // Read back from the header rather than taken from the computed widths, so that rows and
    // header agree on what the header holds.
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
    // The fonts come from the look and feel, so the measured text widths may have changed with it.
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

    // The order counts: the rows are laid out from the viewport's new size, and the column widths
    // take their fonts from a row that must exist by then.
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
    // Rebuilding the rows here would scroll the list back to the top at every click.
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
    // Shift is tested first, so Shift with Command still selects a range. Any other click inverts
    // the row's present state and tells the model whether Command was held.
    if (modifiers.isShiftDown())
        model.selectPresetRange (row.getPreset());
    else
        model.selectPreset (row.getPreset(), ! row.getPreset().selected, modifiers.isCommandDown());
}

void DatasetContentPage::buttonClicked (juce::Button* button)
{
    // NEXT asks the model again, as the button's enabled state dates from the last update().
    if (button == &exitButton)
        model.builder.exit();
    else if (button == &nextButton && model.isNextAllowed())
        model.next();
}
} // namespace ry
