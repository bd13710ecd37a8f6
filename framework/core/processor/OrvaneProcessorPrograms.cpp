// Programs, user guide, randomisation and the interface-setting messages of
// OrvaneAudioProcessor.
#include "core/processor/OrvaneAudioProcessor.h"

#include "core/processor/OrvaneIdentifiers.h"
#include "presets/OrvanePresetManager.h"

#include <cstdlib>

// Presets are handled by the preset library: the host sees one program.
int OrvaneAudioProcessor::getNumPrograms()
{
    return 1;
}
int OrvaneAudioProcessor::getCurrentProgram()
{
    return 0;
}
void OrvaneAudioProcessor::setCurrentProgram (int) {}
void OrvaneAudioProcessor::changeProgramName (int, const juce::String&) {}

const juce::String OrvaneAudioProcessor::getProgramName (int)
{
    // Hosts and validators expect every program to have a name (an LV2 host shows
    // it as the preset's label): the user's default preset, else the product.
    const juce::ScopedLock lock (stateLock);

    if (presetManager != nullptr)
        if (auto defaultPreset = presetManager->getDefaultPreset())
            if (auto name = defaultPreset->getName(); name.isNotEmpty())
                return name;

    return getName();
}

juce::File OrvaneAudioProcessor::getUserGuideFile()
{
    const auto folder = getUserDataFolder().getChildFile (productFolderName);
    const auto candidate = folder.getChildFile (productFolderName + " User Guide.pdf");

    if (candidate.existsAsFile())
        return candidate;

    auto guides = folder.findChildFiles (juce::File::findFiles, false, "*User Guide.pdf");

    if (guides.isEmpty())
        return candidate;

    // Directory listings come in no particular order; take the first by name so
    // that the same folder always gives the same guide.
    guides.sort();
    return guides.getFirst();
}

bool OrvaneAudioProcessor::shouldRandomiseToDefault (const juce::String&)
{
    return false;
}

void OrvaneAudioProcessor::randomiseParameters()
{
    presetManager->getNavigator().markRandomisedIfCurrent();

    for (auto* parameter : getParameters())
    {
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter);
        const auto identifier = withId != nullptr ? withId->getParameterID() : juce::String();

        if (isParameterExcluded (identifier))
            continue;

        const auto value = shouldRandomiseToDefault (identifier) ? parameter->getDefaultValue()
                                                                 : static_cast<float> (std::rand() % 10000) * 0.0001f;

        parameter->beginChangeGesture();
        parameter->setValue (value);
        parameter->sendValueChangedMessageToListeners (value);
        parameter->endChangeGesture();
    }

    clearUndoHistory();
    updateHostDisplay();
}

void OrvaneAudioProcessor::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int)
{
    beginUndoStep();
}

void OrvaneAudioProcessor::audioProcessorParameterChanged (juce::AudioProcessor*, int parameterIndex, float newValue)
{
    // Runs on whichever thread changed the parameter, the audio thread included: it
    // only sets flags, which the editor's tick takes on the message thread and the next
    // block's announcement on the audio thread.
    if (juce::MessageManager::existsAndIsCurrentThread())
        hostEchoes.noteReport (parameterIndex, newValue);
    if (announceEveryChangeOffTheAudioThread)
        offAudioThreadChanges.noteChange (parameterIndex);
    if (colourSchemeParameter != nullptr && parameterIndex == colourSchemeParameter->getParameterIndex())
        editorNotices.post (EditorNotice::colourScheme);
    else if (uiScaleParameter != nullptr && parameterIndex == uiScaleParameter->getParameterIndex())
        editorNotices.post (EditorNotice::uiScale);

    if (auto* assistant = getAssistantServer())
    {
        const auto& parameters = getParameters();

        if (juce::isPositiveAndBelow (parameterIndex, parameters.size()))
            assistant->settingsChanged (parameters[parameterIndex]->getName (100));
    }
}
