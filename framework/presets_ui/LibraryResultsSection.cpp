/*
 * Shows a preset list as a table that builds row components just for the lines in view.
 * setResults() drops the old rows and calls resized(), which sizes content for the whole list,
 * sets the column widths and ends in updateVisibleRows(). Scrolling reaches updateVisibleRows() as
 * well, through the viewport's callback. The rows map is keyed by index into results, so the two
 * have to change together.
 */
#include "LibraryResultsSection.h"
#include "PresetIcons.h"

#include <gui/WidgetDrawing.h>

namespace
{
constexpr int schemeHighlight = 0x20000016;

std::vector<AdjustableTableHeader::ColumnLayout> libraryColumnLayouts (const OrvanePresetComponent::ColumnWidths& widths)
{
    // The order is shared with updateVisibleRows() and proportionalWidths(), which address the
    // five columns by position.
    return { { PresetIcons::makeHeartPath(), {}, widths[0], true },
             { PresetIcons::makePresetIcon(), "NAME", widths[1], false },
             { PresetIcons::makeCategoryIcon(), "CATEGORY", widths[2], false },
             { PresetIcons::makeAuthorIcon(), "AUTHOR", widths[3], false },
             { PresetIcons::makeBankIcon(), "BANK", widths[4], false } };
}
} // namespace

// Returns unscaled units: a section 1060 wide at scale 2 has 530, less 30 for the fixed first
// column, so the others get 200, 100, 100 and 100.
OrvanePresetComponent::ColumnWidths LibraryResultsSection::proportionalWidths (int sectionWidth, float s)
{
    const int v = (int) ((float) sectionWidth / s) - 30;
    return { 30, (int) (0.4f * (float) v), (int) (0.2f * (float) v), (int) (0.2f * (float) v), (int) (0.2f * (float) v) };
}

LibraryResultsSection::LibraryResultsSection (OrvaneParameterFloat* scale,
                                              const OrvanePresetComponent::ColumnWidths& initialWidths, bool fromUser)
    : uiScale (scale), caption ("RESULTS", "RESULTS", scale), header (libraryColumnLayouts (initialWidths), scale),
      emptyLabel ("No presets matching criteria", "No presets matching criteria", scale), widthsFromUser (fromUser)
{
    caption.setJustificationType (juce::Justification::centred);
    emptyLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (caption);
    addAndMakeVisible (header);
    addAndMakeVisible (viewport);
    viewport.setViewedComponent (&content, false);
    viewport.setScrollBarsShown (true, false, false, false);
    viewport.onVisibleAreaChanged = [this] { updateVisibleRows(); };
    setWantsKeyboardFocus (true);
    lookAndFeelChanged();
}

float LibraryResultsSection::getScale() const
{
    return WidgetDrawing::scaleOf (uiScale);
}

int LibraryResultsSection::rowPitch() const
{
    // updateVisibleRows() divides by this, so it never falls below 1.
    return std::max (1, (int) (28.0f * getScale()));
}

void LibraryResultsSection::lookAndFeelChanged()
{
    caption.setColour (juce::Label::backgroundColourId, findColour (schemeHighlight));
}

void LibraryResultsSection::setResults (PresetList newResults, const juce::String& captionText)
{
    // Old rows go before the list is replaced, since a row left under its index would be reused
    // for a different preset.
    rows.clear();
    content.removeAllChildren();
    results = std::move (newResults);
    caption.setText (captionText, juce::dontSendNotification);
    if (results.empty())
        content.addAndMakeVisible (emptyLabel);
    resized();
}

void LibraryResultsSection::updateVisibleRows()
{
    const auto s = getScale();
    const int pitch = rowPitch(), rowH = (int) (24.0f * s), width = viewport.getViewWidth();
    const auto view = viewport.getViewArea();
    // At scale 1 a view from y 100 to 400 gives rows 3 to 14, cut to 9 if there are ten results.
    // With no results last is -1, so all rows are erased and none is made.
    const int first = std::max (0, view.getY() / pitch);
    const int last = std::min ((int) results.size() - 1, view.getBottom() / pitch);

    for (auto it = rows.begin(); it != rows.end();)
        it = (it->first < first || it->first > last) ? rows.erase (it) : std::next (it);

    const auto widths = header.getColumnWidths();
    const OrvanePresetComponent::ColumnWidths columnWidths { widths[0], widths[1], widths[2], widths[3], widths[4] };
    for (int i = first; i <= last; ++i)
    {
        auto& row = rows[i];
        if (row == nullptr && makeRow)
        {
            row = makeRow (results[(size_t) i]);
            content.addAndMakeVisible (*row);
            row->sendLookAndFeelChange();
        }
        if (row != nullptr)
        {
            // Rows that already exist are placed again too, so new scales and widths reach them.
            // scrollToShow() uses the same formula for a row's top and has to stay in step.
            row->setBounds (0, (int) ((float) i * 28.0f * s), width, rowH);
            row->setColumnWidths (columnWidths);
        }
    }
}

void LibraryResultsSection::applyWidthsToRows()
{
    updateVisibleRows();
}

void LibraryResultsSection::scrollToShow (int index)
{
    // Scrolls no further than needed: at scale 1, row 20 spans 560 to 584, so a view 300 high at
    // the top moves to 284. A row fully in view causes no move.
    if (index < 0 || index >= (int) results.size())
        return;
    const auto s = getScale();
    const int top = (int) ((float) index * 28.0f * s), bottom = top + (int) (24.0f * s);
    const auto view = viewport.getViewArea();
    if (top < view.getY())
        viewport.setViewPosition (0, top);
    else if (bottom > view.getBottom())
        viewport.setViewPosition (0, bottom - view.getHeight());
}

void LibraryResultsSection::forEachRow (const std::function<void (OrvanePresetComponent&)>& f)
{
    for (auto& [index, row] : rows)
        f (*row);
}

// Null also for a valid index whose row is scrolled out of view. The pointer lasts until
// updateVisibleRows() or setResults() drops the row.
OrvanePresetComponent* LibraryResultsSection::findRow (int index) const
{
    const auto it = rows.find (index);
    return it == rows.end() ? nullptr : it->second.get();
}

void LibraryResultsSection::resized()
{
    const auto s = getScale();
    const int W = getWidth();
    viewport.setScrollBarThickness ((int) (10.0f * s));
    auto area = getLocalBounds();
    // Never takes more than the height left. At scale 1 the strips above the viewport add up to 22
    // + 2 + 1 + 22 + 2 = 49.
    const auto take = [&area] (int h) { return area.removeFromTop (std::min (h, area.getHeight())); };
    caption.setBounds (take ((int) (22.0f * s)));
    take ((int) (2.0f * s));
    take (1);
    header.setBounds (take ((int) (22.0f * s)));
    take (2);
    viewport.setBounds (area);

    const int viewW = viewport.getMaximumVisibleWidth();
    if (results.empty())
    {
        content.setSize (viewW, viewport.getHeight());
        emptyLabel.setBounds (0, 0, viewW, viewport.getHeight());
    }
    else
    {
        const int n = (int) results.size();
        // The last row has no gap below it: ten rows at scale 1 need 9 * 28 + 24 = 276.
        content.setSize (viewW, (int) ((float) (n - 1) * 28.0f * s) + (int) (24.0f * s));
    }

    // Widths chosen by the user survive a resize; otherwise they follow the section's width.
    if (! widthsFromUser)
    {
        const auto widths = proportionalWidths (W, s);
        for (size_t i = 0; i < 5; ++i)
            header.columns[i].width = widths[i];
    }
    // Called directly because setBounds() with an unchanged size would not lay the header out
    // again. It must precede updateVisibleRows(), which reads the header's widths.
    header.resized();
    updateVisibleRows();
}
