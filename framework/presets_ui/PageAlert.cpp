/*
 * Dims its whole area, centres a box on it and hands the answer to a callback instead of waiting
 * for it. show() sets the texts, stores the confirm action and reveals the component; both buttons
 * hide it, and confirming then runs the stored action. paint() and resized() both start from
 * getBox(), which keeps the drawing and the children aligned.
 */
#include "PageAlert.h"

#include <gui/WidgetDrawing.h>

namespace
{
constexpr int schemeBackground = 0x20000000, schemeText = 0x20000001;
}

PageAlert::PageAlert (OrvaneParameterFloat* scale)
    : titleLabel ("TITLE", {}, scale), messageLabel ("ALERT", {}, scale), dismissButton ("CANCEL", scale),
      confirmButton ("SAVE", scale), uiScale (scale)
{
    titleLabel.setJustificationType (juce::Justification::centred);
    messageLabel.setJustificationType (juce::Justification::centred);
    for (auto* child : std::initializer_list<juce::Component*> { &titleLabel, &messageLabel, &dismissButton, &confirmButton })
        addAndMakeVisible (child);
    dismissButton.onClick = [this] { hide(); };
    // The action is moved into a local before it runs, so it may call show() again: the new action
    // lands in confirmAction while the old one is still executing.
    confirmButton.onClick = [this] {
        hide();
        if (auto action = std::move (confirmAction))
            action();
    };
    setVisible (false);
}

void PageAlert::show (const juce::String& title, const juce::String& message, const juce::String& dismissText,
                      const juce::String& confirmText, std::function<void()> onConfirm)
{
    titleLabel.setText (title, juce::dontSendNotification);
    messageLabel.setText (message, juce::dontSendNotification);
    dismissButton.setButtonText (dismissText);
    dismissButton.setName (dismissText);
    confirmButton.setButtonText (confirmText);
    confirmButton.setName (confirmText);
    confirmButton.setVisible (confirmText.isNotEmpty());
    confirmAction = std::move (onConfirm);
    setVisible (true);
    toFront (false);
    // Becoming visible does not lay out the children, so this places them for the scale in force
    // now.
    resized();
}

void PageAlert::hide()
{
    setVisible (false);
}

// Centred on the component and not clipped to it: 900 x 600 at scale 1.5 gives a 450 x 300 box at
// (225, 150).
juce::Rectangle<int> PageAlert::getBox() const
{
    const auto s = WidgetDrawing::scaleOf (uiScale);
    const int w = (int) (300.0f * s), h = (int) (200.0f * s);
    return { getWidth() / 2 - (int) (150.0f * s), getHeight() / 2 - (int) (100.0f * s), w, h };
}

void PageAlert::paint (juce::Graphics& g)
{
    const auto s = WidgetDrawing::scaleOf (uiScale);
    const auto box = getBox();
    g.fillAll (juce::Colours::black.withAlpha ((juce::uint8) 0xcc));
    g.setColour (findColour (schemeBackground));
    g.fillRect (box);
    g.setColour (findColour (schemeBackground).interpolatedWith (findColour (schemeText), 0.2f));
    // The band's height must match the strip resized() gives the title.
    g.fillRect (box.withHeight (std::min ((int) (24.0f * s), box.getHeight())));
    g.setColour (findColour (schemeText));
    g.drawRect (box, 1);
}

// Cuts strips off the box in order, each limited to what is left. At scale 1 the title takes 24 of
// 200, the margins 32 on three sides and the buttons 20, leaving the message 236 x 124.
void PageAlert::resized()
{
    const auto s = WidgetDrawing::scaleOf (uiScale);
    auto box = getBox();
    titleLabel.setBounds (box.removeFromTop (std::min ((int) (24.0f * s), box.getHeight())));
    const int side = (int) (32.0f * s);
    box.removeFromLeft (std::min (side, box.getWidth()));
    box.removeFromRight (std::min (side, box.getWidth()));
    box.removeFromBottom (std::min (side, box.getHeight()));
    auto buttons = box.removeFromBottom (std::min ((int) (20.0f * s), box.getHeight()));
    dismissButton.setBounds (buttons.removeFromLeft (std::min ((int) (60.0f * s), buttons.getWidth())));
    confirmButton.setBounds (buttons.removeFromRight (std::min ((int) (60.0f * s), buttons.getWidth())));
    messageLabel.setBounds (box);
}
