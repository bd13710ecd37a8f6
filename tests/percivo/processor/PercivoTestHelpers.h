/*
 * Builds a prepared stereo processor, drives it with silent blocks and tallies the action messages
 * it sends. A test sets parameters on the processor and then runs a block, so that the update
 * carries them into the shared state.
 */
#pragma once

#include "PercivoProcessor.h"
#include "support/ParameterAccess.h"

#include <memory>

namespace percivo_test
{
using parameter_access::find;
using parameter_access::get;
using parameter_access::set;

/** A stereo processor prepared at the given rate. */
inline std::unique_ptr<PercivoProcessor> makePrepared (double sampleRate, int blockSize = 512)
{
    auto p = std::make_unique<PercivoProcessor>();
    p->setPlayConfigDetails (2, 2, sampleRate, blockSize);
    p->prepareToPlay (sampleRate, blockSize);
    return p;
}

inline void processBlocks (PercivoProcessor& p, int numBlocks, int blockSize = 256, bool bypassed = false)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (int i = 0; i < numBlocks; ++i)
    {
        // The processor works in place, so the last block's output has to be wiped before the
        // buffer serves as input again.
        buffer.clear();
        if (bypassed)
            p.processBlockBypassed (buffer, midi);
        else
            p.processBlock (buffer, midi);
    }
}

/** Counts the processor's action messages by text; delivered on the message thread. */
struct MessageCounter : juce::ActionListener
{
    // The processor must outlive the counter, whose destructor unregisters from it, so declare the
    // counter second.
    explicit MessageCounter (PercivoProcessor& p) : processor (p) { processor.addActionListener (this); }
    ~MessageCounter() override { processor.removeActionListener (this); }
    void actionListenerCallback (const juce::String& message) override { received.add (message); }
    int count (const juce::String& message) const
    {
        int n = 0;
        for (auto& m : received)
            n += m == message ? 1 : 0;
        return n;
    }

    PercivoProcessor& processor;
    juce::StringArray received;
};
} // namespace percivo_test
