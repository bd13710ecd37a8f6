#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** How the preset pages ask for a file: asynchronously (no modal loop), with an
    empty File when cancelled. The plug-in uses the system's dialog (JUCE's own
    where the desktop offers none); tests answer with a file of their choice.
    Message thread. */
class PresetFileChooser
{
public:
    using Callback = std::function<void (const juce::File&)>;

    virtual ~PresetFileChooser() = default;
    virtual void chooseFileToOpen (const juce::String& title, const juce::File& start, const juce::String& patterns,
                                   Callback callback) = 0;
    /** The system warns before an existing file of the chosen name is replaced. */
    virtual void chooseFileToSave (const juce::String& title, const juce::File& initialFile, const juce::String& patterns,
                                   Callback callback) = 0;

    static std::unique_ptr<PresetFileChooser> createSystemChooser();
};
