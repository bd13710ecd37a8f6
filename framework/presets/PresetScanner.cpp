/*
 * Runs the factory sync and the preset scan on a background thread and holds their results until
 * they are fetched. startSyncAndScan leads through syncAndScan to scan unless the stored root hash
 * shows the cache is current, while startScan goes to scan directly. Results pass between threads
 * under resultMutex, the sync outcome under syncResultMutex and the thread object under
 * threadMutex; the posted messages say when to look. After a cancel, resetProgress has to come
 * before the next start, because the cancel mark stays set.
 */
#include "presets/PresetScanner.h"

#include "presets/PresetFileReader.h"

namespace
{
// Deliberately process-wide: every instance of the product loaded by one host
// process shares them. Once a factory sync of the process has ended up to date
// or synced, later instances do not run it again; once an instance skipped its
// scan, later instances with a loaded cache skip the root-hash walk too.
std::atomic<bool> factorySyncDoneInProcess { false };
std::atomic<bool> scanSkippedInProcess { false };
}

/** Runs one body on its own thread; joined by the scanner. */
class PresetScanner::Thread : public juce::Thread
{
public:
    explicit Thread (std::function<void()> bodyToRun) : juce::Thread ("OrvanePresetManager"), body (std::move (bodyToRun)) {}

    // Waits without a time limit, and does so here because run() still uses body, which is gone by
    // the time the base destructor runs. The body watches the scanner's cancelled mark and not the
    // thread's exit signal, so without a prior cancel this waits for the whole scan.
    ~Thread() override { stopThread (-1); }

    void run() override { body(); }

private:
    std::function<void()> body;
};

//==============================================================================
PresetScanner::PresetScanner (juce::File root, const Preset::Hasher& contentHasher, const Preset::Validator& validator,
                              const Preset::Validator* legacy, MessagePoster poster)
    : presetRoot (std::move (root)), hasher (contentHasher), presetValidator (validator), legacyValidator (legacy),
      post (std::move (poster))
{
}

PresetScanner::~PresetScanner()
{
    // The thread's body holds a pointer to this scanner, so it has to end before the members go.
    cancelAndJoin();
}

void PresetScanner::resetProcessWideState()
{
    factorySyncDoneInProcess = false;
    scanSkippedInProcess = false;
}

void PresetScanner::resetProgress (bool forgetFound)
{
    // With the mark left over from cancelAndJoin, a new scan would stop early and post nothing.
    cancelled = false;
    progress = 0.0f;
    numFound = 0;

    if (forgetFound)
    {
        const std::lock_guard<std::mutex> lock (resultMutex);
        found.clear();
        foundIndex = {};
    }
}

void PresetScanner::startSyncAndScan (bool cacheLoaded, const juce::String& productFolderName)
{
    start ([this, cacheLoaded, productFolderName] { syncAndScan (cacheLoaded, productFolderName); });
}

void PresetScanner::startScan()
{
    start ([this] { scan(); });
}

void PresetScanner::start (std::function<void()> body)
{
    // The thread is in place before it runs: its completion message may reach the
    // message thread before this (host) thread returns from starting it.
    const std::lock_guard<std::mutex> lock (threadMutex);
    thread = std::make_unique<Thread> (std::move (body));

    if (! thread->startThread())
    {
        // Without the reset isScanning would go on reporting a thread that never ran.
        thread.reset();
        throw std::runtime_error ("the preset manager could not start its thread");
    }
}

void PresetScanner::cancelAndJoin()
{
    cancelled = true;
    join();
}

void PresetScanner::join()
{
    std::unique_ptr<Thread> finished;

    {
        const std::lock_guard<std::mutex> lock (threadMutex);
        // Only the pointer is moved under the lock; the wait happens after it is released, so
        // isScanning never blocks for the length of a scan. With no thread the reset below does
        // nothing.
        finished = std::move (thread);
    }

    finished.reset();
}

bool PresetScanner::isScanning() const
{
    const std::lock_guard<std::mutex> lock (threadMutex);
    return thread != nullptr;
}

void PresetScanner::syncAndScan (bool cacheLoaded, const juce::String& productFolderName)
{
    bool changed = false;

    if (! factorySyncDoneInProcess.load())
    {
        FactorySyncContext context;
        context.presetRoot = presetRoot;
        context.productFolder = presetRoot.getParentDirectory();
        context.folderName = productFolderName;
        context.stagingFolder = getDefaultStagingFolder (productFolderName);

        // The sync fills a local result that is then copied under the lock, so getSyncResult never
        // sees a half-filled one.
        FactorySyncResult result;
        runFactorySync (result, context, cancelled);

        {
            const std::lock_guard<std::mutex> lock (syncResultMutex);
            syncResult = result;
        }

        // Other outcomes leave the mark unset, so the next instance tries the sync again.
        if (result.kind == FactorySyncResult::upToDate || result.kind == FactorySyncResult::synced)
            factorySyncDoneInProcess = true;

        changed = result.changed;
    }

    if (cancelled.load())
        return;

    // A sync that changed files makes even a loaded cache outdated, so the hash comparison is not
    // worth its walk.
    if (changed || ! cacheLoaded)
    {
        scan();
        return;
    }

    // The process-wide mark is tested first because it spares the walk over the whole root.
    // getRootHash gives the hash last set or taken, which the fresh one must equal for the scan to
    // be skipped.
    if (scanSkippedInProcess.load() || PresetRootFiles::computeRootHash (presetRoot) == getRootHash())
    {
        post ("scan_skipped");
        return;
    }

    scan();
}

void PresetScanner::scan()
{
    const auto files = PresetRootFiles::listPresetFiles (presetRoot, [this] { return cancelled.load(); });
    PresetList presets;
    presets.reserve (files.size());
    juce::StringArray paths;
    paths.ensureStorageAllocated ((int) files.size());

    // The hash is later made from this same listing, with files no reader accepts included.
    // computeRootHash on the folder does not open files either, so leaving those out here would
    // make the two hashes differ at every start.
    for (const auto& entry : files)
        paths.add (entry.relativePath);

    {
        const std::lock_guard<std::mutex> lock (resultMutex);
        found.clear();
    }

    PresetFileReader reader (
        files,
        [this] (const juce::File& file) {
            return PresetRootFiles::readAnyPreset (file, hasher, &presetValidator, legacyValidator, false);
        },
        cancelled);

    size_t counter = 0, published = 0;
    std::shared_ptr<Preset> preset;

    while (reader.next (preset))
    {
        // A file that could not be read arrives as null: it counts towards the progress but not
        // towards the presets.
        if (preset != nullptr)
            presets.push_back (std::move (preset));

        // With 25 files the steps come at 10 and 20, giving a progress of 0.4 and 0.8; the last
        // five reach found only through the final move.
        if (++counter % 10 == 0)
        {
            // Only what is new since the last step is appended: copying the whole
            // list each time made a large scan quadratic.
            {
                const std::lock_guard<std::mutex> lock (resultMutex);
                found.insert (found.end(), presets.begin() + (std::ptrdiff_t) published, presets.end());
                numFound = (int) found.size();
            }

            published = presets.size();
            progress = (float) counter / (float) files.size();
            post ("scan_progress");
        }
    }

    // A cancelled scan leaves the old cache in place and posts no completion.
    if (cancelled.load())
        return;

    // Both cost in proportion to the library: here they keep the message thread free.
    const auto hash = PresetRootFiles::computeRootHash (paths);
    PresetLibrary::PresetIndex index (presets, presetRoot);
    writeCache (presets, hash);

    // Called before the list is moved away and with no lock of this class held, so it may take its
    // time.
    if (prepare)
        prepare (presets, index);

    const std::lock_guard<std::mutex> lock (resultMutex);
    found = std::move (presets);
    foundIndex = std::move (index);
    foundRootHash = hash;
    // Posted with resultMutex still held, so the poster must only pass the message on: calling
    // takeScanResult from inside it would lock the same mutex twice.
    post ("scan_completed");
}

PresetScanner::ScanResult PresetScanner::takeScanResult()
{
    const std::lock_guard<std::mutex> lock (resultMutex);
    // The new hash becomes current only when the list is taken. Until then writeCache keeps
    // pairing the owner's old list with the old hash.
    rootHash = foundRootHash;
    return { found, foundIndex };
}

void PresetScanner::noteScanSkipped()
{
    scanSkippedInProcess = true;
}

juce::String PresetScanner::getRootHash() const
{
    const std::lock_guard<std::mutex> lock (resultMutex);
    return rootHash;
}

void PresetScanner::setRootHash (const juce::String& hash)
{
    const std::lock_guard<std::mutex> lock (resultMutex);
    rootHash = hash;
}

bool PresetScanner::writeCache (const PresetList& presets) const
{
    return writeCache (presets, getRootHash());
}

bool PresetScanner::writeCache (const PresetList& presets, const juce::String& hash) const
{
    // The text is built before the root's mutex is taken, which keeps other managers waiting only
    // for the write itself.
    const auto text = PresetRootFiles::makeCacheText (presets, hash, presetRoot);
    const std::lock_guard<std::mutex> fileLock (PresetRootFiles::getRootMutex (presetRoot));
    return SafeFileAccess::writeAtomically (presetRoot.getChildFile (".cache"), text);
}

FactorySyncResult PresetScanner::getSyncResult() const
{
    const std::lock_guard<std::mutex> lock (syncResultMutex);
    return syncResult;
}
