#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** The file a render goes to, written so that nothing is lost when it fails: the
    audio goes to a temporary file in the target's own folder, which replaces the
    target by a rename only once it is complete; on failure (or Ctrl-C) the
    temporary file is removed and any earlier file at the target stays as it was.
    A temporary file is named ".<target name>.orvane-render-<process id>-<random>"
    (the target's name cut short where the whole would not fit the folder's limit)
    and stays locked (flock) by its render until it is renamed or removed: a run
    killed outright (SIGKILL, a power cut) leaves one that nobody holds, which the
    next run in that folder recognises as stale and removes. The lock, not the
    process id, decides, since a render in another PID namespace (a container)
    shows a number that means nothing here. Main thread. */
class OutputFile
{
public:
    OutputFile() = default;
    ~OutputFile();

    OutputFile (const OutputFile&) = delete;
    OutputFile& operator= (const OutputFile&) = delete;

    /** A file the tool reads, which no output may replace. */
    struct ProtectedInput
    {
        juce::File file;
        const char* role; // "input file", "sidechain file"
    };

    /** Why `target` cannot take a render ("" when it can): it is one of the inputs
        (by path, link or inode), it is a symbolic link that leads back to itself, it
        exists and is not a regular file (a folder, FIFO or device is never replaced),
        or it exists and the user may not write
        to it (a rename would replace it where the folder allows, as cp refuses to). */
    static juce::String checkTarget (const juce::File& target, const std::vector<ProtectedInput>& inputs);

    /** Removes the temporary files in `folder` that earlier runs of this tool left
        when they were killed (no render holds their lock) and returns their paths. */
    static juce::StringArray removeStaleTemporaries (const juce::File& folder);

    /** Creates the temporary file beside `target`. False with the OS error filled in. */
    bool open (const juce::File& target, juce::String& error);

    /** The file that open() will replace or create: the target with its links
        resolved, a dangling link followed to the file it names. */
    const juce::File& getTarget() const noexcept { return target; }

    /** The open temporary file's descriptor, for the writer. */
    int getDescriptor() const noexcept { return fd; }

    /** Closes the temporary file and renames it over the target. False with the OS
        error filled in; the temporary file is then removed. */
    bool commit (juce::String& error);

    /** Removes the temporary file of the render in progress, if any: for a process
        that is ending abruptly. Async-signal-safe. */
    static void removePendingTemporary() noexcept;

    /** Removes the temporary file (also done by the destructor if not committed). */
    void discard();

private:
    juce::File target;
    juce::String temporaryPath;
    int fd = -1;
};
