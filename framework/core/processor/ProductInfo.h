#pragma once

#include <juce_core/juce_core.h>

/** What identifies one product build: its folder name, the name shown to users,
    the four-character code that marks its states and presets, and its version. */
struct ProductInfo
{
    juce::String folderName;
    juce::String displayName;
    juce::String code;
    juce::String version;

    static const ProductInfo& altivo();
    static const ProductInfo& tonalis();
    static const ProductInfo& percivo();
    static const ProductInfo& fervida();

    /** The product whose folder name is given, or nullptr. */
    static const ProductInfo* forFolderName (const juce::String& folderName);
};
