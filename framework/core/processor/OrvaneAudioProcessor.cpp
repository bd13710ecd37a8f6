#include "core/processor/OrvaneAudioProcessor.h"

#include "core/processor/OrvaneIdentifiers.h"
#include "presets/OrvanePresetManager.h"

#include <cstdlib>
#include <ctime>

namespace
{
juce::PropertiesFile::Options settingsFileOptions()
{
    // JUCE's defaults: XML, saved 3 s after the last change, case-sensitive keys,
    // no inter-process lock.
    return {};
}

/** How many WrappedConstructions are alive on this thread. */
thread_local int wrappedConstructions = 0;

juce::File settingsFileFor (const juce::String& productFolder)
{
    return OrvaneAudioProcessor::getUserDataFolder().getChildFile (productFolder).getChildFile (".properties");
}
} // namespace

OrvaneAudioProcessor::OrvaneAudioProcessor (const ProductInfo& product, const BusesProperties& buses)
    : ManagedOpenGLProcessor (buses), productInfo (product), productFolderName (product.folderName),
      settingsFile (settingsFileFor (product.folderName), settingsFileOptions()),
      presetManager (std::make_unique<OrvanePresetManager> (
          *this, getUserDataFolder().getChildFile (product.folderName).getChildFile ("Presets"), product.code,
          product.earlierCodes)),
      versionChecker (
          "VersionCheckerThread", OrvaneVersionChecker::Endpoints::fromSettings(), "Checking latest plug-in version...", 1000,
          makeUpdateCheckQuery (product, wrapperType, juce::PluginHostType().getHostDescription(), getOperatingSystemText()),
          product.version)
{
    constructionFinishedByWrapper = wrappedConstructions > 0;
    presetManager->initialise();

    addListener (this);

    activeParameter = new OrvaneParameterBool ({ OrvaneIds::active, 1 }, "Active", true);
    useOpenGLParameter = new OrvaneParameterBool ({ OrvaneIds::useOpenGL, 1 }, "Use OpenGL", false);
    showMetersParameter = new OrvaneParameterBool ({ OrvaneIds::showMeters, 1 }, "Show Meters", true);
    meterBrightnessParameter =
        new OrvaneParameterFloat ({ OrvaneIds::meterBrightness, 1 }, "Animation Brightness", 0.0f, 100.0f, 100.0f, "%", 1.0f);
    colourSchemeParameter =
        new OrvaneParameterChoice ({ OrvaneIds::colourScheme, 1 }, "Color Scheme", { "ORVANE", "MODERN", "DUAL FORGE" }, 1);
    uiScaleParameter = new OrvaneParameterFloat ({ OrvaneIds::uiScale, 1 }, "UI Scale", 0.5f, 4.0f, 1.0f, {}, 1.0f);

    std::srand (static_cast<unsigned int> (std::time (nullptr)));

    versionChecker.startThread (juce::Thread::Priority::normal);
}

OrvaneAudioProcessor::~OrvaneAudioProcessor()
{
    beginDestruction();
    removeAllActionListeners();
    removeListener (this);

    // Parameters that never reached a layout are still ours.
    if (! baseParametersHandedOver)
    {
        for (auto* p : std::initializer_list<juce::AudioProcessorParameter*> { activeParameter, useOpenGLParameter,
                                                                               showMetersParameter, meterBrightnessParameter,
                                                                               colourSchemeParameter, uiScaleParameter })
            delete p;
    }
}

void OrvaneAudioProcessor::beginDestruction()
{
    if (isHoldingForDestruction())
        return;

    holdMessageThreadUntilDestroyed();
    alive->store (false);
}

void OrvaneAudioProcessor::clearUndoHistory()
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();

    if (messageManager == nullptr || messageManager->isThisTheMessageThread())
    {
        // Values not yet in the tree would otherwise reach it later as an undo step.
        flushParameterValuesToTree();
        undoManager.clearUndoHistory();
        return;
    }

    // The parameter tree adds to the history from its timer on the message
    // thread; the history is only ever touched there.
    juce::MessageManager::callAsync ([this, token = alive] {
        if (! token->load())
            return;
        flushParameterValuesToTree();
        undoManager.clearUndoHistory();
    });
}

void OrvaneAudioProcessor::beginUndoStep()
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager == nullptr || ! messageManager->isThisTheMessageThread() || undoStepHolds > 0)
        return;

    // The tree takes values on its timer, up to half a second late: the last edits
    // belong to the step they were made in, not to the next gesture's.
    flushParameterValuesToTree();
    undoManager.beginNewTransaction();
}

bool OrvaneAudioProcessor::undoStep()
{
    const juce::ScopedLock lock (stateLock);
    flushParameterValuesToTree();
    if (! undoManager.canUndo())
        return false;
    parametersAboutToBeReplaced();
    return undoManager.undo();
}

bool OrvaneAudioProcessor::redoStep()
{
    const juce::ScopedLock lock (stateLock);
    flushParameterValuesToTree();
    if (! undoManager.canRedo())
        return false;
    parametersAboutToBeReplaced();
    return undoManager.redo();
}

OrvaneAudioProcessor::UndoStepHold::UndoStepHold (OrvaneAudioProcessor& p) : processor (p)
{
    processor.beginUndoStep();
    ++processor.undoStepHolds;
}

OrvaneAudioProcessor::UndoStepHold::~UndoStepHold()
{
    --processor.undoStepHolds;
}

void OrvaneAudioProcessor::flushParameterValuesToTree()
{
    if (parameterTree == nullptr)
        return;

    // Setting a value of the tree from outside would make the tree set the parameter
    // to it: a value read here, then replaced by a host's or a restore's on its own
    // thread, would come back over the new one. The copy flushes the pending values the
    // way the tree's own timer does, through its undo manager, with that echo held off.
    [[maybe_unused]] const auto flushed = parameterTree->copyState();
}

juce::File OrvaneAudioProcessor::getUserDataFolder()
{
    return juce::File::getSpecialLocation (juce::File::userMusicDirectory).getChildFile ("Orvane Audio");
}

juce::String OrvaneAudioProcessor::getWrapperTypeText (WrapperType wrapper)
{
    switch (wrapper)
    {
    case wrapperType_Undefined:
        return "undefined";
    case wrapperType_VST:
        return "VST";
    case wrapperType_VST3:
        return "VST3";
    case wrapperType_AudioUnit:
        return "AU";
    case wrapperType_AudioUnitv3:
        return "AUv3";
    case wrapperType_AAX:
        return "AAX";
    case wrapperType_Standalone:
        return "Standalone";
    case wrapperType_Unity:
        return "Unity";
    case wrapperType_LV2:
        break;
    }

    return {};
}

juce::String OrvaneAudioProcessor::getOperatingSystemText()
{
    // The distribution's own description, as /etc/os-release gives it.
    juce::String description;
    juce::StringArray lines;
    juce::File ("/etc/os-release").readLines (lines);

    for (auto& line : lines)
        if (line.startsWith ("PRETTY_NAME="))
            description = line.fromFirstOccurrenceOf ("=", false, false).trim().unquoted();

    return "Linux " + description;
}

juce::String OrvaneAudioProcessor::makeUpdateCheckQuery (const ProductInfo& product, WrapperType wrapper,
                                                         const juce::String& hostDescription, const juce::String& operatingSystem)
{
    // The service reads the values as they are, without percent-decoding.
    return "product=" + product.displayName + "&version=" + product.version + "&operatingSystem=" + operatingSystem
           + "&hostType=" + hostDescription + "&pluginType=" + getWrapperTypeText (wrapper) + "&cmd=CheckForUpdate";
}

bool OrvaneAudioProcessor::isOpenGLEnabled() const
{
    return useOpenGLParameter != nullptr && useOpenGLParameter->getValue() >= 0.5f;
}

void OrvaneAudioProcessor::createParameterTree()
{
    jassert (parameterTree == nullptr);

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    addParameters (layout);

    {
        // JUCE's tree starts its flush timer before it takes its parameters in: built on
        // a host's thread, its first tick on the message thread could walk the parameter
        // table while that is still being filled. The message thread stands still until
        // the tree is whole.
        const MessageThreadLockout treeUnderConstruction;
        parameterTree =
            std::make_unique<juce::AudioProcessorValueTreeState> (*this, &undoManager, "PARAMETERS", std::move (layout));
    }

    // A plug-in wrapper's host may take it apart on a thread of its own while this
    // processor's timers report on the message thread (see HostReports). JUCE's LV2
    // wrapper also drops any change it hears off the audio thread while a block applies
    // a host value, so in LV2 every such change is announced again from the next block.
    if (wrapperType == wrapperType_VST3 || wrapperType == wrapperType_LV2)
    {
        offAudioThreadChanges.prepare (getParameters().size());
        hostReports = std::make_unique<HostReports> (offAudioThreadChanges, wrapperType == wrapperType_LV2
                                                                                ? HostReports::Route::fromTheNextBlock
                                                                                : HostReports::Route::atOnceWhilePrepared);
    }
    announceEveryChangeOffTheAudioThread = wrapperType == wrapperType_LV2;
    hostEchoes.prepare (getParameters().size());

    for (auto* parameter : getParameters())
        if (auto* orvane = dynamic_cast<OrvaneParameter*> (parameter))
        {
            orvane->restoreGate = &restoreGate;
            orvane->hostReports = hostReports.get();
            orvane->hostEchoes = &hostEchoes;
        }

    if (presetManager == nullptr)
        return;

    if (auto defaultPreset = presetManager->getDefaultPreset())
    {
        presetManager->setCurrentPreset (std::move (defaultPreset), false, false);
        presetManager->resetSlots();
    }

    // The product is built up to its last steps: scan results may reach it now, unless
    // a wrapper around it still has its own construction to finish.
    if (! constructionFinishedByWrapper)
        presetManager->hostConstructed();
}

OrvaneAudioProcessor::WrappedConstruction::WrappedConstruction()
{
    ++wrappedConstructions;
}

OrvaneAudioProcessor::WrappedConstruction::~WrappedConstruction()
{
    --wrappedConstructions;
}

void OrvaneAudioProcessor::constructionFinished()
{
    wrapperFinished = true;
    startMessageThreadCallbacks();

    if (presetManager != nullptr)
        presetManager->hostConstructed();
}

void OrvaneAudioProcessor::addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout)
{
    jassert (! baseParametersHandedOver);
    baseParametersHandedOver = true;

    layout.add (handOver (activeParameter), handOver (useOpenGLParameter), handOver (showMetersParameter),
                handOver (meterBrightnessParameter), handOver (colourSchemeParameter), handOver (uiScaleParameter));
}

void OrvaneAudioProcessor::presetApplied (const juce::String& presetName)
{
    if (auto* assistant = getAssistantServer())
        assistant->settingsChanged (presetName);
}

OrvaneAssistantHandle* OrvaneAudioProcessor::getAssistantServer()
{
    return nullptr;
}

juce::AudioProcessorEditor* OrvaneAudioProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

void OrvaneAudioProcessor::assistantVisibilityChanged()
{
    sendActionMessage (OrvaneIds::assistantVisibilityChanged);
}

std::string OrvaneAudioProcessor::getDatasetPresets()
{
    return presetManager->getPresetListJson().toStdString();
}

void OrvaneAudioProcessor::loadDatasetPreset (const std::string& presetId)
{
    presetManager->loadPresetById (juce::String::fromUTF8 (presetId.c_str()));
}

void OrvaneAudioProcessor::audioProcessorChanged (juce::AudioProcessor*, const juce::AudioProcessorListener::ChangeDetails&) {}

void OrvaneAudioProcessor::hostPrepared()
{
    if (hostReports != nullptr)
        hostReports->hostPrepared();
}

void OrvaneAudioProcessor::hostReleases()
{
    if (hostReports != nullptr)
        hostReports->hostReleases();
}

void OrvaneAudioProcessor::announceChangesMadeOffTheAudioThread() noexcept
{
    hostEchoes.expire();
    offAudioThreadChanges.announceNoted ([this] (int index) {
        auto* parameter = getParameters()[index];
        // A report, not an edit: the preset stays as unmodified as it was.
        if (auto* orvane = dynamic_cast<OrvaneParameter*> (parameter))
            orvane->reportValueToListeners();
        else
            parameter->sendValueChangedMessageToListeners (parameter->getValue());
    });
}
