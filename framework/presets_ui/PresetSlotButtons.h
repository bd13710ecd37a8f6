#pragma once

#include <gui/FilledButton.h>

/** The A/B slot switch of the preset bar: draws "A / B" with the active slot at full
    opacity and the other at half. Message thread. */
class PresetSlotButton : public FilledButton
{
public:
    explicit PresetSlotButton (OrvaneParameterFloat* scale) : FilledButton ("SLOT", scale) {}

    /** 0 for A, 1 for B; repaints only on a change. */
    void setShownSlot (int slot);
    int getShownSlot() const noexcept { return shownSlot; }

    juce::String getShownText() const override { return "A / B"; }
    void drawButtonText (juce::Graphics&, juce::Rectangle<float> area) override;

private:
    int shownSlot = 0;
};

/** Copies the active slot into the other: "A > B" / "B > A", or "A = B" / "B = A" at
    half opacity while both slots hold the same state. Message thread. */
class PresetSlotCopyButton : public FilledButton
{
public:
    explicit PresetSlotCopyButton (OrvaneParameterFloat* scale) : FilledButton ("A > B", scale) {}

    /** Repaints only when either value changes. */
    void setState (int slot, bool identical);
    int getShownSlot() const noexcept { return shownSlot; }
    bool isIdentical() const noexcept { return identical; }
    juce::String getShownText() const override;

    void drawButtonText (juce::Graphics&, juce::Rectangle<float> area) override;

private:
    int shownSlot = 0;
    bool identical = false;
};
