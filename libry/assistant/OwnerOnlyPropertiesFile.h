#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <sys/stat.h>

namespace ry
{
/** A juce::PropertiesFile that only its owner may read or write, like the session
    file beside it: the user's choices are nobody else's business.

    JUCE writes the file through a temporary file that it then renames into place,
    created with the process's default permissions; after every save the file is set
    back to owner-only. The data folder itself is owner-only, so nobody else can reach
    the file in between. Message thread, like any juce::PropertiesFile. */
class OwnerOnlyPropertiesFile : public juce::PropertiesFile
{
public:
    OwnerOnlyPropertiesFile (const juce::File& location, const Options& saving) : juce::PropertiesFile (location, saving)
    {
        restrictToOwner();
    }

    ~OwnerOnlyPropertiesFile() override { saveOwnerOnly(); }

    /** Saves unsaved changes and leaves the file owner-only. */
    bool saveOwnerOnly()
    {
        const auto saved = saveIfNeeded();
        restrictToOwner();
        return saved;
    }

private:
    // JUCE's own delayed save lands here.
    void timerCallback() override { saveOwnerOnly(); }

    void restrictToOwner()
    {
        if (getFile().existsAsFile())
            ::chmod (getFile().getFullPathName().toRawUTF8(), S_IRUSR | S_IWUSR);
    }
};
} // namespace ry
