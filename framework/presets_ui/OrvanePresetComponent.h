#pragma once

#include "ListenerSet.h"
#include <gui/OrvanePathButton.h>
#include <presets/Preset.h>

#include <array>
#include <memory>

class OrvaneParameterFloat;

/** One row of the library's results: a favourite heart and the preset's name,
    category, author and bank. It highlights under the pointer, shows the current
    preset in the accent colour and reports a click on the row (load) and on the
    heart (toggle favourite); the owner decides selection, hearts and widths.
    Message thread. */
class OrvanePresetComponent : public juce::Component, public juce::Button::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void presetClicked (OrvanePresetComponent*) {}
        virtual void favoriteClicked (OrvanePresetComponent*) {}
    };

    /** A text column that can show a dimmed italic placeholder ("no category"). */
    class PresetLabel : public juce::Label
    {
    public:
        explicit PresetLabel (OrvaneParameterFloat* scale) : uiScale (scale) {}
        void paint (juce::Graphics&) override;

        OrvaneParameterFloat* uiScale;
        bool isPlaceholder = false;
    };

    /** Column widths in unscaled units: heart, name, category, author, bank. */
    using ColumnWidths = std::array<int, 5>;

    /** Where each child goes for these widths, scale and row height. Pure. */
    static std::array<juce::Rectangle<int>, 5> layoutColumns (const ColumnWidths& widths, float scale, int height);

    OrvanePresetComponent (std::shared_ptr<Preset> preset, const juce::String& bankName, OrvaneParameterFloat* uiScale);

    void setSelected (bool shouldBeSelected);
    bool isSelected() const noexcept { return selected; }
    void setFavorite (bool isFavorite);
    bool isFavorite() const noexcept { return heart.isActive(); }
    void setColumnWidths (const ColumnWidths& widths);
    std::shared_ptr<Preset> getPreset() const { return preset; }

    void addListener (Listener* l) { listeners.add (l); }
    void removeListener (Listener* l) { listeners.remove (l); }

    void mouseUp (const juce::MouseEvent&) override;
    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    OrvaneClosedPathButton heart;
    PresetLabel nameLabel, categoryLabel, authorLabel, bankLabel;

private:
    void applySelectionLook();

    const std::shared_ptr<Preset> preset;
    OrvaneParameterFloat* uiScale;
    bool selected = false;
    ColumnWidths columnWidths {};
    ListenerSet<Listener> listeners;
};
