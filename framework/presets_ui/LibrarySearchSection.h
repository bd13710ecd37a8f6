#pragma once

#include "PresetSearchBar.h"

#include <gui/FilledButton.h>

/** The library's search row: BANKS, the search bar and FILTERS, joined by two thin
    connector lines whose opacity shows which filters are set. Message thread. */
class LibrarySearchSection : public juce::Component
{
public:
    /** A one-pixel line in the accent colour. */
    class Connector : public juce::Component
    {
    public:
        void paint (juce::Graphics& g) override { g.fillAll (findColour (0x20000002)); }
    };

    LibrarySearchSection (OrvaneParameterFloat* uiScale, DelayedCallScheduler& scheduler);

    void paint (juce::Graphics&) override;
    void resized() override;

    OrvaneParameterFloat* uiScale;
    FilledButton banksButton;
    Connector leftConnector;
    PresetSearchBar searchBar;
    Connector rightConnector;
    FilledButton filtersButton;
};
