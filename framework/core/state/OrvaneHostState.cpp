// The host state chunk of OrvaneAudioProcessor: one JSON text with the processor
// state, the MIDI mappings, the preset name and the instance properties, padded
// with zero bytes to at least 1000 bytes.
#include "core/processor/OrvaneAudioProcessor.h"

#include "core/state/OrvaneHostStateText.h"
#include "core/processor/OrvaneIdentifiers.h"
#include "core/parameters/OrvaneParameterFloat.h"
#include "presets/OrvanePresetManager.h"

#include <algorithm>

namespace
{
constexpr size_t minimumChunkSize = 1000;

const juce::Identifier schnKey { "schn" };
const juce::Identifier propKey { "prop" };
const juce::Identifier dawmKey { "dawm" };
} // namespace

void OrvaneAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const juce::ScopedLock lock (stateLock);

    auto* object = new juce::DynamicObject();
    const juce::var chunk (object);

    object->setProperty (OrvaneIds::processorState, getStateAsVar());
    object->setProperty (OrvaneIds::midiMappings, getMidiMappingsAsVar());

    const auto& navigator = presetManager->getNavigator();

    if (const auto current = navigator.getCurrentPreset())
        object->setProperty (OrvaneIds::presetName, current->getFile().getFileNameWithoutExtension());
    else if (const auto restoredName = navigator.getRestoredPresetName(); restoredName.isNotEmpty())
        object->setProperty (OrvaneIds::presetName, restoredName);

    if (object->hasProperty (OrvaneIds::presetName) && navigator.isPresetModified())
        object->setProperty (OrvaneIds::presetModified, true);

    if (shouldStoreSchn())
        object->setProperty (schnKey, getSchn());

    object->setProperty (propKey, HostStateText::propertiesToXmlText (instanceProperties));

    juce::Array<juce::var> dawm;

    for (auto* parameter : getParameters())
        if (auto* floatParameter = dynamic_cast<OrvaneParameterFloat*> (parameter))
            if (floatParameter->listedUnderDawm)
                dawm.add (floatParameter->getParameterID());

    object->setProperty (dawmKey, dawm);

    juce::MemoryOutputStream text (256);
    juce::JSON::writeToStream (text, chunk);

    destData.setSize (std::max (text.getDataSize(), minimumChunkSize));
    destData.fillWith (0);
    destData.copyFrom (text.getData(), 0, text.getDataSize());
}

void OrvaneAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const juce::ScopedLock lock (stateLock);

    // Nothing from the block is applied until it has been read as a whole: a
    // block that cannot be read leaves the instance exactly as it was.
    juce::var chunk;

    try
    {
        chunk = HostStateText::parseChunk (data, sizeInBytes);
    }
    catch (const std::bad_alloc&)
    {
        // A host must never see an exception from a state restore.
        return;
    }

    auto* object = chunk.getDynamicObject();

    if (object == nullptr)
        return;

    const auto processorState = object->getProperty (OrvaneIds::processorState);
    const bool currentFormat = object->hasProperty (OrvaneIds::processorState);

    // (var::isObject() is also true for arrays.)
    if (currentFormat && processorState.getDynamicObject() == nullptr)
        return;

    if (! currentFormat && ! productInfo.acceptsCode (object->getProperty (OrvaneIds::legacyPluginId).toString()))
        return;

    restoringFromHost = true;

    if (currentFormat)
        setStateFromVar (processorState, false, false);
    else
        setStateFromVar (chunk, false, true);

    restoringFromHost = false;

    presetManager->sendActionMessage (OrvaneIds::refreshPreset);

    if (object->hasProperty (OrvaneIds::midiMappings))
        setMidiMappingsFromVar (object->getProperty (OrvaneIds::midiMappings), false);

    if (object->hasProperty (OrvaneIds::presetName))
        presetManager->getNavigator().setRestoredPresetName (object->getProperty (OrvaneIds::presetName).toString());

    // Older states carry no mark: their settings read as the named preset's.
    presetManager->getNavigator().setRestoredPresetModified (
        object->hasProperty (OrvaneIds::presetName) && static_cast<bool> (object->getProperty (OrvaneIds::presetModified)));

    if (object->hasProperty (schnKey))
        setSchn (static_cast<bool> (object->getProperty (schnKey)));

    if (object->hasProperty (propKey))
    {
        if (HostStateText::restorePropertiesFromXmlText (instanceProperties, object->getProperty (propKey).toString(),
                                                         presetManager->getPresetRoot()))
            presetManager->restoreFiltersFromProperties();
    }

    presetManager->sendActionMessage (OrvaneIds::resetSlots);
}
