#pragma once

#include <juce_core/juce_core.h>

/** What the family's editors say about the controls every product shares, so that a
    user who knows one product reads the same words in the others: the tooltips of the
    ACTIVE and delta switches and the sentences the guided tours open their step on
    them with. */
namespace SharedControlTexts
{
inline constexpr const char* activeTooltip = "Bypasses All Plug-in Processing";
inline constexpr const char* deltaTooltip =
    "Subtracts the output from the input to play only the changes introduced by these settings.";

/** The tour's words on the two switches, naming the product whose changes delta plays;
    a product's step goes on after them with its own controls. */
inline juce::String tourSentences (const juce::String& productName)
{
    return "Active bypasses all processing. Delta subtracts the output from the input so you hear only what " + productName
           + " is changing";
}
} // namespace SharedControlTexts
