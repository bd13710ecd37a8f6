#pragma once

#include <gui/OrvaneLabel.h>
#include <presets/OrvanePresetManager.h>

#include <functional>

/** The library's banks panel: an "All Banks" tile, then one tile per bank with its
    artwork, name and preset count. A click restricts the browse filters to that bank
    (or lifts the restriction). Message thread. */
class LibraryBanksSection : public juce::Component
{
public:
    class BankComponent : public juce::Component
    {
    public:
        BankComponent (LibraryBanksSection& owner, std::shared_ptr<OrvanePresetManager::Bank> bank, bool selected, int count,
                       OrvaneParameterFloat* uiScale);

        void mouseUp (const juce::MouseEvent&) override;
        void lookAndFeelChanged() override;
        void paint (juce::Graphics&) override;
        void paintOverChildren (juce::Graphics&) override;
        void resized() override;

        LibraryBanksSection& owner;
        const std::shared_ptr<OrvanePresetManager::Bank> bank;
        OrvaneParameterFloat* uiScale;
        std::unique_ptr<juce::Component> artwork;
        OrvaneLabel nameLabel;
        const bool selected;
        const int count;
    };

    struct TileGrid
    {
        int tileW = 0, tileH = 0, gap = 0, rowGap = 0, columns = 1;
        juce::Rectangle<int> allBanks;
        std::vector<juce::Rectangle<int>> tiles;
        int contentHeight = 0;
    };
    /** Where the tiles go in an inner area of innerW x innerH for n bank tiles. Pure. */
    static TileGrid layoutTiles (int innerW, int innerH, int numBankTiles, float scale);

    explicit LibraryBanksSection (OrvaneParameterFloat* uiScale);

    /** Builds the tiles: All Banks, then each bank; selectedBank null means All Banks. */
    void setBanks (const std::vector<std::shared_ptr<OrvanePresetManager::Bank>>& banks,
                   const std::shared_ptr<OrvanePresetManager::Bank>& selectedBank, int numPresets);

    void paint (juce::Graphics&) override;
    void resized() override;

    /** A tile was clicked: its bank, or null for All Banks. */
    std::function<void (std::shared_ptr<OrvanePresetManager::Bank>)> onBankClicked;

    OrvaneParameterFloat* uiScale;
    juce::Viewport viewport;
    juce::Component content;
    juce::OwnedArray<BankComponent> tiles;
};
