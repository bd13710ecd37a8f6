#pragma once

#include <SessionFileAccess.h>

#include <juce_data_structures/juce_data_structures.h>

#include <sys/stat.h>

namespace ry
{
/** A juce::PropertiesFile that only its owner may read or write, like the session
    file beside it: the user's choices are nobody else's business.

    JUCE writes the file through a temporary file that it then renames into place,
    created with the process's default permissions (readable by all, commonly), and only
    then can the file be set back to owner-only. So before every save the data folder is
    made owner-only (created so when missing): nobody else can reach the file inside it
    at any moment. A folder that is not the user's own, or a link, gets no file at all.
    Message thread, like any juce::PropertiesFile. */
class OwnerOnlyPropertiesFile : public juce::PropertiesFile
{
public:
    OwnerOnlyPropertiesFile (const juce::File& location, const Options& saving) : juce::PropertiesFile (location, saving)
    {
        if (location.getParentDirectory().isDirectory())
            SessionFileAccess::prepareFolder (location.getParentDirectory());

        restrictToOwner();
    }

    ~OwnerOnlyPropertiesFile() override { saveOwnerOnly(); }

    /** Saves unsaved changes and leaves the file owner-only. */
    bool saveOwnerOnly()
    {
        if (! needsToBeSaved())
            return true;

        if (SessionFileAccess::prepareFolder (getFile().getParentDirectory()).isNotEmpty())
            return false;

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
