/*
 * Implements the chooser interface with the platform's own file dialog. Opening and saving differ
 * only in their flags; both go through launch(), which returns at once and delivers the chosen
 * file to the callback later.
 */
#include "PresetFileChooser.h"

namespace
{
class SystemChooser : public PresetFileChooser
{
public:
    void chooseFileToOpen (const juce::String& title, const juce::File& start, const juce::String& patterns,
                           Callback callback) override
    {
        launch (title, start, patterns, juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                std::move (callback));
    }

    void chooseFileToSave (const juce::String& title, const juce::File& initialFile, const juce::String& patterns,
                           Callback callback) override
    {
        launch (title, initialFile, patterns,
                juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                    | juce::FileBrowserComponent::warnAboutOverwriting,
                std::move (callback));
    }

private:
    void launch (const juce::String& title, const juce::File& start, const juce::String& patterns, int flags, Callback callback)
    {
        // Held in a member because the dialog outlasts this call and needs its chooser alive until
        // it closes. A further launch destroys the previous chooser, so one object serves one
        // dialog at a time.
        chooser = std::make_unique<juce::FileChooser> (title, start, patterns, true);
        chooser->launchAsync (flags, [callback = std::move (callback)] (const juce::FileChooser& fc) {
            // Cancelling leaves no results and passes an empty File, so the callback must check
            // for that before using it.
            callback (fc.getResults().isEmpty() ? juce::File() : fc.getResult());
        });
    }

    std::unique_ptr<juce::FileChooser> chooser;
};
} // namespace

std::unique_ptr<PresetFileChooser> PresetFileChooser::createSystemChooser()
{
    return std::make_unique<SystemChooser>();
}
