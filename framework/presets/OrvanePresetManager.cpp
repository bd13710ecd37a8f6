#include "presets/OrvanePresetManager.h"

#include "presets/PresetHost.h"
#include "presets/PresetLibraryAlgorithms.h"

#include <utility>

namespace
{
    // Deliberately process-wide: every instance of the product loaded by one host
    // process shares them. Once a factory sync of the process has ended up to date
    // or synced, later instances do not run it again; once an instance skipped its
    // scan, later instances with a loaded cache skip the root-hash walk too.
    std::atomic<bool> factorySyncDoneInProcess { false };
    std::atomic<bool> scanSkippedInProcess { false };
}

/** Runs one body on its own thread; joined by the manager. */
class OrvanePresetManager::BackgroundThread : public juce::Thread
{
public:
    explicit BackgroundThread (std::function<void()> bodyToRun)
        : juce::Thread ("OrvanePresetManager"), body (std::move (bodyToRun))
    {
    }

    ~BackgroundThread() override { stopThread (-1); }

    void run() override { body(); }

private:
    std::function<void()> body;
};

//==============================================================================
OrvanePresetManager::OrvanePresetManager (PresetHost& owner, juce::File root, juce::String productCode)
    : OrvanePresetManager (owner, std::move (root),
                           std::make_unique<Preset::IdValidator> (productCode),
                           std::make_unique<Preset::IdValidator> (productCode),
                           std::make_unique<Preset::XxHasher>())
{
}

OrvanePresetManager::OrvanePresetManager (PresetHost& owner, juce::File root,
                                          std::unique_ptr<Preset::Validator> validator,
                                          std::unique_ptr<Preset::Validator> legacy,
                                          std::unique_ptr<Preset::Hasher> contentHasher)
    : host (owner),
      presetRoot (std::move (root)),
      presetValidator (std::move (validator)),
      legacyValidator (std::move (legacy)),
      hasher (std::move (contentHasher))
{
    if (presetRoot.getFullPathName().isNotEmpty() && ! presetRoot.exists())
        presetRoot.createDirectory();

    addActionListener (this);
}

OrvanePresetManager::~OrvanePresetManager()
{
    alive->store (false);
    removeAllActionListeners();
    host.getPresetAudioProcessor().removeListener (this);

    cancelScan = true;
    joinBackgroundThread();
}

void OrvanePresetManager::resetProcessWideState()
{
    factorySyncDoneInProcess = false;
    scanSkippedInProcess = false;
}

void OrvanePresetManager::initialise()
{
    const auto defaultFolder = presetRoot.getChildFile (".default");
    const auto defaultOrv = defaultFolder.getChildFile ("default.orv");
    const auto defaultHalv = defaultFolder.getChildFile ("default.halv");

    if (defaultOrv.existsAsFile())
    {
        try
        {
            defaultPreset = Preset::readFromFile (defaultOrv, *hasher, presetValidator.get(), true);
        }
        catch (const Preset::ReadError&)
        {
        }
    }
    else if (defaultHalv.existsAsFile())
    {
        defaultPreset = PresetRootFiles::readAnyPreset (defaultHalv, *hasher, presetValidator.get(), legacyValidator.get(), true);
    }

    favorites = PresetRootFiles::readFavorites (presetRoot);
    favoritesAdded.clear();
    favoritesRemoved.clear();

    bool cacheLoaded = false;

    if (auto cache = PresetRootFiles::readCache (presetRoot))
    {
        setPresets (std::move (cache->presets));
        setRootHash (cache->rootHash);
        cacheLoaded = true;
    }

    hostFolderName = host.getProductFolderName();

    if (! isScanning())
    {
        cancelScan = false;
        scanProgress = 0.0f;
        scannedCount = 0;
        startBackgroundThread ([this, cacheLoaded] { backgroundTask (cacheLoaded); });
    }

    resetSlots();
    host.getPresetAudioProcessor().addListener (this);
}

void OrvanePresetManager::startBackgroundThread (std::function<void()> body)
{
    // The thread is in place before it runs: its completion message may reach the
    // message thread before this (host) thread returns from starting it.
    const std::lock_guard<std::mutex> lock (threadMutex);
    backgroundThread = std::make_unique<BackgroundThread> (std::move (body));

    if (! backgroundThread->startThread())
    {
        backgroundThread.reset();
        throw std::runtime_error ("the preset manager could not start its thread");
    }
}

void OrvanePresetManager::joinBackgroundThread()
{
    std::unique_ptr<BackgroundThread> finished;

    {
        const std::lock_guard<std::mutex> lock (threadMutex);
        finished = std::move (backgroundThread);
    }

    finished.reset();
}

bool OrvanePresetManager::isScanning() const
{
    const std::lock_guard<std::mutex> lock (threadMutex);
    return backgroundThread != nullptr;
}

void OrvanePresetManager::backgroundTask (bool cacheLoaded)
{
    bool changed = false;

    if (! factorySyncDoneInProcess.load())
    {
        FactorySyncContext context;
        context.presetRoot = presetRoot;
        context.productFolder = presetRoot.getParentDirectory();
        context.folderName = hostFolderName;
        context.stagingFolder = getDefaultStagingFolder (hostFolderName);

        FactorySyncResult result;
        runFactorySync (result, context, cancelScan);

        {
            const std::lock_guard<std::mutex> lock (syncResultMutex);
            syncResult = result;
        }

        if (result.kind == FactorySyncResult::upToDate || result.kind == FactorySyncResult::synced)
            factorySyncDoneInProcess = true;

        changed = result.changed;
    }

    if (cancelScan.load())
        return;

    if (changed || ! cacheLoaded)
    {
        scanPresets();
        return;
    }

    if (scanSkippedInProcess.load() || computeRootHash (presetRoot) == getRootHash())
    {
        sendActionMessage ("scan_skipped");
        return;
    }

    scanPresets();
}

void OrvanePresetManager::rescan()
{
    if (isScanning())
        return;

    cancelScan = false;
    scanProgress = 0.0f;
    scannedCount = 0;

    {
        const std::lock_guard<std::mutex> lock (scanMutex);
        scannedPresets.clear();
    }

    setPresets ({});
    notify (&Listener::scanStateChanged);
    startBackgroundThread ([this] { scanPresets(); });
}

void OrvanePresetManager::scanPresets()
{
    const auto files = PresetRootFiles::listPresetFiles (presetRoot, [this] { return cancelScan.load(); });
    PresetList found;
    juce::StringArray paths;
    int counter = 0;

    for (const auto& entry : files)
    {
        if (cancelScan.load())
            return;

        paths.add (entry.relativePath);

        if (auto preset = PresetRootFiles::readAnyPreset (entry.file, *hasher, presetValidator.get(), legacyValidator.get(), false))
            found.push_back (std::move (preset));

        if (++counter % 10 == 0)
        {
            {
                const std::lock_guard<std::mutex> lock (scanMutex);
                scannedPresets = found;
                scannedCount = (int) found.size();
            }

            scanProgress = (float) counter / (float) files.size();
            sendActionMessage ("scan_progress");
        }
    }

    if (cancelScan.load())
        return;

    const auto hash = PresetRootFiles::computeRootHash (paths);
    const std::lock_guard<std::mutex> lock (scanMutex);
    scannedPresets = std::move (found);
    scannedRootHash = hash;
    sendActionMessage ("scan_completed");
}

juce::String OrvanePresetManager::computeRootHash (const juce::File& folder)
{
    return PresetRootFiles::computeRootHash (folder);
}

juce::String OrvanePresetManager::getRootHash() const
{
    const std::lock_guard<std::mutex> lock (scanMutex);
    return rootHash;
}

void OrvanePresetManager::setRootHash (const juce::String& hash)
{
    const std::lock_guard<std::mutex> lock (scanMutex);
    rootHash = hash;
}

FactorySyncResult OrvanePresetManager::getSyncResult() const
{
    const std::lock_guard<std::mutex> lock (syncResultMutex);
    return syncResult;
}

//==============================================================================
void OrvanePresetManager::addListener (Listener* listener)
{
    listeners.add (listener);
}

void OrvanePresetManager::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

// GCC 12 misreads juce::ListenerList's iterator bookkeeping as a dangling pointer.
#if defined(__GNUC__) && ! defined(__clang__) && __GNUC__ >= 12
 #pragma GCC diagnostic push
 #pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif

void OrvanePresetManager::notify (void (Listener::*callback) (OrvanePresetManager&))
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();

    if (messageManager == nullptr || messageManager->isThisTheMessageThread())
    {
        listeners.call ([this, callback] (Listener& l) { (l.*callback) (*this); });
        return;
    }

    // A host may restore its state on its own thread; the user interface hears
    // about it on the message thread, and never after the manager has gone.
    juce::MessageManager::callAsync ([this, callback, token = alive]
    {
        if (token->load())
            listeners.call ([this, callback] (Listener& l) { (l.*callback) (*this); });
    });
}

#if defined(__GNUC__) && ! defined(__clang__) && __GNUC__ >= 12
 #pragma GCC diagnostic pop
#endif

void OrvanePresetManager::audioProcessorParameterChanged (juce::AudioProcessor*, int parameterIndex, float)
{
    const auto& parameters = host.getPresetAudioProcessor().getParameters();

    if (parameterIndex < 0 || parameterIndex >= parameters.size())
        return;

    auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameters[parameterIndex]);

    if (withId == nullptr || host.isParameterExcluded (withId->paramID))
        return;

    if (! presetModified.load() || slotsIdentical.load())
    {
        presetModified = true;
        slotsIdentical = false;
        sendActionMessage ("parameter_changed");
    }
}

void OrvanePresetManager::actionListenerCallback (const juce::String& message)
{
    if (message == "parameter_changed")
    {
        notify (&Listener::presetModifiedChanged);
        notify (&Listener::slotsChanged);
    }
    else if (message == "scan_completed")
    {
        if (mayHandOverScan())
            handleScanCompleted();
    }
    else if (message == "scan_skipped")
    {
        scanSkippedInProcess = true;
        joinBackgroundThread();
        notify (&Listener::scanStateChanged);
    }
    else if (message == "scan_progress")
    {
        notify (&Listener::scanStateChanged);
    }
    else if (message == "refresh_preset")
    {
        setCurrentPreset (nullptr, false, true);
    }
    else if (message == "reset_slots")
    {
        resetSlots();
    }
}

void OrvanePresetManager::hostConstructed()
{
    bool completionWaiting = false;

    {
        const std::lock_guard<std::mutex> lock (handOverMutex);
        hostIsConstructed = true;
        completionWaiting = std::exchange (scanCompletionWaiting, false);
    }

    if (completionWaiting)
        sendActionMessage ("scan_completed");
}

bool OrvanePresetManager::mayHandOverScan()
{
    // On Linux the message thread may be the plug-in's own while the host builds
    // the processor on its thread: the completion then waits for hostConstructed().
    const std::lock_guard<std::mutex> lock (handOverMutex);
    scanCompletionWaiting = ! hostIsConstructed;
    return hostIsConstructed;
}

void OrvanePresetManager::handleScanCompleted()
{
    joinBackgroundThread();
    notify (&Listener::scanStateChanged);

    PresetList copy;

    {
        const std::lock_guard<std::mutex> lock (scanMutex);
        copy = scannedPresets;
        rootHash = scannedRootHash;
    }

    setPresets (copy);

    {
        const juce::ScopedLock lock (host.getStateLock());
        FavoriteSet kept;

        for (const auto& preset : presets)
            if (favorites.count (preset->hash) != 0)
                kept.insert (preset->hash);

        favorites = std::move (kept);
    }

    notify (&Listener::presetsChanged);
    writeCache();
    writeFavoritesMerged (&copy);
}

//==============================================================================
bool OrvanePresetManager::writeCache()
{
    juce::String text;

    {
        const juce::ScopedLock lock (host.getStateLock());
        text = PresetRootFiles::makeCacheText (presets, getRootHash(), presetRoot);
    }

    const std::lock_guard<std::mutex> fileLock (PresetRootFiles::getRootMutex (presetRoot));
    return SafeFileAccess::writeAtomically (presetRoot.getChildFile (".cache"), text);
}

bool OrvanePresetManager::writeFavorites()
{
    return writeFavoritesMerged (nullptr);
}

bool OrvanePresetManager::writeFavoritesMerged (const PresetList* prunedTo)
{
    // Another instance may have written the file since this one read it: start
    // from the file and replay only this instance's own toggles, so that neither
    // instance's choices are lost.
    const std::lock_guard<std::mutex> fileLock (PresetRootFiles::getRootMutex (presetRoot));
    const juce::ScopedLock lock (host.getStateLock());

    auto merged = PresetRootFiles::readFavorites (presetRoot);

    for (const auto& hash : favoritesAdded)
        merged.insert (hash);

    for (const auto& hash : favoritesRemoved)
        merged.erase (hash);

    if (prunedTo != nullptr)
    {
        std::set<juce::String> existing;

        for (const auto& preset : *prunedTo)
            existing.insert (preset->hash);

        for (auto it = merged.begin(); it != merged.end();)
            it = existing.count (*it) != 0 ? std::next (it) : merged.erase (it);
    }

    const bool written = SafeFileAccess::writeAtomically (presetRoot.getChildFile (".favorites"),
                                                            PresetRootFiles::makeFavoritesText (merged));

    if (written)
    {
        favoritesAdded.clear();
        favoritesRemoved.clear();
    }

    if (merged != favorites)
    {
        favorites = std::move (merged);
        updateMenuLists();
    }

    return written;
}
