// The processor state of OrvaneAudioProcessor: the JSON object of every
// parameter's plain value that host states, presets and the A/B slots carry,
// and the MIDI mapping table stored beside it.
#include "core/processor/OrvaneAudioProcessor.h"

#include "core/midi/MidiMappings.h"
#include "core/parameters/OrvaneParameterFloat.h"
#include "core/processor/OrvaneIdentifiers.h"
#include "presets/VarHelpers.h"

#include <cmath>
#include <unordered_map>

namespace
{
struct StringHash
{
    size_t operator() (const juce::String& s) const noexcept { return static_cast<size_t> (s.hash()); }
};

using ParameterIndex = std::unordered_map<juce::String, OrvaneParameter*, StringHash>;

/** Identifier to parameter, exact and case-sensitive; the first parameter wins. */
ParameterIndex makeParameterIndex (const juce::Array<juce::AudioProcessorParameter*>& parameters, bool includeSkipped)
{
    ParameterIndex index;

    for (auto* parameter : parameters)
        if (auto* orvane = dynamic_cast<OrvaneParameter*> (parameter))
            if (includeSkipped || ! orvane->skipStateRestore)
                index.emplace (orvane->getParameterID(), orvane);

    return index;
}

OrvaneParameter* find (const ParameterIndex& index, const juce::String& identifier)
{
    const auto it = index.find (identifier);
    return it != index.end() ? it->second : nullptr;
}

const juce::NamedValueSet& propertiesOf (const juce::var& object)
{
    static const juce::NamedValueSet none;
    auto* dynamicObject = object.getDynamicObject();
    return dynamicObject != nullptr ? dynamicObject->getProperties() : none;
}
} // namespace

void OrvaneAudioProcessor::MidiMappingsDeleter::operator() (MidiMappings* mappings) const noexcept
{
    delete mappings;
}

bool OrvaneAudioProcessor::shouldStoreSchn()
{
    return false;
}
bool OrvaneAudioProcessor::getSchn()
{
    return false;
}
void OrvaneAudioProcessor::setSchn (bool) {}

//==============================================================================
juce::var OrvaneAudioProcessor::getStateAsVar()
{
    const juce::ScopedLock lock (stateLock);

    auto* object = new juce::DynamicObject();
    juce::var state (object);
    object->setProperty (OrvaneIds::pluginId, productInfo.code);
    object->setProperty (OrvaneIds::pluginVersion, productInfo.version);

    const auto parameterValues = parameterGroupToVar (getParameterTree());

    for (const auto& member : propertiesOf (parameterValues))
        object->setProperty (member.name, member.value);

    return state;
}

juce::var OrvaneAudioProcessor::parameterGroupToVar (const juce::AudioProcessorParameterGroup& group)
{
    auto* object = new juce::DynamicObject();
    juce::var result (object);
    const auto groupName = group.getName();

    for (auto* parameter : group.getParameters (false))
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);

        if (ranged == nullptr)
            continue;

        // Inside a group the identifiers carry the group's name as a prefix; the
        // flattened state puts it back.
        auto key = ranged->getParameterID();

        if (groupName.isNotEmpty() && key.containsIgnoreCase (groupName))
            key = key.fromLastOccurrenceOf (groupName, false, true);

        key = key.trimStart();

        // A float parameter's own plain value is stored, not the one its normalised value
        // leads to: a restore then gives back the same bits (a -0.1 dB default is not
        // -0.100000381 dB after a round trip through a host that restores the state).
        if (! shouldSkipParameterInState (ranged->getParameterID()))
        {
            const auto* continuous = dynamic_cast<const OrvaneParameterFloat*> (ranged);
            const auto plain = continuous != nullptr ? continuous->getPlainValue() : ranged->convertFrom0to1 (ranged->getValue());
            object->setProperty (key, static_cast<double> (plain));
        }
    }

    for (auto* subgroup : group.getSubgroups (false))
        object->setProperty (subgroup->getName(), parameterGroupToVar (*subgroup));

    return result;
}

void OrvaneAudioProcessor::setStateFromVar (const juce::var& state, bool skipExcluded, bool legacyFormat)
{
    const juce::ScopedLock lock (stateLock);
    const RestoreGate::Scope restoring (restoreGate);
    parametersAboutToBeReplaced();

    const auto current = flattenObject (getStateAsVar());
    const auto incoming = flattenObject (state);
    const auto& currentMembers = propertiesOf (current);
    const auto& incomingMembers = propertiesOf (incoming);
    const auto& parameters = getParameters();

    // Parameters the incoming state lacks go back to their defaults first.
    const auto allParameters = makeParameterIndex (parameters, true);

    for (const auto& member : currentMembers)
        if (! incomingMembers.contains (member.name))
            if (auto* parameter = find (allParameters, member.name.toString()))
                resetParameterToDefault (*parameter, current, incoming, skipExcluded);

    const auto restorable = makeParameterIndex (parameters, false);

    const auto isSkipped = [&] (const juce::String& identifier) {
        return (skipExcluded && isParameterExcluded (identifier)) || (isHostOnlyParameter (identifier) && ! restoringFromHost);
    };

    // Values under names that are no parameter (older identifiers, the product
    // code and version) go to the product before any parameter is set.
    for (const auto& member : incomingMembers)
    {
        const auto identifier = member.name.toString();

        if (isSkipped (identifier) || find (restorable, identifier) != nullptr)
            continue;

        const auto value = static_cast<float> (member.value);

        if (legacyFormat)
            applyLegacyParameter (identifier, value);
        else
            applyUnknownParameter (identifier, value);
    }

    for (const auto& member : incomingMembers)
    {
        const auto identifier = member.name.toString();

        if (isSkipped (identifier))
            continue;

        auto* parameter = find (restorable, identifier);

        if (parameter == nullptr)
            continue;

        auto value = static_cast<float> (member.value);

        // A project file can hold anything; a value that is not a number would
        // reach the engines as NaN, so it leaves the parameter as it is.
        if (! std::isfinite (value))
            continue;

        // The older format stored normalised values.
        if (legacyFormat)
            value = parameter->legacyRange.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, value));

        setParameterValue (*parameter, value, current, incoming);
    }

    stateRestored();
    clearUndoHistory();
    updateHostDisplay();
    editorNotices.post (EditorNotice::stateRestored);
    // Listeners of the processor outside the editor hear of every applied state as well.
    sendActionMessage (OrvaneIds::processorStateRestored);
    hostEchoes.restored (! juce::MessageManager::existsAndIsCurrentThread(),
                         [&parameters] (int index) { return parameters[index]->getValue(); });
}

bool OrvaneAudioProcessor::isParameterExcluded (const juce::String& identifier)
{
    for (auto* id : { OrvaneIds::active, OrvaneIds::useOpenGL, OrvaneIds::showMeters, OrvaneIds::meterBrightness,
                      OrvaneIds::legacyMeters, OrvaneIds::colourScheme, OrvaneIds::uiScale })
        if (identifier == id)
            return true;

    return false;
}

bool OrvaneAudioProcessor::isHostOnlyParameter (const juce::String&)
{
    return false;
}
bool OrvaneAudioProcessor::shouldSkipParameterInState (const juce::String&)
{
    return false;
}

void OrvaneAudioProcessor::setParameterValue (juce::RangedAudioParameter& parameter, float plainValue, const juce::var&,
                                              const juce::var&)
{
    if (auto* orvane = dynamic_cast<OrvaneParameter*> (&parameter))
    {
        orvane->setPlainValueWithGesture (plainValue);
        return;
    }

    const auto normalised = parameter.convertTo0to1 (plainValue);

    parameter.beginChangeGesture();
    parameter.setValue (normalised);
    parameter.sendValueChangedMessageToListeners (normalised);
    parameter.endChangeGesture();
}

void OrvaneAudioProcessor::resetParameterToDefault (juce::RangedAudioParameter& parameter, const juce::var&, const juce::var&,
                                                    bool skipExcluded)
{
    auto* orvane = dynamic_cast<OrvaneParameter*> (&parameter);

    if (orvane == nullptr)
        return;

    const auto identifier = orvane->getParameterID();

    if (skipExcluded && isParameterExcluded (identifier))
        return;

    if (isHostOnlyParameter (identifier) && ! restoringFromHost)
        return;

    // A float parameter's default is kept in plain units: set as it is, it comes back
    // exactly, where its normalised value would lead to the nearest float.
    if (auto* continuous = dynamic_cast<OrvaneParameterFloat*> (orvane))
        continuous->setPlainValueWithGesture (continuous->defaultValue);
    else
        orvane->setValueWithGesture (orvane->getDefaultValue());
}

void OrvaneAudioProcessor::applyLegacyParameter (const juce::String& identifier, float value)
{
    // The older "meters" switch became "Use OpenGL"; set quietly, as the older
    // versions did, without a host gesture.
    if (identifier == OrvaneIds::legacyMeters && useOpenGLParameter != nullptr && std::isfinite (value))
        useOpenGLParameter->setValue (useOpenGLParameter->convertTo0to1 (juce::jlimit (0.0f, 1.0f, value)));
}

void OrvaneAudioProcessor::applyUnknownParameter (const juce::String&, float) {}
void OrvaneAudioProcessor::stateRestored() {}
void OrvaneAudioProcessor::parametersAboutToBeReplaced() {}

bool OrvaneAudioProcessor::isParameterChangeAnEdit (const juce::AudioProcessorParameter& parameter)
{
    const auto* orvane = dynamic_cast<const OrvaneParameter*> (&parameter);
    return orvane == nullptr || ! orvane->isReporting();
}

//==============================================================================
bool OrvaneAudioProcessor::shouldRestoreMidiMappings (bool)
{
    return true;
}

juce::var OrvaneAudioProcessor::getMidiMappingsAsVar()
{
    if (midiMappings == nullptr)
        return {};

    return midiMappings->toVar();
}

void OrvaneAudioProcessor::setMidiMappingsFromVar (const juce::var& value, bool fromPreset)
{
    const juce::ScopedLock lock (stateLock);

    if (midiMappings == nullptr || ! shouldRestoreMidiMappings (fromPreset))
        return;

    midiMappings->restoreFromVar (value);
}
