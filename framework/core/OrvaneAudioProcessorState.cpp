// Host state, processor state, MIDI-mapping persistence, programs and interface
// messages of OrvaneAudioProcessor; the state code fills these in.
#include "core/OrvaneAudioProcessor.h"

#include "core/OrvaneIdentifiers.h"

// Deletes nothing, so null is the one pointer it accepts; the assertion stops a debug build on any
// other.
void OrvaneAudioProcessor::MidiMappingsDeleter::operator() (MidiMappings* mappings) const noexcept
{
    // No holder is created before its type exists.
    jassert (mappings == nullptr);
    // jassert expands to nothing in a release build, which would leave the parameter unused and
    // raise a warning.
    juce::ignoreUnused (mappings);
}

bool OrvaneAudioProcessor::shouldStoreSchn() { return false; }
bool OrvaneAudioProcessor::getSchn() { return false; }
void OrvaneAudioProcessor::setSchn (bool) {}

juce::File OrvaneAudioProcessor::getUserGuideFile()
{
    // The product folder's name serves twice, as the folder and as the start of the file name:
    // "Demo" gives Demo/Demo User Guide.pdf. getChildFile only builds a path, so the caller must
    // check that the file exists.
    return getUserDataFolder().getChildFile (productFolderName).getChildFile (productFolderName + " User Guide.pdf");
}

void OrvaneAudioProcessor::randomiseParameters() {}

juce::var OrvaneAudioProcessor::getStateAsVar() { return juce::var (new juce::DynamicObject()); }
void OrvaneAudioProcessor::setStateFromVar (const juce::var&, bool, bool) {}
bool OrvaneAudioProcessor::shouldRestoreMidiMappings (bool) { return true; }

// Matches the whole identifier, case included, against a fixed list and stops at the first hit.
bool OrvaneAudioProcessor::isParameterExcluded (const juce::String& identifier)
{
    // The list holds plain character pointers; with a juce::String on the left, == compares the
    // text and not the addresses.
    for (auto* id : { OrvaneIds::active, OrvaneIds::useOpenGL, OrvaneIds::showMeters, OrvaneIds::meterBrightness,
                      OrvaneIds::legacyMeters, OrvaneIds::colourScheme, OrvaneIds::uiScale })
        if (identifier == id)
            return true;

    // An identifier outside the list counts as not excluded, so a new parameter is included until
    // its id is added above.
    return false;
}

bool OrvaneAudioProcessor::isHostOnlyParameter (const juce::String&) { return false; }
juce::var OrvaneAudioProcessor::parameterGroupToVar (const juce::AudioProcessorParameterGroup&) { return juce::var (new juce::DynamicObject()); }
bool OrvaneAudioProcessor::shouldSkipParameterInState (const juce::String&) { return false; }
bool OrvaneAudioProcessor::shouldRandomiseToDefault (const juce::String&) { return false; }
void OrvaneAudioProcessor::setParameterValue (juce::RangedAudioParameter&, float, const juce::var&, const juce::var&) {}
void OrvaneAudioProcessor::resetParameterToDefault (juce::RangedAudioParameter&, const juce::var&, const juce::var&, bool) {}
void OrvaneAudioProcessor::applyLegacyParameter (const juce::String&, float) {}
void OrvaneAudioProcessor::applyUnknownParameter (const juce::String&, float) {}
void OrvaneAudioProcessor::stateRestored() {}
void OrvaneAudioProcessor::audioProcessorParameterChanged (juce::AudioProcessor*, int, float) {}

void OrvaneAudioProcessor::getStateInformation (juce::MemoryBlock&) {}
void OrvaneAudioProcessor::setStateInformation (const void*, int) {}

// Some hosts cope badly with a count of zero, so a processor without programs still reports one.
int OrvaneAudioProcessor::getNumPrograms() { return 1; }
// With a count of one, 0 is the only valid index.
int OrvaneAudioProcessor::getCurrentProgram() { return 0; }
void OrvaneAudioProcessor::setCurrentProgram (int) {}
const juce::String OrvaneAudioProcessor::getProgramName (int) { return {}; }
void OrvaneAudioProcessor::changeProgramName (int, const juce::String&) {}
