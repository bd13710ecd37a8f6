#pragma once

#include <gui/FilledButton.h>
#include <gui/OrvaneLabel.h>

#include <functional>

/** A box over the whole page that asks or tells something: a title band, a message
    and one or two buttons. Shown in place of a modal dialog (no modal loops in a
    plug-in). Message thread. */
class PageAlert : public juce::Component
{
public:
    explicit PageAlert (OrvaneParameterFloat* uiScale);

    /** Shows the alert; confirmText empty gives a single dismiss button. */
    void show (const juce::String& title, const juce::String& message, const juce::String& dismissText,
               const juce::String& confirmText, std::function<void()> onConfirm);
    void hide();

    void paint (juce::Graphics&) override;
    void resized() override;

    OrvaneLabel titleLabel, messageLabel;
    FilledButton dismissButton, confirmButton;

private:
    juce::Rectangle<int> getBox() const;
    OrvaneParameterFloat* uiScale;
    std::function<void()> confirmAction;
};
