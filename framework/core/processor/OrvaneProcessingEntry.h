#pragma once

#include "core/algorithm/OrvaneAlgorithmManager.h"
#include "core/processor/InputSampleGuard.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <vector>

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

/** Sets flush-to-zero and denormals-are-zero on the calling thread for its
    lifetime and restores the previous floating-point mode afterwards. The mode
    is per thread, so this touches only the thread that runs the block. */
class ScopedFlushDenormalsToZero
{
public:
#if defined(__SSE__) || defined(__x86_64__)
    /** MXCSR bits: flush-to-zero (15) and denormals-are-zero (6). */
    static constexpr unsigned int flushAndZeroBits = 0x8040;

    ScopedFlushDenormalsToZero() noexcept : saved (_mm_getcsr())
    {
        _mm_setcsr (saved | flushAndZeroBits);
    }
    ~ScopedFlushDenormalsToZero()
    {
        _mm_setcsr (saved);
    }

private:
    unsigned int saved;
#else
private:
    juce::ScopedNoDenormals noDenormals;
#endif

public:
    ScopedFlushDenormalsToZero (const ScopedFlushDenormalsToZero&) = delete;
    ScopedFlushDenormalsToZero& operator= (const ScopedFlushDenormalsToZero&) = delete;
};

/** How a host block reaches the engines of a filter-bank product. The products
    call these from their processBlock / processBlockBypassed so that the block
    path is the same in every product. */
namespace OrvaneProcessingEntry
{
/** Channel pointers kept on the stack; more channels than this would allocate. */
constexpr int maxStackChannels = 31;

/** Audio thread: one host block. Sets the floating-point mode for the block, runs
    perBlockUpdate (forced = false, bypassed) and then the manager over every
    sample of the main input bus's channels (never more than the buffer holds).
    The sidechain is the given one or, when none is given, the channels of the
    second input bus, which follow the main ones in the buffer. Before the engines
    run, samples of both that are not audio (non-finite, or beyond
    InputSampleGuard::maxMagnitude) become silence, in place; the sidechain is otherwise
    not written.
    Allocates nothing for up to maxStackChannels channels on each. */
template <typename PerBlockUpdate>
void processBlock (juce::AudioProcessor& processor, juce::AudioBuffer<float>& buffer, bool bypassed,
                   PerBlockUpdate&& perBlockUpdate, OrvaneAlgorithmManager& manager, float** sidechain = nullptr,
                   int numSidechainChannels = 0)
{
    const ScopedFlushDenormalsToZero floatingPointMode;

    const auto* mainInput = processor.getBus (true, 0);
    const auto numChannels = juce::jmin (mainInput != nullptr ? mainInput->getNumberOfChannels() : 0, buffer.getNumChannels());

    std::array<float*, maxStackChannels + 1> stackPointers;
    std::vector<float*> heapPointers;
    float** channels = stackPointers.data();

    if (numChannels > maxStackChannels)
    {
        heapPointers.resize (static_cast<size_t> (numChannels) + 1);
        channels = heapPointers.data();
    }

    for (int ch = 0; ch < numChannels; ++ch)
        channels[ch] = buffer.getWritePointer (ch);

    channels[numChannels] = nullptr;

    std::array<float*, maxStackChannels + 1> sidechainPointers;
    if (sidechain == nullptr && processor.getBusCount (true) >= 2)
    {
        const auto* sidechainInput = processor.getBus (true, 1);
        numSidechainChannels = juce::jlimit (0, juce::jmin (maxStackChannels, buffer.getNumChannels() - numChannels),
                                             sidechainInput != nullptr ? sidechainInput->getNumberOfChannels() : 0);
        for (int ch = 0; ch < numSidechainChannels; ++ch)
            sidechainPointers[(size_t) ch] = buffer.getWritePointer (numChannels + ch);
        sidechainPointers[(size_t) numSidechainChannels] = nullptr;
        sidechain = numSidechainChannels > 0 ? sidechainPointers.data() : nullptr;
    }

    const int numSamples = buffer.getNumSamples();
    InputSampleGuard::sanitise (channels, numChannels, numSamples);
    if (sidechain != nullptr)
        InputSampleGuard::sanitise (sidechain, numSidechainChannels, numSamples);

    perBlockUpdate (false, bypassed);

    manager.process (channels, 0, numSamples, numChannels, sidechain, numSidechainChannels);
}

/** A layout is accepted when the main input and output carry the same set of
    one or two channels (a missing bus counts as disabled). Buses after the first
    are not examined. */
bool isBusesLayoutSupported (const juce::AudioProcessor::BusesLayout& layouts);

/** 'jcaa' ('jyaa' for AudioSuite) plus the index of the main input set in the
    table mono, stereo, disabled, LCR, LCRS, quadraphonic, 5.0, 5.1, 6.0, 6.1,
    7.0, 7.1, 7.0 SDDS, 7.1 SDDS; any other set counts as mono. The output set is
    not looked at. */
juce::int32 getAAXPluginIdForMainBusConfig (const juce::AudioChannelSet& mainInput, bool idForAudioSuite);
} // namespace OrvaneProcessingEntry
