#pragma once

#include "ListenerSet.h"
#include "DelayedLambdaCaller.h"

#include <gui/OrvaneExitButton.h>
#include <gui/OrvaneLabel.h>
#include <gui/OrvanePathButton.h>

#include <juce_gui_basics/juce_gui_basics.h>

class OrvaneParameterFloat;

/** The search strip of the library page: the phrase field with chips that summarise
    the bank and the category/author/tag filters, and crosses that clear the phrase
    or the filters. It never talks to the preset manager: it reports to its
    listeners, and its owner pushes the filter state back into the public members
    and calls updateFilters. A new phrase is reported 250 ms after the last
    keystroke. Message thread. */
class PresetSearchBar : public juce::Component, public juce::TextEditor::Listener
{
public:
    static constexpr int searchDelayMs = 250;

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void banksButtonClicked (PresetSearchBar*) = 0;
        virtual void searchTextChanged (PresetSearchBar*) = 0;
        virtual void filtersButtonClicked (PresetSearchBar*) = 0;
        virtual void clearFiltersClicked (PresetSearchBar*) = 0;
    };

    /** One chip: an icon and a short text; a click reports banks or filters. */
    class Filter : public juce::Component
    {
    public:
        Filter (PresetSearchBar& owner, const juce::Path& icon, const juce::String& text, bool isBankChip,
                OrvaneParameterFloat* uiScale);
        void resized() override;
        void paint (juce::Graphics&) override {}
        void mouseUp (const juce::MouseEvent&) override;
        /** Text width plus the icon and its gap, in pixels. */
        int getPreferredWidth();

        PresetSearchBar& owner;
        const bool isBankChip;
        OrvaneParameterFloat* uiScale;
        OrvaneOpenPathButton icon;
        OrvaneLabel label;
    };

    /** scheduler: where the debounce waits; the message thread's timers unless a test gives its own clock. */
    explicit PresetSearchBar (OrvaneParameterFloat* uiScale,
                              DelayedCallScheduler& scheduler = DelayedCallScheduler::messageThreadTimers());
    ~PresetSearchBar() override;

    void addListener (Listener* l) { listeners.add (l); }
    void removeListener (Listener* l) { listeners.remove (l); }

    /** Rebuilds the chips from bankName, tags, author and category, then dims and lays out. */
    void updateFilters();
    void updateOpacity();

    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override {}
    void paint (juce::Graphics&) override;
    void resized() override;
    void lookAndFeelChanged() override;

    OrvaneParameterFloat* uiScale;
    juce::String bankName, category, author;
    juce::StringArray tags;
    std::unique_ptr<Filter> bankChip;
    OrvaneOpenPathButton searchIcon;
    juce::TextEditor searchField;
    OrvaneExitButton clearSearchButton;
    juce::OwnedArray<Filter> filterChips;
    OrvaneExitButton clearFiltersButton;
    bool banksShown = false, filtersShown = false;

private:
    void applyFieldFont();
    float getScale() const;

    ListenerSet<Listener> listeners;
    DelayedCallScheduler& scheduler;
    std::unique_ptr<PendingCall> pendingSearch;
};
