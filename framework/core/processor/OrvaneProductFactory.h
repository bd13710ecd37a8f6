#pragma once

// The product factory every plug-in binary exports: a small C interface through
// which a host or a tool can create an instance of the product without going
// through a plug-in format. Each product includes this header once, in the file
// that defines createPluginFilter(), and writes
//
//     ORVANE_EXPORT_PRODUCT_FACTORY (AltivoAUFactory)
//
// which exports both the product's factory and the framework's "JuceAUFactory"
// with the same effect.

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

extern "C" {

/** An open instance; opaque to the caller. */
typedef struct OrvanePluginInstance OrvanePluginInstance;

/** One parameter as the processor itself has it: identifier, name and unit, and
    its plain (unnormalised) range and default. A plain value v stands for the
    normalised value ((v - minimum) / (maximum - minimum)) ^ skew; a discrete
    parameter's values are the whole numbers from minimum, one per choice. */
typedef struct OrvaneParameterInfo
{
    const char* identifier; // UTF-8, valid until the instance is closed
    const char* name;
    const char* unit; // "" when it has none
    float minimum, maximum, defaultValue, skew;
    int32_t numChoices; // for a discrete parameter (2 for a switch), else 0
    int32_t isSwitch;   // 1 for an Off/On parameter
} OrvaneParameterInfo;

/** What a product factory returns. Every function may be called from the
    thread that opened the instance; process() from the caller's audio thread.
    A null instance is accepted and ignored by every operation. */
typedef struct OrvanePluginInterface
{
    /** ORVANE_PLUGIN_INTERFACE_VERSION for this layout. */
    int32_t interfaceVersion;

    /** Constructs the product processor (through createPluginFilter); null when
        that fails. */
    OrvanePluginInstance* (*open) (void);

    /** Releases an instance and its processor. */
    void (*close) (OrvanePluginInstance* instance);

    /** Prepares for a sample rate (Hz) and a largest block size; allocates.
        Returns 0 on success, -1 for invalid arguments. */
    int32_t (*prepare) (OrvanePluginInstance* instance, double sampleRate, int32_t maximumBlockSize);

    /** Processes numSamples samples of numChannels channels in place. Channels the
        processor does not have are left as they are; channels the caller does not
        pass are fed silence. Blocks longer than the prepared size are processed
        in pieces. Does not allocate. Returns 0, or -1 when not prepared or given
        invalid arguments. */
    int32_t (*process) (OrvanePluginInstance* instance, float* const* channels, int32_t numChannels, int32_t numSamples);

    /** The processor's latency in samples. */
    int32_t (*getLatencySamples) (OrvanePluginInstance* instance);

    // From version 2: the parameters, in the processor's own order, for tools
    // that show them the same whatever plug-in format they host.

    /** How many parameters the processor has. */
    int32_t (*getNumParameters) (OrvanePluginInstance* instance);

    /** Fills `info` for parameter `index`; 0, or -1 when there is no such parameter. */
    int32_t (*getParameterInfo) (OrvanePluginInstance* instance, int32_t index, OrvaneParameterInfo* info);

    /** The text of a discrete parameter's choice (0 to numChoices - 1), UTF-8 and
        valid until the instance is closed; null when there is no such choice. */
    const char* (*getChoiceText) (OrvanePluginInstance* instance, int32_t index, int32_t choice);
} OrvanePluginInterface;

#define ORVANE_PLUGIN_INTERFACE_VERSION 2

} // extern "C"

/** Defined by every product: a new processor, owned by the caller. */
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace orvane::productfactory
{
struct Instance
{
    // Keeps JUCE (and its message manager) alive for as long as the instance.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    std::unique_ptr<juce::AudioProcessor> processor;
    juce::AudioBuffer<float> scratch;
    juce::MidiBuffer midi;
    int maximumBlockSize = 0;
    // Texts handed out through the C interface, kept (at stable addresses) until closed.
    std::map<std::pair<int, int>, std::string> texts;
};

inline Instance* toInstance (OrvanePluginInstance* instance) noexcept
{
    return reinterpret_cast<Instance*> (instance);
}

inline OrvanePluginInstance* open() noexcept
{
    try
    {
        auto instance = std::make_unique<Instance>();
        instance->processor.reset (createPluginFilter());

        if (instance->processor == nullptr)
            return nullptr;

        return reinterpret_cast<OrvanePluginInstance*> (instance.release());
    }
    catch (...)
    {
        return nullptr;
    }
}

inline void close (OrvanePluginInstance* instance) noexcept
{
    if (auto* i = toInstance (instance))
    {
        if (i->maximumBlockSize > 0)
            i->processor->releaseResources();

        delete i;
    }
}

inline int32_t prepare (OrvanePluginInstance* instance, double sampleRate, int32_t maximumBlockSize) noexcept
{
    auto* i = toInstance (instance);

    if (i == nullptr || ! (sampleRate > 0.0) || maximumBlockSize <= 0)
        return -1;

    try
    {
        auto& processor = *i->processor;
        const auto numChannels = juce::jmax (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels());
        i->scratch.setSize (numChannels, maximumBlockSize);
        processor.setRateAndBufferSizeDetails (sampleRate, maximumBlockSize);
        processor.prepareToPlay (sampleRate, maximumBlockSize);
        i->midi.ensureSize (256);
        i->maximumBlockSize = maximumBlockSize;
        return 0;
    }
    catch (...)
    {
        return -1;
    }
}

inline int32_t process (OrvanePluginInstance* instance, float* const* channels, int32_t numChannels, int32_t numSamples) noexcept
{
    auto* i = toInstance (instance);

    if (i == nullptr || i->maximumBlockSize <= 0 || numSamples < 0 || numChannels < 0 || (numChannels > 0 && channels == nullptr))
        return -1;

    auto& processor = *i->processor;
    const auto processorChannels = i->scratch.getNumChannels();
    const juce::ScopedLock callbackLock (processor.getCallbackLock());

    for (int start = 0; start < numSamples; start += i->maximumBlockSize)
    {
        const auto count = juce::jmin (i->maximumBlockSize, numSamples - start);
        juce::AudioBuffer<float> block (i->scratch.getArrayOfWritePointers(), processorChannels, count);

        for (int ch = 0; ch < processorChannels; ++ch)
        {
            if (ch < numChannels && channels[ch] != nullptr)
                block.copyFrom (ch, 0, channels[ch] + start, count);
            else
                block.clear (ch, 0, count);
        }

        i->midi.clear();

        if (processor.isSuspended())
            block.clear();
        else
            processor.processBlock (block, i->midi);

        for (int ch = 0; ch < juce::jmin (numChannels, processorChannels); ++ch)
            if (channels[ch] != nullptr)
                juce::FloatVectorOperations::copy (channels[ch] + start, block.getReadPointer (ch), count);
    }

    return 0;
}

inline int32_t getLatencySamples (OrvanePluginInstance* instance) noexcept
{
    auto* i = toInstance (instance);
    return i != nullptr ? i->processor->getLatencySamples() : 0;
}

inline juce::AudioProcessorParameter* parameterAt (Instance* instance, int32_t index) noexcept
{
    if (instance == nullptr)
        return nullptr;
    const auto& parameters = instance->processor->getParameters();
    return juce::isPositiveAndBelow (index, parameters.size()) ? parameters[index] : nullptr;
}

/** A text kept in the instance under a key; its characters stay valid until closed. */
inline const char* keep (Instance& instance, std::pair<int, int> key, const juce::String& text)
{
    return instance.texts.insert_or_assign (key, text.toStdString()).first->second.c_str();
}

inline int32_t getNumParameters (OrvanePluginInstance* instance) noexcept
{
    auto* i = toInstance (instance);
    return i != nullptr ? (int32_t) i->processor->getParameters().size() : 0;
}

inline int32_t getParameterInfo (OrvanePluginInstance* instance, int32_t index, OrvaneParameterInfo* info) noexcept
{
    auto* i = toInstance (instance);
    auto* parameter = parameterAt (i, index);
    if (parameter == nullptr || info == nullptr)
        return -1;

    try
    {
        // Keys (index, -1 … -3) hold the three texts; choices use (index, choice).
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter);
        info->identifier = keep (*i, { index, -1 }, withId != nullptr ? withId->paramID : juce::String (index));
        info->name = keep (*i, { index, -2 }, parameter->getName (1024));
        info->unit = keep (*i, { index, -3 }, parameter->getLabel().trim());

        const auto discrete = parameter->isDiscrete() && parameter->getNumSteps() >= 2 && parameter->getNumSteps() < 1000;
        info->numChoices = discrete ? (int32_t) parameter->getNumSteps() : 0;
        info->isSwitch = parameter->isBoolean() ? 1 : 0;
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
        {
            const auto& range = ranged->getNormalisableRange();
            info->minimum = range.start;
            info->maximum = range.end;
            info->skew = discrete ? 1.0f : range.skew;
            info->defaultValue = ranged->convertFrom0to1 (parameter->getDefaultValue());
        }
        else
        {
            info->minimum = 0.0f;
            info->maximum = discrete ? (float) (info->numChoices - 1) : 1.0f;
            info->skew = 1.0f;
            info->defaultValue = parameter->getDefaultValue() * info->maximum;
        }
        return 0;
    }
    catch (...)
    {
        return -1;
    }
}

inline const char* getChoiceText (OrvanePluginInstance* instance, int32_t index, int32_t choice) noexcept
{
    auto* i = toInstance (instance);
    auto* parameter = parameterAt (i, index);
    if (parameter == nullptr || ! parameter->isDiscrete())
        return nullptr;
    const auto steps = parameter->getNumSteps();
    if (steps < 2 || ! juce::isPositiveAndBelow (choice, steps))
        return nullptr;

    try
    {
        // A hair past the choice's own point: a parameter that truncates rather than
        // rounds must not land on the choice before it.
        const auto normalised = std::min (1.0f, ((float) choice + 0.001f) / (float) (steps - 1));
        return keep (*i, { index, choice }, parameter->getText (normalised, 1024));
    }
    catch (...)
    {
        return nullptr;
    }
}

inline const OrvanePluginInterface* getInterface() noexcept
{
    static const OrvanePluginInterface interface {
        ORVANE_PLUGIN_INTERFACE_VERSION, open, close, prepare, process, getLatencySamples, getNumParameters, getParameterInfo,
            getChoiceText
    };
    return &interface;
}
} // namespace orvane::productfactory

/** Exports the product factory under the given name and as "JuceAUFactory". The
    argument stands for the format's component description and is not read. */
#define ORVANE_EXPORT_PRODUCT_FACTORY(factoryName)                                                                               \
    extern "C" __attribute__ ((visibility ("default"))) const OrvanePluginInterface* factoryName (const void*)                   \
    {                                                                                                                            \
        return orvane::productfactory::getInterface();                                                                           \
    }                                                                                                                            \
    extern "C" __attribute__ ((visibility ("default"))) const OrvanePluginInterface* JuceAUFactory (const void*)                 \
    {                                                                                                                            \
        return orvane::productfactory::getInterface();                                                                           \
    }
