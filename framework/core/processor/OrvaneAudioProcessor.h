#pragma once

#include "core/processor/AudioThreadMessages.h"
#include "core/processor/EditorNotices.h"
#include "core/processor/ManagedOpenGLProcessor.h"
#include "core/processor/MessageThreadLockout.h"
#include "core/parameters/HostReports.h"
#include "core/parameters/OffAudioThreadChanges.h"
#include "core/processor/OrvaneAssistantHandle.h"
#include "core/processor/OrvaneIdentifiers.h"
#include "core/parameters/OrvaneParameterBool.h"
#include "core/parameters/OrvaneParameterChoice.h"
#include "core/parameters/LevelParameterGroup.h"
#include "core/parameters/OrvaneParameterFloat.h"
#include "core/parameters/ParameterHandOver.h"
#include "core/parameters/RestoreGate.h"
#include "core/update/OrvaneVersionChecker.h"
#include "core/processor/ProductInfo.h"
#include "presets/PresetHost.h"

#include <libry/AssistantDatasetSource.h>
#include <libry/AssistantVisibilityObserver.h>

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

class MidiMappings;
class OrvanePresetManager;

/** What every product processor has in common apart from its signal processing:
    the per-product settings file, the instance and runtime property sets, the undo
    manager, the preset manager, the update check, the six base parameters, and the
    hooks through which the state and preset code asks the product about its
    parameters, and the input/output level group (LevelParameterGroup) that each
    product creates in its own form.

    The processor is an action broadcaster (messages are delivered on the message
    thread) and listens to its own parameters.

    Threads. A host may call every entry point (construction, state get and set,
    program calls, parameter changes, prepare and release, destruction) from a
    thread of its own while the plug-in's message thread runs the timers and
    posted callbacks. One rule keeps them apart: host state, preset state, the
    preset manager, MIDI mappings and band-layout hand-overs are changed only
    under stateLock, by host calls and message-thread callbacks alike; the state
    tree and its undo history are touched only on the message thread (a host call
    hands its undo-history work there); and destruction holds the message thread
    still from its first step (beginDestruction) to its last, after which nothing
    the instance posted runs. */
class OrvaneAudioProcessor : private MessageThreadLockoutHolder, // first: released after every other base
                             public ManagedOpenGLProcessor,
                             public juce::ActionBroadcaster,
                             public juce::AudioProcessorListener,
                             public PresetHost,
                             public ry::AssistantVisibilityObserver,
                             public ry::AssistantDatasetSource,
                             public LevelParameterGroup
{
public:
    /** For the product described: a product passes thisProduct() (ProductIdentity.h). */
    OrvaneAudioProcessor (const ProductInfo& product, const BusesProperties& buses);

    /** Alive on a thread while it builds a processor that a wrapper finishes (see
        HostedProcessor): a processor built meanwhile takes no message-thread callback
        (its own action messages, its layers' timers, preset scan results) until the
        wrapper calls constructionFinished(), after its own constructor, not already at
        the end of createParameterTree. */
    class WrappedConstruction
    {
    public:
        WrappedConstruction();
        ~WrappedConstruction();
        WrappedConstruction (const WrappedConstruction&) = delete;
        WrappedConstruction& operator= (const WrappedConstruction&) = delete;
    };

    /** The whole object is built, its most derived class included: the layers start
        what calls them on the message thread (startMessageThreadCallbacks) and the
        preset manager's results may reach it from now on. Called by the wrapper that
        WrappedConstruction announced; on the constructing thread. */
    void constructionFinished();

    /** The buses every product starts from: "Input" and "Output", stereo, enabled. */
    static BusesProperties stereoEffectBuses()
    {
        return BusesProperties()
            .withInput ("Input", juce::AudioChannelSet::stereo(), true)
            .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
    }
    ~OrvaneAudioProcessor() override;

    /** Holds the message thread still until this processor has been destroyed, and
        stops every callback this processor posted from running later. Every instance
        a host gets runs it as the first step of its destruction (HostedProcessor,
        around the product, is what createPluginFilter returns), so that the
        product's own members (its parameter tree, timers and engines) go while
        nothing else runs; the base destructor calls it too. Once only; never called
        with stateLock held. */
    void beginDestruction();

    /** Clears the undo history on the message thread: at once when called there,
        else as a posted call that does not run once destruction has begun. Any
        thread but the audio thread. */
    void clearUndoHistory();

    /** Starts a new undo step, so that one user gesture is undone on its own: the
        edits made so far close the previous step. Every parameter gesture begun on
        the message thread starts one; edits without a gesture of their own (a drawn
        curve, a reset button) call it first. Message thread; elsewhere it does nothing. */
    void beginUndoStep();

    /** Undoes the last step, edits the parameter tree has not taken yet included (it takes
        them on its timer, up to half a second late): an edit undone at once is the edit
        undone, not the step before it. False when there is nothing to undo. Message
        thread. */
    bool undoStep();

    /** Redoes the step undone last. Edits made since and not yet in the tree are taken
        first: like any new edit, they end the redo history. False when there is nothing
        to redo. Message thread. */
    bool redoStep();

    /** Holds one undo step open while it lives, across the several parameter gestures
        that make one user edit (a drawn curve, a reset of every band): it starts a new
        step, and gestures begun meanwhile join that step instead of each starting one.
        The processor must outlive it. Message thread. */
    class UndoStepHold
    {
    public:
        explicit UndoStepHold (OrvaneAudioProcessor& processor);
        ~UndoStepHold();
        UndoStepHold (const UndoStepHold&) = delete;
        UndoStepHold& operator= (const UndoStepHold&) = delete;

    private:
        OrvaneAudioProcessor& processor;
    };

    /** The maker's folder in the user's Music folder; not created here. */
    static juce::File getUserDataFolder();

    /** The update check's form text for a product running in a wrapper and host. */
    static juce::String makeUpdateCheckQuery (const ProductInfo& product, WrapperType wrapper,
                                              const juce::String& hostDescription, const juce::String& operatingSystem);
    /** "Linux " and the distribution's name and version, as the system reports them. */
    static juce::String getOperatingSystemText();
    static juce::String getWrapperTypeText (WrapperType wrapper);

    const ProductInfo& getProductInfo() const noexcept { return productInfo; }
    const juce::String getName() const override { return productInfo.displayName; }

    // What every product answers alike: an effect with no tail and no MIDI, whose
    // editor is JUCE's generic one until the product's own pages replace it.
    void releaseResources() override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;

    //==============================================================================
    // The host side of the assistant: the visibility change reaches the pages as
    // "assistant_visibility_changed"; datasets are read and loaded through the preset manager.

    /** Any thread; the message arrives on the message thread. */
    void assistantVisibilityChanged() override;
    /** Message thread: the preset list as JSON text. */
    std::string getDatasetPresets() override;
    /** Message thread: loads the preset with that whole decimal id, if there is one. */
    void loadDatasetPreset (const std::string& presetId) override;

    //==============================================================================
    // Overridable operations, in the order products see them.

    /** True when "Use OpenGL" is 0.5 or more. */
    bool isOpenGLEnabled() const override;
    /** Moves the six base parameters into the layout; products call it first. */
    virtual void addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout);
    /** Builds the parameter tree from addParameters and, when the user has chosen a
        default preset, makes it current and starts both A/B slots from it (excluded
        parameters included: this is the instance's start). A product calls it once,
        at the end of its constructor, when its parameters exist: addParameters is
        virtual, so the base's own constructor cannot. From here on the preset
        manager hands completed scans over to the processor. Message thread. */
    void createParameterTree();
    virtual bool shouldStoreSchn();
    virtual bool getSchn();
    virtual void setSchn (bool value);
    virtual juce::File getUserGuideFile();
    virtual void randomiseParameters();
    juce::var getStateAsVar() override;
    void setStateFromVar (const juce::var& state, bool skipExcluded, bool legacyFormat) override;
    virtual bool shouldRestoreMidiMappings (bool fromPreset);
    /** The MIDI mapping table as states and presets store it ("midi_mappings"):
        void when the processor has no mapping holder. Caller holds stateLock. */
    juce::var getMidiMappingsAsVar();
    /** Restores the mapping table from such a value, under stateLock; nothing
        happens without a holder, when shouldRestoreMidiMappings refuses or when
        the value is not an object. */
    void setMidiMappingsFromVar (const juce::var& value, bool fromPreset) override;
    /** Always null here: no product is attached to an assistant. */
    virtual OrvaneAssistantHandle* getAssistantServer();
    bool isParameterExcluded (const juce::String& identifier) override;
    /** False while one of our parameters only reports its value again
        (OrvaneParameter::reportValueToListeners). */
    bool isParameterChangeAnEdit (const juce::AudioProcessorParameter& parameter) override;
    virtual bool isHostOnlyParameter (const juce::String& identifier);
    virtual juce::var parameterGroupToVar (const juce::AudioProcessorParameterGroup& group);
    virtual bool shouldSkipParameterInState (const juce::String& identifier);
    virtual bool shouldRandomiseToDefault (const juce::String& identifier);
    virtual void setParameterValue (juce::RangedAudioParameter& parameter, float plainValue, const juce::var& currentState,
                                    const juce::var& incomingState);
    virtual void resetParameterToDefault (juce::RangedAudioParameter& parameter, const juce::var& currentState,
                                          const juce::var& incomingState, bool skipExcluded);
    virtual void applyLegacyParameter (const juce::String& identifier, float value);
    virtual void applyUnknownParameter (const juce::String& identifier, float value);
    virtual void stateRestored();
    /** Called under stateLock before a state restore, a preset load, an A/B switch, an
        undo or a redo sets any parameter: a product stops here whatever would go on
        writing parameters by itself (a write-back on its timer), so that the values set
        next are the values it keeps. Host's thread or message thread. */
    virtual void parametersAboutToBeReplaced();
    void audioProcessorParameterChanged (juce::AudioProcessor* processor, int parameterIndex, float newValue) override;
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor* processor, int parameterIndex) override;
    void audioProcessorChanged (juce::AudioProcessor* processor,
                                const juce::AudioProcessorListener::ChangeDetails& details) override;

    //==============================================================================
    /** Equal main input and output sets of one or two channels, with an input bus. */
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    /** 'jcaa' ('jyaa' for AudioSuite) plus the index of the main input set. */
    juce::int32 getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& mainInputLayout,
                                                const juce::AudioChannelSet& mainOutputLayout,
                                                bool idForAudioSuite) const override;

    //==============================================================================
    // What the preset engine needs of its processor.
    juce::CriticalSection& getStateLock() noexcept override { return stateLock; }
    juce::PropertySet& getInstanceProperties() noexcept override { return instanceProperties; }
    juce::String getProductFolderName() const override { return productFolderName; }
    juce::AudioProcessor& getPresetAudioProcessor() noexcept override { return *this; }
    /** Tells an attached assistant that the settings changed with the preset. */
    void presetApplied (const juce::String& presetName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** Sends an action message from the audio thread: queued without allocating and
        broadcast on the message thread, in order, within AudioThreadMessages::drainIntervalMs.
        The text must be a string constant. Audio thread (or the host's thread while
        audio is stopped). For the texts the processor's listeners hear (the band-layout
        hand-over to the processor itself); what an editor acts on goes through
        editorNotices. */
    void postMessageFromAudioThread (const char* message) noexcept { audioThreadMessages.post (message); }

    /** What an open editor has yet to act on: scheme and scale changes (the parameters'
        listener, any thread), an applied state (the message thread) and processing
        switched on or off (the audio thread). Taken by the editor's tick. */
    EditorNotices editorNotices;

    /** Tells the editor that processing was switched on or off, so meters start again
        and the displays show the new state. Audio thread; never allocates. */
    void postProcessingSwitched() noexcept
    {
        editorNotices.post (EditorNotice::meterPeaksReset);
        editorNotices.post (EditorNotice::activityChanged);
    }

    /** Makes the reports held for the audio thread (VST3 and LV2), and in the LV2 format
        announces again every parameter changed off the audio thread since the last block
        (see OffAudioThreadChanges); does nothing in the other formats.
        Audio thread, at the start of each block, before the product's own processing
        (HostedProcessor calls it). Allocates nothing; takes the listener locks JUCE takes
        for any change on the audio thread. */
    void announceChangesMadeOffTheAudioThread() noexcept;
    /** The host's thread, after the product's prepareToPlay and before its
        releaseResources (HostedProcessor calls them): reports on the message thread reach
        a VST3 host only in between (see HostReports). */
    void hostPrepared();
    void hostReleases();

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    //==============================================================================
    /** Owned by the parameter layout once addParameters has run; valid for the
        processor's life. */
    OrvaneParameterBool* activeParameter = nullptr;
    OrvaneParameterBool* useOpenGLParameter = nullptr;
    OrvaneParameterBool* showMetersParameter = nullptr;
    OrvaneParameterFloat* meterBrightnessParameter = nullptr;
    OrvaneParameterChoice* colourSchemeParameter = nullptr;
    OrvaneParameterFloat* uiScaleParameter = nullptr;

    const ProductInfo productInfo;
    const juce::String productFolderName;

    /** Frees the mapping holder; defined with the state code that owns its type. */
    struct MidiMappingsDeleter
    {
        void operator() (MidiMappings* mappings) const noexcept;
    };
    std::unique_ptr<MidiMappings, MidiMappingsDeleter> midiMappings;

    juce::UndoManager undoManager;
    /** The host-visible parameters; built by createParameterTree. */
    std::unique_ptr<juce::AudioProcessorValueTreeState> parameterTree;
    /** Per-product settings, shared by every instance through the file. */
    juce::PropertiesFile settingsFile;
    /** Per-instance settings, saved with the host state. */
    juce::PropertySet instanceProperties;
    /** Per-instance flags that are never saved. */
    juce::PropertySet runtimeProperties;
    std::unique_ptr<OrvanePresetManager> presetManager;
    bool restoringFromHost = false;
    OrvaneVersionChecker versionChecker;
    /** Serialises host-state, preset-state and MIDI-mapping changes. Never taken on
        the audio thread. */
    juce::CriticalSection stateLock;
    /** Held by setStateFromVar: values other threads set meanwhile are dropped. Every
        OrvaneParameter of the tree consults it. */
    RestoreGate restoreGate;
    /** What this processor last reported on its message thread, and the echoes of it a
        restore on a host's thread may still meet. */
    HostEchoes hostEchoes;

protected:
    /** True once the message thread may call into this instance: at once in a processor
        built directly, and in one a wrapper builds only from constructionFinished() on.
        Until then the host's thread is still building the object (the wrapper's part
        writes its final virtual tables last), so a layer that would start a timer or
        listen to this instance's own action messages in its constructor waits for
        startMessageThreadCallbacks() instead. The constructing thread. */
    bool mayCallFromMessageThread() const noexcept { return ! constructionFinishedByWrapper || wrapperFinished; }

    /** Where a layer starts what calls it on the message thread, in a processor a
        wrapper builds: called once by constructionFinished(), on the constructing
        thread. A layer built directly starts them in its constructor
        (mayCallFromMessageThread()). */
    virtual void startMessageThreadCallbacks() {}

private:
    /** Takes every value the parameter tree has not taken yet into it at once, as
        undoable steps, instead of waiting for the tree's own timer. The tree's own
        flush does it, which never writes back into a parameter: a value a host or a
        restore sets on its own thread meanwhile stays. Message thread. */
    void flushParameterValuesToTree();

    /** How many UndoStepHolds are alive; while any is, gestures start no new step. */
    int undoStepHolds = 0;

    /** Set when a wrapper finishes the construction (WrappedConstruction was alive). */
    bool constructionFinishedByWrapper = false;
    /** Set by constructionFinished(). */
    bool wrapperFinished = false;
    bool baseParametersHandedOver = false;
    /** Cleared when destruction begins; posted calls check it first. */
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>> (true);
    AudioThreadMessages audioThreadMessages { *this };
    /** Prepared by createParameterTree in the plug-in formats only. */
    OffAudioThreadChanges offAudioThreadChanges;
    /** Set by createParameterTree in the LV2 format (see there). */
    bool announceEveryChangeOffTheAudioThread = false;
    /** Made by createParameterTree in the plug-in formats; the parameters report through it. */
    std::unique_ptr<HostReports> hostReports;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneAudioProcessor)
};
