#pragma once

#include "presets/PresetRootFiles.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

/** Reads a list of preset files on a few worker threads and hands the presets
    back one by one in list order, so a scan keeps its order and its progress
    steps while parsing and hashing, which dominate a scan, run side by side.

    The read function is called on the worker threads, several at a time: it
    must keep no shared state (the library's hasher and validators are const and
    keep none). next() is called on one thread, the one that owns the reader. */
class PresetFileReader
{
public:
    /** Reads one file; null when it is no preset of this product. */
    using ReadFunction = std::function<std::shared_ptr<Preset> (const juce::File&)>;

    /** Starts reading at once. files and cancelled outlive the reader. */
    PresetFileReader (const std::vector<SafeFileAccess::TreeFile>& files, ReadFunction read, const std::atomic<bool>& cancelled,
                      int numThreads = defaultNumThreads());

    /** Stops the workers after the file each is reading, and joins them. */
    ~PresetFileReader();

    /** Waits for the next file in list order and gives its preset (null for an
        unreadable file). False once every file was handed out or when the scan
        was cancelled. */
    bool next (std::shared_ptr<Preset>& preset);

    /** A few threads: a scan runs beside the host's audio and the user's work. */
    static int defaultNumThreads();

private:
    void work();

    const std::vector<SafeFileAccess::TreeFile>& files;
    const ReadFunction read;
    const std::atomic<bool>& cancelled;

    std::atomic<size_t> nextToRead { 0 };
    std::atomic<bool> stopping { false };
    size_t nextToHandOut = 0;

    std::mutex mutex;
    std::condition_variable fileRead;
    PresetList presets;       // guarded by mutex
    std::vector<char> isRead; // guarded by mutex

    std::vector<std::thread> workers;
};
