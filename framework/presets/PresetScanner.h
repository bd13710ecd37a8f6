#pragma once

#include "presets/FactorySync.h"
#include "presets/PresetIndex.h"
#include "presets/PresetRootFiles.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

/** The background work of one preset manager: at start-up the factory sync and,
    unless the cache is current, a scan of the preset root; later a rescan on
    request. One thread at a time. What the thread finds waits here until the
    message thread takes it; the thread announces its progress by posting
    "scan_progress", "scan_completed" and "scan_skipped".

    A scan reads its files on a few helper threads (PresetFileReader), so the
    hasher and the validators are called from several threads at once. Whatever a
    completed scan costs in proportion to the library (the presets' keys, the cache
    ".cache") is made on the scanning thread before it announces the end, so that
    taking the result costs the message thread little however many files appeared.

    Also keeps the root hash that decides whether the cache is current, and writes
    that cache. */
class PresetScanner
{
public:
    /** Posts one of the scan messages; called on the scanning thread. */
    using MessagePoster = std::function<void (const juce::String&)>;

    PresetScanner (juce::File presetRoot, const Preset::Hasher& hasher, const Preset::Validator& presetValidator,
                   const Preset::Validator* legacyValidator, MessagePoster post);

    /** Cancels and joins the thread. */
    ~PresetScanner();

    /** Called on the scanning thread with a completed scan's list and keys before
        its end is announced: what the owner derives from them there, the message
        thread need not. */
    using Preparer = std::function<void (const PresetList&, const PresetLibrary::PresetIndex&)>;

    /** The preparer of the scans started from now on (none: nothing is prepared).
        Call while no thread runs. */
    void setPreparer (Preparer preparer) { prepare = std::move (preparer); }

    /** Clears the cancel mark and the progress; with forgetFound also what the
        last scan found. Call while no thread runs. */
    void resetProgress (bool forgetFound);

    /** Starts the thread with the factory sync of productFolderName, then a scan
        unless cacheLoaded and the root is unchanged. Throws when no thread can
        be started. */
    void startSyncAndScan (bool cacheLoaded, const juce::String& productFolderName);

    /** Starts the thread with a scan of the preset root alone. Throws when no
        thread can be started. */
    void startScan();

    /** Asks a running thread to stop and joins it. */
    void cancelAndJoin();

    /** Joins a thread that has ended or is about to; message thread. */
    void join();

    /** True from a thread's start until it has been joined. Any thread. */
    bool isScanning() const;

    float getProgress() const noexcept { return progress.load(); }
    int getNumFound() const noexcept { return numFound.load(); }

    /** What a completed scan found: the presets and their keys. */
    struct ScanResult
    {
        PresetList presets;
        PresetLibrary::PresetIndex index;
    };

    /** What the last completed scan found; its root hash becomes current. The cache
        already holds it. */
    ScanResult takeScanResult();

    /** Marks, for every later instance of this process, that a cache was found current. */
    void noteScanSkipped();

    juce::String getRootHash() const;
    void setRootHash (const juce::String& hash);

    /** Writes ".cache" from presets and the root hash. Any thread. */
    bool writeCache (const PresetList& presets) const;

    /** A copy of the last factory sync's outcome. Any thread. */
    FactorySyncResult getSyncResult() const;

    /** Clears the process-wide marks that let later instances skip the factory
        sync and the root-hash walk. */
    static void resetProcessWideState();

private:
    class Thread;

    void syncAndScan (bool cacheLoaded, const juce::String& productFolderName);
    void scan();
    void start (std::function<void()> body);
    bool writeCache (const PresetList& presets, const juce::String& hash) const;

    const juce::File presetRoot;
    const Preset::Hasher& hasher;
    const Preset::Validator& presetValidator;
    const Preset::Validator* legacyValidator;
    MessagePoster post;
    Preparer prepare;

    std::atomic<bool> cancelled { false };
    std::atomic<float> progress { 0.0f };
    std::atomic<int> numFound { 0 };

    PresetList found;
    PresetLibrary::PresetIndex foundIndex;
    juce::String rootHash, foundRootHash;
    mutable std::mutex resultMutex;

    FactorySyncResult syncResult;
    mutable std::mutex syncResultMutex;

    std::unique_ptr<Thread> thread;
    mutable std::mutex threadMutex; // guards thread, started on the host's thread and joined on the message thread
};
