#pragma once

#include "AdjustableTableHeader.h"
#include "OrvanePresetComponent.h"

#include <gui/OrvaneLabel.h>
#include <presets/PresetRootFiles.h>

#include <functional>
#include <map>

/** The library's results: a caption counting the results, the column header and the
    list of result rows. Only the rows in view exist as components (a library may
    hold tens of thousands of presets); scrolling creates and drops rows. The page
    fills the list and decides each row's look through makeRow. Message thread. */
class LibraryResultsSection : public juce::Component
{
public:
    /** A viewport that never uses keys, so arrows reach the page. */
    class Viewport : public juce::Viewport
    {
    public:
        bool keyPressed (const juce::KeyPress&) override { return false; }
        void visibleAreaChanged (const juce::Rectangle<int>&) override
        {
            if (onVisibleAreaChanged)
                onVisibleAreaChanged();
        }
        std::function<void()> onVisibleAreaChanged;
    };

    static constexpr int defaultWidths[5] = { 30, 130, 130, 130, 130 };

    /** The five widths for a section of this width when the user has set none. Pure. */
    static OrvanePresetComponent::ColumnWidths proportionalWidths (int sectionWidth, float scale);

    LibraryResultsSection (OrvaneParameterFloat* uiScale, const OrvanePresetComponent::ColumnWidths& initialWidths,
                           bool widthsFromUser);

    /** Replaces the results; rows in view are built again through makeRow. */
    void setResults (PresetList newResults, const juce::String& caption);
    /** Scrolls by the least amount that shows row index (nothing for -1). */
    void scrollToShow (int index);
    /** Calls f on every row that exists (the rows in view). */
    void forEachRow (const std::function<void (OrvanePresetComponent&)>& f);
    /** The row of result index, when it is in view. */
    OrvanePresetComponent* findRow (int index) const;
    int getNumResults() const noexcept { return (int) results.size(); }
    int getNumRowComponents() const noexcept { return (int) rows.size(); }
    int rowPitch() const;
    void applyWidthsToRows();

    void resized() override;
    void lookAndFeelChanged() override;

    std::function<std::unique_ptr<OrvanePresetComponent> (const std::shared_ptr<Preset>&)> makeRow;

    OrvaneParameterFloat* uiScale;
    OrvaneLabel caption;
    AdjustableTableHeader header;
    OrvaneLabel emptyLabel;
    Viewport viewport;
    juce::Component content;
    bool widthsFromUser;

private:
    void updateVisibleRows();
    float getScale() const;

    PresetList results;
    std::map<int, std::unique_ptr<OrvanePresetComponent>> rows;
};
