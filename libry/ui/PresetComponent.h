#pragma once

#include "IconButtons.h"
#include "Preset.h"

#include <array>
#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>

namespace ry
{
/** One row of the preset table: a selection mark and the preset's id, name and author,
    laid out on the header's column widths. Follows its preset's selection and reports
    clicks with their modifier keys. Message thread only. */
class PresetComponent : public juce::Component, public Preset::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void presetComponentClicked (PresetComponent&, const juce::ModifierKeys&) = 0;
    };

    explicit PresetComponent (std::shared_ptr<Preset> rowPreset);
    ~PresetComponent() override;

    Preset& getPreset() { return *preset; }
    /** Shows another preset in this row (a table reuses its rows as it scrolls). */
    void setPreset (std::shared_ptr<Preset> rowPreset);
    void setColumnWidths (const std::vector<int>& widths);
    void addListener (Listener* l) { listeners.add (l); }

    void mouseUp (const juce::MouseEvent&) override;
    void lookAndFeelChanged() override;
    void resized() override;
    void presetChanged (Preset&) override;

    std::shared_ptr<Preset> preset;
    const int spacing = 2;
    SelectorButton selectorButton;
    juce::Label idLabel, nameLabel, authorLabel;

private:
    void applySelectionLook();

    std::array<int, 3> columnWidths {};
    juce::ListenerList<Listener> listeners;
};
} // namespace ry
