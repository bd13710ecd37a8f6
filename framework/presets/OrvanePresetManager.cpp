/*
 * Constructs the preset parts, connects them through callbacks, and brings scan results and
 * parameter edits onto the message thread. initialise() reads the default preset, the favourites
 * and the cache and starts the scanner. A finished scan arrives as an action message, is held
 * until hostConstructed() has run, and then replaces the list under the host's state lock. Views
 * derived on the scan thread cross over in preparedView, guarded by preparedMutex. An edit made on
 * another thread only sets a flag, which the timer started by hostConstructed() turns into a
 * message.
 */
#include "presets/OrvanePresetManager.h"

#include "presets/PresetHost.h"
#include "presets/VarHelpers.h"

#include <utility>

// Both validators are built from the same codes as separate objects, since each is handed over in
// its own unique_ptr. productCode must not be moved into either: arguments are evaluated in an
// unspecified order, so the other validator could receive an emptied string.
OrvanePresetManager::OrvanePresetManager (PresetHost& owner, juce::File root, juce::String productCode,
                                          const juce::StringArray& earlierCodes)
    : OrvanePresetManager (owner, std::move (root), std::make_unique<Preset::IdValidator> (productCode, earlierCodes),
                           std::make_unique<Preset::IdValidator> (productCode, earlierCodes),
                           std::make_unique<Preset::XxHasher>())
{
}

// Members are initialised in the order the class declares them, so favorites gets a callback that
// uses library before library exists; it may run only once construction is over. The validators
// and the hasher are dereferenced for navigator and scanner, so they have to be declared ahead of
// those parts and must not be null.
OrvanePresetManager::OrvanePresetManager (PresetHost& owner, juce::File root, std::unique_ptr<Preset::Validator> validator,
                                          std::unique_ptr<Preset::Validator> legacy,
                                          std::unique_ptr<Preset::Hasher> contentHasher)
    : host (owner), presetRoot (std::move (root)), presetValidator (std::move (validator)), legacyValidator (std::move (legacy)),
      hasher (std::move (contentHasher)), favorites (owner, presetRoot, [this] { library.updateMenuLists(); }),
      library (owner, presetRoot, favorites, [this] (PresetChange change) { notify (change); }),
      navigator (owner, *presetValidator, library, [this] (PresetChange change) { notify (change); }),
      scanner (presetRoot, *hasher, *presetValidator, legacyValidator.get(),
               [this] (const juce::String& message) { sendActionMessage (message); })
{
    // An empty path means there is no preset folder, and nothing is created for it.
    if (presetRoot.getFullPathName().isNotEmpty() && ! presetRoot.exists())
        presetRoot.createDirectory();

    // The manager listens to its own broadcaster: a message sent from the scan thread comes back
    // through actionListenerCallback() on the message thread.
    addActionListener (this);
}

OrvanePresetManager::~OrvanePresetManager()
{
    // Cleared first, so that listener calls still queued by notify() do nothing when they are
    // delivered. Each queued call holds its own shared_ptr to the flag and can read it after the
    // manager is gone.
    alive->store (false);
    stopTimer();
    removeAllActionListeners();
    host.getPresetAudioProcessor().removeListener (this);
    // The scan thread runs the preparer, which uses presetRoot and preparedView, and it posts
    // through this broadcaster, so it has to end while they still exist.
    scanner.cancelAndJoin();
}

void OrvanePresetManager::initialise()
{
    const auto defaultFolder = presetRoot.getChildFile (".default");
    const auto defaultOrv = defaultFolder.getChildFile ("default.orv");
    const auto defaultHalv = defaultFolder.getChildFile ("default.halv");

    // default.halv is consulted only when there is no default.orv. A default.orv that cannot be
    // read leaves defaultPreset null and does not fall back to the other file.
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

    // Loaded ahead of the cached list, because setPresets() rebuilds a library view that was
    // constructed on top of these favourites.
    favorites.load();

    bool cacheLoaded = false;

    if (auto cache = PresetRootFiles::readCache (presetRoot))
    {
        setPresets (std::move (cache->presets));
        setRootHash (cache->rootHash);
        cacheLoaded = true;
    }

    if (! scanner.isScanning())
    {
        scanner.resetProgress (false);
        // Installed before the thread starts, because the preparer is run by that thread.
        prepareScansUnderCurrentSettings();
        // The host's folder name is read here, on the constructing thread: the
        // host is still being constructed while the thread runs, so the thread
        // never calls into it.
        scanner.startSyncAndScan (cacheLoaded, host.getProductFolderName());
    }

    resetSlots();
    host.getPresetAudioProcessor().addListener (this);
}

bool OrvanePresetManager::isScanning() const
{
    return scanner.isScanning();
}

void OrvanePresetManager::rescan()
{
    // isScanning() stays true until the finished thread has been joined, so a request made between
    // the end of a scan and its hand-over is dropped, not queued.
    if (scanner.isScanning())
        return;

    scanner.resetProgress (true);
    // The empty list takes the same path as a real one, so the library view is rebuilt for it and
    // shows nothing from the previous list while the scan runs.
    setPresets ({});
    notify (PresetChange::scanState);
    prepareScansUnderCurrentSettings();
    scanner.startScan();
}

void OrvanePresetManager::prepareScansUnderCurrentSettings()
{
    {
        const std::lock_guard<std::mutex> lock (preparedMutex);
        // Discards what an earlier scan derived, so that the next hand-over cannot pair a new list
        // with results made from an old one.
        preparedView.reset();
    }

    // A change of the filters, the order or the favourites while the scan runs is
    // noticed at the hand-over, which then derives them again itself.
    scanner.setPreparer (
        [this, settings = library.getSettings()] (const PresetList& presets, const PresetLibrary::PresetIndex& keys) {
            // Works on the captured copy of the settings and outside preparedMutex. The lock is
            // held just for the move below, so the message thread does not wait for a derivation.
            auto derived = PresetLibraryView::derive (presets, keys, settings, presetRoot);
            const std::lock_guard<std::mutex> lock (preparedMutex);
            preparedView = std::move (derived);
        });
}

juce::String OrvanePresetManager::computeRootHash (const juce::File& folder)
{
    return PresetRootFiles::computeRootHash (folder);
}

//==============================================================================
void OrvanePresetManager::addListener (Listener* listener)
{
    // notify() walks this list without a lock on the message thread, so listeners have to be added
    // and removed there too.
    listeners.add (listener);
}

void OrvanePresetManager::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

namespace
{
using ListenerCallback = void (OrvanePresetManager::Listener::*) (OrvanePresetManager&);

// The switch has no default label, which lets a compiler warn when a new PresetChange value has no
// case. The return after it covers a value outside the enumerators.
ListenerCallback callbackFor (PresetChange change)
{
    using L = OrvanePresetManager::Listener;

    switch (change)
    {
    case PresetChange::filteredPresets:
        return &L::filteredPresetsChanged;
    case PresetChange::presets:
        return &L::presetsChanged;
    case PresetChange::featuredPresets:
        return &L::featuredPresetsChanged;
    case PresetChange::currentPreset:
        return &L::currentPresetChanged;
    case PresetChange::navigationList:
        return &L::navigationListChanged;
    case PresetChange::presetModified:
        return &L::presetModifiedChanged;
    case PresetChange::slots:
        return &L::slotsChanged;
    case PresetChange::banks:
        return &L::banksChanged;
    case PresetChange::scanState:
        return &L::scanStateChanged;
    }

    return &L::presetsChanged;
}
}

// GCC 12 misreads juce::ListenerList's iterator bookkeeping as a dangling pointer.
#if defined(__GNUC__) && ! defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif

void OrvanePresetManager::notify (PresetChange change)
{
    const auto callback = callbackFor (change);
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();

    // Without a message manager there is no queue to post to, so the listeners are called directly
    // on whichever thread this is.
    if (messageManager == nullptr || messageManager->isThisTheMessageThread())
    {
        listeners.call ([this, callback] (Listener& l) { (l.*callback) (*this); });
        return;
    }

    // A host may restore its state on its own thread; the user interface hears
    // about it on the message thread, and never after the manager has gone.
    juce::MessageManager::callAsync ([this, callback, token = alive] {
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

    // Guards the array access below: with 40 parameters, indices 0 to 39 pass, while -1 and 40 are
    // ignored.
    if (parameterIndex < 0 || parameterIndex >= parameters.size())
        return;

    auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameters[parameterIndex]);

    if (withId == nullptr || host.isParameterExcluded (withId->paramID) || ! host.isParameterChangeAnEdit (*withId))
        return;

    // The navigator decides whether the edit is news; on false neither a message nor the flag
    // follows.
    if (! navigator.noteParameterEdited())
        return;
    // Host automation arrives on the audio thread, which must not lock, allocate or
    // post: there the edit only raises a flag for the timer.
    if (juce::MessageManager::existsAndIsCurrentThread())
        sendActionMessage ("parameter_changed");
    else
        parameterEditPending.store (true, std::memory_order_release);
}

void OrvanePresetManager::timerCallback()
{
    // The exchange clears the flag before the message is sent, so an edit arriving meanwhile sets
    // it again for the next tick. Twenty edits between two ticks become one message.
    if (parameterEditPending.exchange (false, std::memory_order_acquire))
        sendActionMessage ("parameter_changed");
}

void OrvanePresetManager::actionListenerCallback (const juce::String& message)
{
    if (message == "parameter_changed")
    {
        notify (PresetChange::presetModified);
        notify (PresetChange::slots);
    }
    else if (message == "scan_completed")
    {
        if (mayHandOverScan())
            handleScanCompleted();
    }
    else if (message == "scan_skipped")
    {
        // A skipped scan brings no new list, so the library keeps what it has. The thread is
        // joined before listeners are told, so that isScanning() is already false when they ask.
        scanner.noteScanSkipped();
        scanner.join();
        notify (PresetChange::scanState);
    }
    else if (message == "scan_progress")
    {
        notify (PresetChange::scanState);
    }
    else if (message == "refresh_preset")
    {
        // Passing null makes no preset current, so no file is applied over the state the host has
        // just restored. The modified mark is settled only after that.
        setCurrentPreset (nullptr, false, true);
        navigator.markModifiedIfRestoredSo();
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
        // Setting one flag and taking the other under the same lock means no completion is lost:
        // either mayHandOverScan() ran earlier and left scanCompletionWaiting set, or it runs
        // later and finds the host constructed.
        const std::lock_guard<std::mutex> lock (handOverMutex);
        hostIsConstructed = true;
        completionWaiting = std::exchange (scanCompletionWaiting, false);
    }

    // Sent as a message, not handled here, because this method may run on any thread and the
    // hand-over belongs to the message thread.
    if (completionWaiting)
        sendActionMessage ("scan_completed");

    // Edits the audio thread flags are delivered from now on, like the scan's results:
    // an edit made while the host was being built (its default preset) reaches it once
    // it is whole, never a message-thread callback into an object still under way.
    startTimer (editDeliveryIntervalMs);
}

bool OrvanePresetManager::isScanWaitingForHost() const
{
    const std::lock_guard<std::mutex> lock (handOverMutex);
    return scanCompletionWaiting;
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
    // The completion message can arrive while the thread is still returning, so it is joined
    // before its result is taken.
    scanner.join();
    notify (PresetChange::scanState);

    // The scanning thread made the presets' keys, wrote the cache and, unless the
    // settings changed meanwhile, derived the results and menu lists: what is left
    // here is taking them over, so a large scan does not stall the editor.
    auto found = scanner.takeScanResult();
    std::optional<PresetLibraryView::Derived> prepared;

    {
        const std::lock_guard<std::mutex> lock (preparedMutex);
        // An exchange, because a moved-from optional still counts as holding a value and would
        // look like a prepared view next time.
        prepared = std::exchange (preparedView, std::nullopt);
    }

    // The list is copied, since it is needed again below, while the index and the prepared view
    // are moved. An empty prepared makes adoptPresets() derive the view itself.
    adoptPresets (found.presets, std::move (found.index), std::move (prepared));
    favorites.keepOnly (found.presets);

    notify (PresetChange::presets);
    favorites.write (&found.presets);
}

//==============================================================================
bool OrvanePresetManager::setCurrentPreset (std::shared_ptr<Preset> preset, bool storeAuthor, bool skipExcluded)
{
    return navigator.setCurrentPreset (std::move (preset), storeAuthor, skipExcluded);
}

void OrvanePresetManager::setPresets (PresetList newPresets)
{
    // The keys are made in a statement of their own: inside the call below, the list could already
    // have been moved away when they are built.
    auto keys = PresetLibrary::PresetIndex (newPresets, presetRoot);
    setPresets (std::move (newPresets), std::move (keys));
}

void OrvanePresetManager::setPresets (PresetList newPresets, PresetLibrary::PresetIndex keys)
{
    adoptPresets (std::move (newPresets), std::move (keys), std::nullopt);
}

void OrvanePresetManager::adoptPresets (PresetList newPresets, PresetLibrary::PresetIndex keys,
                                        std::optional<PresetLibraryView::Derived> prepared)
{
    // One lock spans all three steps, so another thread that takes it cannot see the new list with
    // the old view. The navigator is pointed at the new list before the rebuild.
    const juce::ScopedLock lock (host.getStateLock());
    library.replacePresets (std::move (newPresets), std::move (keys));
    navigator.followCurrentPresetInto (library.getPresets());

    if (prepared.has_value())
        library.rebuild (std::move (*prepared));
    else
        library.rebuild();
}

void OrvanePresetManager::toggleFavorite (const juce::String& hash)
{
    favorites.toggle (hash);
    notify (PresetChange::presets);
    library.updateMenuLists();
}

bool OrvanePresetManager::writeCache()
{
    PresetList snapshot;

    {
        // The list is copied under the lock and written without it, so that slow file access does
        // not hold up a thread that needs the state lock.
        const juce::ScopedLock lock (host.getStateLock());
        snapshot = library.getPresets();
    }

    return scanner.writeCache (snapshot);
}

//==============================================================================
std::shared_ptr<Preset> OrvanePresetManager::getDefaultPreset() const
{
    const juce::ScopedLock lock (host.getStateLock());
    return defaultPreset;
}

bool OrvanePresetManager::saveAsDefaultPreset (const juce::var& state, const juce::var& midiMappings)
{
    const auto folder = presetRoot.getChildFile (".default");
    const auto target = folder.getChildFile ("default.orv");
    const auto id = getVarProperty (state, "plugin_id", {});

    // A state that is not an object, or one without "plugin_id", is refused before anything
    // touches the disk.
    if (state.getDynamicObject() == nullptr || id.isVoid())
        return false;

    auto preset = Preset::create (target, id.toString(), {}, {}, {}, {}, {}, {}, state, *hasher, true);

    if (! presetValidator->isValid (*preset))
        return false;

    if (folder.existsAsFile() || ! folder.createDirectory().wasOk())
        return false;

    if (! preset->save (state, midiMappings))
        return false;

    // Held over the clean-up and the swap, so getDefaultPreset() returns either the old preset or
    // the new one once the folder is tidy.
    const juce::ScopedLock lock (host.getStateLock());

    // Only now that the new default is safely on disk do the others go.
    for (const auto& entry :
         folder.findChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, false, "*"))
        if (entry != target)
            entry.deleteRecursively (false);

    // The pass above leaves out hidden entries; this one picks up names that begin with a dot. The
    // false argument makes a symbolic link go without its target being followed.
    for (const auto& entry : folder.findChildFiles (juce::File::findFilesAndDirectories, false, ".*"))
        if (entry != target)
            entry.deleteRecursively (false);

    defaultPreset = std::move (preset);
    return true;
}

juce::String OrvanePresetManager::getPresetListJson() const
{
    const juce::ScopedLock lock (host.getStateLock());
    const auto& presets = library.getPresets();
    juce::Array<juce::var> list;

    for (size_t i = 0; i < presets.size(); ++i)
    {
        const auto& preset = *presets[i];
        juce::var object (new juce::DynamicObject());
        juce::Array<juce::var> tagArray;

        for (const auto& tag : preset.tags)
            tagArray.add (tag);

        // The id is the position in the current list: the third preset gets "2", and
        // loadPresetById ("2") finds it again. Once the list is replaced, the same id may name
        // another preset.
        setVarProperty (object, "id", juce::String ((juce::int64) i));
        setVarProperty (object, "name", preset.getName());
        setVarProperty (object, "author", preset.author);
        setVarProperty (object, "category", preset.category);
        setVarProperty (object, "tags", tagArray);
        list.add (object);
    }

    return juce::JSON::toString (list, false);
}

bool OrvanePresetManager::loadPresetById (const juce::String& id)
{
    // Only a whole decimal index names a preset: "1x", " 1" or "" name none, so a
    // malformed request never loads the first preset by accident.
    if (id.isEmpty() || id.length() > 18 || ! id.containsOnly ("0123456789"))
        return false;

    // Cannot overflow: at most 18 digits were let through, and the largest such number,
    // 999999999999999999, is below the 64-bit limit of about 9.22e18.
    const auto index = id.getLargeIntValue();
    // Held from the range check to the load, so the list cannot be replaced in between.
    // setCurrentPreset() may take the lock again, because a juce::CriticalSection is re-entrant.
    const juce::ScopedLock lock (host.getStateLock());
    const auto& presets = library.getPresets();

    if (index < 0 || index >= (juce::int64) presets.size())
        return false;

    return setCurrentPreset (presets[(size_t) index], false, true);
}
