#include "RyTestSupport.h"

#include <OwnerOnlyPropertiesFile.h>

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace rytest;

namespace
{
/** The names of the files in `folder` whose mode or owner changed while `fn` ran. A file's
    mode is set when it is created and changes only through an event seen here, so a file
    that ends 0600 without one was owner-only from its first byte. */
juce::StringArray filesWhoseModeChangedDuring (const juce::File& folder, const std::function<void()>& fn)
{
    const int watcher = ::inotify_init1 (IN_NONBLOCK | IN_CLOEXEC);
    EXPECT_GE (watcher, 0);
    EXPECT_GE (::inotify_add_watch (watcher, folder.getFullPathName().toRawUTF8(), IN_ATTRIB), 0);
    fn();

    juce::StringArray changed;
    alignas (inotify_event) char buffer[4096];

    for (auto n = ::read (watcher, buffer, sizeof (buffer)); n > 0; n = ::read (watcher, buffer, sizeof (buffer)))
        for (char* p = buffer; p < buffer + n;)
        {
            const auto* event = reinterpret_cast<const inotify_event*> (p);
            // The folder's own mode is its business, not the file's.
            if (event->len > 0)
                changed.add (event->name);

            p += sizeof (inotify_event) + event->len;
        }

    ::close (watcher);
    return changed;
}
} // namespace

TEST (OwnerOnlyPropertiesFile, EverySaveWritesAFileThatWasNeverReadableByOthers)
{
    onMessageThread ([] {
        TempFolder data;
        const auto file = data.folder.getChildFile (".properties");
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        const auto oldMask = ::umask (022);

        {
            ry::OwnerOnlyPropertiesFile properties (file, options);
            properties.setValue ("should_run_tutorial", "false");
            properties.setValue ("layout", "<columns><column width=\"40\"/></columns>");

            // The first save creates the file, a later one replaces it.
            for (auto value : { "Verbosity_Low", "Verbosity_High" })
            {
                properties.setValue ("last_saved_verbosity_level", value);
                EXPECT_TRUE (
                    filesWhoseModeChangedDuring (data.folder, [&] { EXPECT_TRUE (properties.saveOwnerOnly()); }).isEmpty());
                EXPECT_EQ (modeOf (file), 0600);
            }
        }

        ::umask (oldMask);
        juce::Array<juce::File> leftovers;
        data.folder.findChildFiles (leftovers, juce::File::findFiles, false, "*.tmp-*");
        EXPECT_TRUE (leftovers.isEmpty());

        // What it wrote reads back as JUCE's own properties file, XML values included.
        juce::PropertiesFile reread (file, options);
        EXPECT_EQ (reread.getValue ("last_saved_verbosity_level"), "Verbosity_High");
        EXPECT_EQ (reread.getValue ("should_run_tutorial"), "false");
        EXPECT_EQ (reread.getXmlValue ("layout")->getChildByName ("column")->getIntAttribute ("width"), 40);
    });
}
