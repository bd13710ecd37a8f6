// Preset::applyTo lives apart from the file format so that the format can be
// used without the processor.
#include "presets/Preset.h"

#include "presets/PresetHost.h"
#include "presets/VarHelpers.h"

bool Preset::applyTo (PresetHost& processor, bool skipExcluded, const Validator* validator)
{
    const auto content = readVerifiedContent (validator);

    if (! content)
        return false;

    if (legacy)
    {
        processor.setStateFromVar (*content, skipExcluded, true);
    }
    else
    {
        processor.setStateFromVar (getVarProperty (*content, "processor_state", {}), skipExcluded, false);
        processor.setMidiMappingsFromVar (getVarProperty (*content, "midi_mappings", {}), true);
    }

    if (! quiet)
        processor.presetApplied (getName());

    return true;
}
