#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The vector icons of the preset browser, each in small units of its own; the path
    buttons scale them into their bounds. Every place that shows one of these shapes
    takes it from here. */
namespace PresetIcons
{
juce::Path makeHeartPath();
juce::Path makePresetIcon();
juce::Path makeAsteriskPath();
juce::Path makeFunnelPath();
juce::Path makeCategoryIcon();
juce::Path makeBankIcon();
juce::Path makeAuthorIcon();
/** Even-odd filled: the hole is a circle inside the outline. */
juce::Path makeTagIcon();
juce::Path makeMagnifierPath();
juce::Path makeLeftTriangle();
juce::Path makeRightTriangle();

/** Filled shapes in opaque black for the preset bar's icon buttons. */
std::unique_ptr<juce::Drawable> makeUndoDrawable();
std::unique_ptr<juce::Drawable> makeRedoDrawable();
std::unique_ptr<juce::Drawable> makeLibraryDrawable();
std::unique_ptr<juce::Drawable> makeSaveDrawable();
std::unique_ptr<juce::Drawable> makeSettingsDrawable();

/** Square drawings (1536 units) in opaque black for the bank tiles. */
std::unique_ptr<juce::Drawable> makeAllBanksArtwork();
std::unique_ptr<juce::Drawable> makeFactoryArtwork();
std::unique_ptr<juce::Drawable> makeUserArtwork();
std::unique_ptr<juce::Drawable> makeGenericBankArtwork();
} // namespace PresetIcons
