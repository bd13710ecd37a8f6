#pragma once

#include <Auth.h>
#include <SessionFileAccess.h>

#include <juce_data_structures/juce_data_structures.h>

#include <sys/stat.h>

namespace ry
{
/** A juce::PropertiesFile that only its owner may read or write, like the session
    file beside it: the user's choices are nobody else's business.

    JUCE's own save creates its temporary file with the process's default permissions
    (readable by all, commonly): this one writes the same XML through a temporary created
    owner-only before any byte is written, then renamed into place, so the file is never
    readable by others, not even for a moment. The data folder is made owner-only too
    (created so when missing); a folder that is not the user's own, or a link, gets no
    file at all. A file left wider by an older writer is narrowed when it is opened.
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

        if (! writeOwnerOnlyFile (getFile(), asXml()))
            return false;

        setNeedsToBeSaved (false);
        return true;
    }

private:
    /** The properties as juce::PropertiesFile stores them in XML: a value that is XML
        itself is kept as an element, any other as an attribute. */
    juce::String asXml()
    {
        juce::XmlElement doc ("PROPERTIES");
        auto& all = getAllProperties();

        for (int i = 0; i < all.size(); ++i)
        {
            auto* e = doc.createNewChildElement ("VALUE");
            e->setAttribute ("name", all.getAllKeys()[i]);

            if (auto element = juce::parseXML (all.getAllValues()[i]))
                e->addChildElement (element.release());
            else
                e->setAttribute ("val", all.getAllValues()[i]);
        }

        return doc.toString();
    }

    // JUCE's own delayed save lands here.
    void timerCallback() override { saveOwnerOnly(); }

    void restrictToOwner()
    {
        if (getFile().existsAsFile())
            ::chmod (getFile().getFullPathName().toRawUTF8(), S_IRUSR | S_IWUSR);
    }
};
} // namespace ry
