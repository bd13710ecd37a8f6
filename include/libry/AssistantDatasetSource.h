#pragma once

#include <string>

namespace ry
{
/** Implemented by a host whose presets the assistant can read and load.
    Called on the message thread. */
class AssistantDatasetSource
{
public:
    virtual ~AssistantDatasetSource() = default;

    /** The host's presets as a JSON array, UTF-8 encoded. */
    virtual std::string getDatasetPresets() { return {}; }

    /** Loads the preset with the given id (UTF-8). */
    virtual void loadDatasetPreset (const std::string& presetId) { (void) presetId; }
};
} // namespace ry
