#pragma once

#include <juce_core/juce_core.h>

/** The file a render goes to, written so that nothing is lost when it fails: the
    audio goes to a temporary file in the target's own folder, which replaces the
    target by a rename only once it is complete; on failure (or Ctrl-C) the
    temporary file is removed and any earlier file at the target stays as it was.
    Main thread. */
class OutputFile
{
public:
    OutputFile() = default;
    ~OutputFile();

    OutputFile (const OutputFile&) = delete;
    OutputFile& operator= (const OutputFile&) = delete;

    /** Why `target` cannot take a render of `input` ("" when it can): it is the input
        itself (by path, link or inode), or it exists and is not a regular file
        (a folder, FIFO or device is never replaced). `input` may be a null File. */
    static juce::String checkTarget (const juce::File& target, const juce::File& input);

    /** Creates the temporary file beside `target`. False with the OS error filled in. */
    bool open (const juce::File& target, juce::String& error);

    /** The open temporary file's descriptor, for the writer. */
    int getDescriptor() const noexcept { return fd; }

    /** Closes the temporary file and renames it over the target. False with the OS
        error filled in; the temporary file is then removed. */
    bool commit (juce::String& error);

    /** Removes the temporary file (also done by the destructor if not committed). */
    void discard();

private:
    juce::File target;
    juce::String temporaryPath;
    int fd = -1;
};
