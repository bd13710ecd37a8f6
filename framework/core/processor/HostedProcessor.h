#pragma once

#include "core/processor/DisplayConnectionGuard.h"
#include "core/processor/OrvaneAudioProcessor.h"

#include <memory>
#include <type_traits>
#include <utility>

/** A product processor as a host gets it from createPluginFilter. Its destructor runs
    before the product's own, so the message thread is held still from the very first
    step of the instance's destruction (OrvaneAudioProcessor::beginDestruction): no
    timer, action message or posted call of the product can run while the product's
    members go, whatever the product's destructor does. Every product's
    createPluginFilter is generated with this wrapper (orvane_add_plugin's PROCESSOR). */
template <typename Product> class HostedProcessor final : public Product
{
public:
    static_assert (std::is_base_of_v<OrvaneAudioProcessor, Product>, "a product derives from OrvaneAudioProcessor");

    /** Builds the product, then starts what calls it on the message thread (its own
        action messages, its layers' timers) and lets the preset manager's results reach
        it: only now is the whole object, this class's part included, built, so nothing
        delivered on the message thread meets an instance whose construction is still
        under way. */
    template <typename... Arguments> static HostedProcessor* create (Arguments&&... arguments)
    {
        // The wrapper has just started its message thread, which opened the display: its
        // loss must end neither the host nor this instance's audio, from the first moment
        // our code runs, not only once the instance is built.
        DisplayConnectionGuard::guardOpenConnection();
        std::unique_ptr<HostedProcessor> processor;
        {
            const OrvaneAudioProcessor::WrappedConstruction wrapped;
            processor.reset (new HostedProcessor (std::forward<Arguments> (arguments)...));
        }
        processor->constructionFinished();
        return processor.release();
    }

    /** Built directly (as tests do), the product takes preset results as soon as its
        parameter tree exists, like a product without the wrapper. */
    using Product::Product;

    /** Audio thread: the product's block, after the changes made off the audio thread
        have been announced again where the format needs it
        (OrvaneAudioProcessor::announceChangesMadeOffTheAudioThread). */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override
    {
        this->announceChangesMadeOffTheAudioThread();
        Product::processBlock (buffer, midi);
    }
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override
    {
        this->announceChangesMadeOffTheAudioThread();
        Product::processBlockBypassed (buffer, midi);
    }
    using Product::processBlock;
    using Product::processBlockBypassed;

    void prepareToPlay (double sampleRate, int maximumBlockSize) override
    {
        Product::prepareToPlay (sampleRate, maximumBlockSize);
        this->hostPrepared();
    }
    void releaseResources() override
    {
        this->hostReleases();
        Product::releaseResources();
    }

    /** Whichever thread the host destroys its instances on; never with the product's
        state lock held. */
    ~HostedProcessor() override { this->beginDestruction(); }
};
