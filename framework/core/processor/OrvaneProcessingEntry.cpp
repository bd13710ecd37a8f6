/*
 * Decides which bus layouts are accepted and which AAX id a main input set gets. The rules are
 * free functions that need no processor instance; the OrvaneAudioProcessor overrides at the end
 * only forward to them.
 */
#include "core/processor/OrvaneProcessingEntry.h"

#include "core/processor/OrvaneAudioProcessor.h"

namespace OrvaneProcessingEntry
{
bool isBusesLayoutSupported (const juce::AudioProcessor::BusesLayout& layouts)
{
    const auto mainInput = layouts.getMainInputChannelSet();
    const auto mainOutput = layouts.getMainOutputChannelSet();

    // Two disabled sets also compare equal, with size 0, so the last size test is what refuses a
    // main input that is present but disabled.
    return mainInput == mainOutput && mainInput.size() <= 2 && mainOutput.size() <= 2 && ! layouts.inputBuses.isEmpty()
           && mainInput.size() >= 1;
}

juce::int32 getAAXPluginIdForMainBusConfig (const juce::AudioChannelSet& mainInput, bool idForAudioSuite)
{
    using Set = juce::AudioChannelSet;
    // An entry's position becomes part of the id, so add new sets at the end: inserting or
    // reordering changes existing ids.
    const Set sets[] = {
        Set::mono(),          Set::stereo(),        Set::disabled(),          Set::createLCR(),        Set::createLCRS(),
        Set::quadraphonic(),  Set::create5point0(), Set::create5point1(),     Set::create6point0(),    Set::create6point1(),
        Set::create7point0(), Set::create7point1(), Set::create7point0SDDS(), Set::create7point1SDDS()
    };

    const juce::int32 code = idForAudioSuite ? 0x6A796161 /* 'jyaa' */ : 0x6A636161 /* 'jcaa' */;

    // Stereo matches at index 1, giving 0x6A636162 ('jcab'), or 0x6A796162 for AudioSuite.
    for (int index = 0; index < static_cast<int> (std::size (sets)); ++index)
        if (mainInput == sets[index])
            return code + index;

    return code;
}
} // namespace OrvaneProcessingEntry

bool OrvaneAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return OrvaneProcessingEntry::isBusesLayoutSupported (layouts);
}

juce::int32 OrvaneAudioProcessor::getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& mainInputLayout,
                                                                  const juce::AudioChannelSet&, bool idForAudioSuite) const
{
    return OrvaneProcessingEntry::getAAXPluginIdForMainBusConfig (mainInputLayout, idForAudioSuite);
}
