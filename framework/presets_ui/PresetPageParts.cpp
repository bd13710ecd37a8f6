/*
 * Builds the optional ACTIVE switch and shortens a tag list to a label's width, measured in the
 * font the label is drawn with.
 */
#include "PresetPageParts.h"
#include "PresetBrowserText.h"
#include "ScaledPreview.h"

#include <gui/SharedControlTexts.h>

namespace PresetPageParts
{
std::unique_ptr<FilledToggleButton> makeActiveSwitch (OrvaneParameterBool* active, ManagedTimerSource& timers,
                                                      OrvaneParameterFloat* uiScale)
{
    if (active == nullptr)
        return nullptr;
    auto button = std::make_unique<FilledToggleButton> (*active, &timers, uiScale);
    button->setName ("Active");
    button->setButtonText ("ACTIVE");
    button->setTooltip (SharedControlTexts::activeTooltip);
    button->backgroundAlpha = 0.0f;
    return button;
}

void fitTagsIntoLabel (juce::Label& label, const juce::StringArray& tags)
{
    ScaledPreview::styleEmpty (label, tags.isEmpty());
    if (tags.isEmpty())
    {
        label.setText ("empty", juce::dontSendNotification);
        // Clears the tooltip that an earlier, non-empty list may have left.
        label.setTooltip ({});
        return;
    }
    const auto font = label.getLookAndFeel().getLabelFont (label);
    // The label's width is read once here, so it needs its bounds before the call and a new fit
    // after a resize. Text widths are rounded up: 40.2 counts as 41 pixels.
    const auto summary = PresetBrowserText::summariseTags (
        tags, label.getWidth(), [&font] (const juce::String& t) { return (int) std::ceil (font.getStringWidthFloat (t)); });
    label.setText (summary.shown, juce::dontSendNotification);
    label.setTooltip (summary.tooltip);
}
} // namespace PresetPageParts
