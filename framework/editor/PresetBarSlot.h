#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class OrvanePage;

/** What the navigation bar needs of the preset bar it hosts: a component that fills
    the bar, asks for pages through its listeners and lets the bar light its library
    button and show or hide its save and settings buttons.

    The preset bar owns the pages it opens (the settings page and the preset pages
    with their preview copies of the main page). This base keeps the listeners and
    answers every query as a bar without buttons would, so a product whose preset
    bar is not built yet still has a working editor.

    Message thread only. */
class PresetBarSlot : public juce::Component
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** Show this page. */
        virtual void pageRequested (PresetBarSlot* bar, OrvanePage* page) { juce::ignoreUnused (bar, page); }
        /** Close the page the bar opened and return to the main page. */
        virtual void closePageRequested (PresetBarSlot* bar) { juce::ignoreUnused (bar); }
    };

    ~PresetBarSlot() override = default;

    void addListener (Listener* listener) { listeners.addIfNotAlreadyThere (listener); }
    void removeListener (Listener* listener) { listeners.removeFirstMatchingValue (listener); }

    /** Lights the library button (its pressed face while the library page is on show). */
    virtual void setLibraryButtonSelected (bool selected) { juce::ignoreUnused (selected); }
    /** Shows or hides the save and settings buttons. */
    virtual void setSaveAndSettingsButtonsVisible (bool visible) { juce::ignoreUnused (visible); }
    /** The preset library page the bar owns, or null. */
    virtual OrvanePage* getLibraryPage() const { return nullptr; }
    /** The settings page the bar owns, or null. */
    virtual OrvanePage* getSettingsPage() const { return nullptr; }

protected:
    /** Tells every listener; a listener may remove itself or another during the call. */
    void sendPageRequested (OrvanePage* page)
    {
        for (auto* l : juce::Array<Listener*> (listeners))
            if (listeners.contains (l))
                l->pageRequested (this, page);
    }
    void sendClosePageRequested()
    {
        for (auto* l : juce::Array<Listener*> (listeners))
            if (listeners.contains (l))
                l->closePageRequested (this);
    }

private:
    juce::Array<Listener*> listeners;
};
