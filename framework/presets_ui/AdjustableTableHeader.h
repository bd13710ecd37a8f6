#pragma once

#include "ListenerSet.h"
#include <gui/CursorTrackingComponent.h>
#include <gui/OrvaneSortLabel.h>
#include <gui/TableColumns.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class OrvaneParameterFloat;

/** The results table's column header: titled columns whose boundaries can be
    dragged (the column right of the boundary gives what the left one takes, each
    kept above its title's width) and whose titles sort on a click, or open a
    panel on a click on their icon square. The last column that is not fixed takes
    whatever width remains. Widths are in unscaled units; the arithmetic is
    TableColumns'. Message thread. */
class AdjustableTableHeader : public CursorTrackingComponent
{
public:
    struct ColumnLayout
    {
        juce::Path icon;
        juce::String title;
        int width = 0;
        bool fixed = false;
    };
    using Column = TableColumns::Column;
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void tableHeaderWidthsChanged (AdjustableTableHeader*) {}
        virtual void tableHeaderColumnClicked (AdjustableTableHeader*, int column) { juce::ignoreUnused (column); }
        virtual void tableHeaderIconClicked (AdjustableTableHeader*, int column) { juce::ignoreUnused (column); }
    };

    AdjustableTableHeader (const std::vector<ColumnLayout>& columns, OrvaneParameterFloat* uiScale);

    void addListener (Listener* l) { listeners.add (l); }
    void removeListener (Listener* l) { listeners.remove (l); }

    std::vector<int> getColumnWidths() const;
    /** Pixels: the title's text width plus three times its height. */
    int getMinimumColumnWidth (OrvaneSortLabel& title) const;
    void updateMouseCursor (int x) override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void resized() override;

    juce::OwnedArray<OrvaneSortLabel> titles;
    std::vector<Column> columns;

private:
    float getScale() const;
    /** The minimum width of every column's title, in units. */
    std::vector<int> getMinimumWidthUnits();

    OrvaneParameterFloat* uiScale;
    std::vector<Column> startWidths;
    int pressedColumn = -1;
    int draggedBoundary = -1;
    ListenerSet<Listener> listeners;
};
