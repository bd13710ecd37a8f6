#pragma once

#include "OrvanePage.h"
#include "PresetBarSlot.h"

#include <gui/TextBackdrop.h>

#include <memory>

class OrvaneAudioProcessor;

/** The strip across the top of an editor: the preset bar fills it, and the current
    page's navigation strip lies over its right-hand end. It passes the preset bar's
    page requests on to its listeners (the editor) and adapts the preset bar to the
    page on show.

    Message thread only. */
class OrvaneNavBar : public juce::Component, public PresetBarSlot::Listener, public TextBackdrop
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void pageRequested (OrvaneNavBar* bar, OrvanePage* page) = 0;
        virtual void mainPageRequested (OrvaneNavBar* bar) = 0;
    };

    /** Takes the preset bar (with the pages it owns) and listens to it. The processor
        gives the "UI Scale" parameter; null means scale 1. */
    OrvaneNavBar (OrvaneAudioProcessor* processor, std::unique_ptr<PresetBarSlot> presetBar);
    ~OrvaneNavBar() override;

    /** Called by the editor every time a page becomes current; null for no page. */
    void setCurrentPage (OrvanePage* page, bool isMainPage);

    void addListener (Listener* listener) { listeners.addIfNotAlreadyThere (listener); }
    void removeListener (Listener* listener) { listeners.removeFirstMatchingValue (listener); }

    PresetBarSlot& getPresetBar() const noexcept { return *presetBar; }
    OrvanePage::NavigationComponent* getNavigationComponent() const noexcept { return navigationComponent; }

    void paint (juce::Graphics& g) override;
    /** The bar's panel colour, which it fills itself with. */
    juce::Colour getBackdropColour() const override;
    void resized() override;

    void pageRequested (PresetBarSlot* bar, OrvanePage* page) override;
    void closePageRequested (PresetBarSlot* bar) override;

private:
    float getScale() const;

    OrvaneAudioProcessor* const processor;
    std::unique_ptr<PresetBarSlot> presetBar;
    OrvanePage::NavigationComponent* navigationComponent = nullptr;
    bool isMainPage = true;
    juce::Array<Listener*> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneNavBar)
};
