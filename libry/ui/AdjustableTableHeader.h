#pragma once

#include "IconButtons.h"
#include "TableColumnLayout.h"

#include <gui/CursorTrackingComponent.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>
#include <tuple>
#include <vector>

namespace ry
{
/** The preset table's header: a select-all button in the selector column, then one
    sortable title per column. A click on a title asks for sorting, a drag of an inner
    column edge trades width between the neighbouring resizable columns. Tells its owner
    through Listener. Message thread only. */
class AdjustableTableHeader : public CursorTrackingComponent, public juce::Button::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void tableHeaderSelectorClicked (AdjustableTableHeader&) = 0;
        virtual void tableHeaderColumnClicked (AdjustableTableHeader&, int column) = 0;
        virtual void tableHeaderWidthsChanged (AdjustableTableHeader&) = 0;
    };

    /** A column title with its sort arrow; clicks go through to the header. */
    class SortField : public juce::Label
    {
    public:
        explicit SortField (const juce::String& title);
        void paint (juce::Graphics&) override;
        void mouseUp (const juce::MouseEvent&) override {}

        /** The text's width in the label font plus room for the arrow. */
        int getMinimumWidth();
        /** 0 no arrow, 1 ascending, 2 descending. */
        void setSortOrder (int order);
        int getSortOrder() const { return sortOrder; }

    private:
        int sortOrder = 0;
    };

    /** Each column as (title, width in pixels, whether the width is fixed). */
    explicit AdjustableTableHeader (const std::vector<std::tuple<juce::String, int, bool>>& columnList);

    void addListener (Listener* l) { listeners.add (l); }
    void removeListener (Listener* l) { listeners.remove (l); }

    std::vector<int> getColumnWidths() const;
    void setColumnWidths (const std::vector<int>& widths);
    void setSortOrder (int column, int order);
    /** 0 no row selected, 1 some, 2 all. */
    void setSelectorState (int state);
    /** The minimum width of every column's title, in column order. */
    std::vector<int> getMinimumWidths();

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void lookAndFeelChanged() override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    void sendSelectorClicked();

    const int spacing = 2;
    SelectorButton selectorButton;
    std::vector<std::unique_ptr<SortField>> sortFields;

private:
    void updateMouseCursor (int x) override;

    std::vector<TableColumnLayout::Column> columns;
    std::vector<TableColumnLayout::Column> widthsAtDragStart;
    int clickedColumn = -1;
    int draggedEdge = -1;
    juce::ListenerList<Listener> listeners;
};
} // namespace ry
