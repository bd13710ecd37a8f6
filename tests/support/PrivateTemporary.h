#pragma once

#include <juce_core/juce_core.h>

#include <stdexcept>
#include <string>

#include <stdlib.h>
#include <unistd.h>

/** Temporary folders and files for tests, fixtures and benchmarks, each made for the
    calling process alone.

    ctest starts many test processes at once, and other runs of the suite may share the
    machine: a name that is first picked and then created (a fixed name, one with the
    process id, or juce::File::getNonexistentChildFile) can be handed to two processes,
    and the first one done deletes it under the other. mkdtemp and mkstemps pick the
    name and create the entry in one step, owner-only, so no two callers ever share one.
    Header-only, so that every copy of JUCE (the framework's, each product's, libry's)
    can use it. */
namespace PrivateTemporary
{
inline std::string patternIn (const juce::File& parent, const juce::String& prefix, const juce::String& suffix = {})
{
    return parent.getChildFile (prefix + "-XXXXXX" + suffix).getFullPathName().toStdString();
}

inline juce::File systemTemporaryFolder()
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory);
}

/** A new empty folder named `<prefix>-XXXXXX` in `parent` (the system's temporary
    folder unless given), mode 0700. Throws when none can be made. */
inline juce::File makeFolder (const juce::String& prefix, const juce::File& parent = systemTemporaryFolder())
{
    auto pattern = patternIn (parent, prefix);
    if (::mkdtemp (pattern.data()) == nullptr)
        throw std::runtime_error ("cannot create a temporary folder like " + pattern);
    return juce::File (juce::String (juce::CharPointer_UTF8 (pattern.c_str())));
}

/** A new empty file named `<prefix>-XXXXXX<suffix>` in `parent`, mode 0600. Throws
    when none can be made. */
inline juce::File makeFile (const juce::String& prefix, const juce::String& suffix = {},
                            const juce::File& parent = systemTemporaryFolder())
{
    auto pattern = patternIn (parent, prefix, suffix);
    const int fd = ::mkstemps (pattern.data(), (int) suffix.getNumBytesAsUTF8());
    if (fd < 0)
        throw std::runtime_error ("cannot create a temporary file like " + pattern);
    ::close (fd);
    return juce::File (juce::String (juce::CharPointer_UTF8 (pattern.c_str())));
}
} // namespace PrivateTemporary

/** A private temporary folder that lives as long as this object; removed with all it
    holds when it goes. */
class PrivateTemporaryFolder
{
public:
    explicit PrivateTemporaryFolder (const juce::String& prefix = "orvane-test") : folder (PrivateTemporary::makeFolder (prefix))
    {
    }
    ~PrivateTemporaryFolder() { folder.deleteRecursively(); }

    const juce::File& getFile() const noexcept { return folder; }

    PrivateTemporaryFolder (const PrivateTemporaryFolder&) = delete;
    PrivateTemporaryFolder& operator= (const PrivateTemporaryFolder&) = delete;

private:
    juce::File folder;
};

/** A private temporary file, created empty, that lives as long as this object. */
class PrivateTemporaryFile
{
public:
    explicit PrivateTemporaryFile (const juce::String& prefix = "orvane-test", const juce::String& suffix = {})
        : file (PrivateTemporary::makeFile (prefix, suffix))
    {
    }
    ~PrivateTemporaryFile() { file.deleteFile(); }

    const juce::File& getFile() const noexcept { return file; }

    PrivateTemporaryFile (const PrivateTemporaryFile&) = delete;
    PrivateTemporaryFile& operator= (const PrivateTemporaryFile&) = delete;

private:
    juce::File file;
};
