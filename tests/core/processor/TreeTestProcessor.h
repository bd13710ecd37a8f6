/*
 * Provides a stereo processor that registers two extra parameters beside the base's and leaves
 * building and holding the tree to the base class.
 */
#pragma once

#include "support/WithoutAudio.h"

#include <core/parameters/OrvaneParameterChoice.h>
#include <core/parameters/OrvaneParameterFloat.h>
#include <core/processor/OrvaneAudioProcessor.h>

/** A product with a float and a choice parameter in the base's own parameter tree. */
class TreeTestProcessor : public WithoutAudio<OrvaneAudioProcessor>
{
public:
    TreeTestProcessor()
        : WithoutAudio<OrvaneAudioProcessor> ({ "Undotest", "Orvane Undotest", "tst9", "1.0.0" },
                                              BusesProperties()
                                                  .withInput ("Input", juce::AudioChannelSet::stereo())
                                                  .withOutput ("Output", juce::AudioChannelSet::stereo()))
    {
        /* These come before createParameterTree because addParameters wraps the pointers as they
           stand, and null ones would enter the layout. */
        gain = new OrvaneParameterFloat ({ "gain", 1 }, "Gain", 0.0f, 1.0f, 0.3f);
        mode = new OrvaneParameterChoice ({ "mode", 1 }, "Mode", { "A", "B", "C" }, 2);
        createParameterTree();
    }

    /* Called from this destructor's body, while the members and overrides of this class still
       exist; by the base destructor they would be gone. */
    ~TreeTestProcessor() override { beginDestruction(); }

    void addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout) override
    {
        OrvaneAudioProcessor::addParameters (layout);
        /* The layout takes ownership, so this must not run twice for the same pointers. */
        layout.add (std::unique_ptr<OrvaneParameterFloat> (gain), std::unique_ptr<OrvaneParameterChoice> (mode));
    }

    OrvaneParameterFloat* gain = nullptr;
    OrvaneParameterChoice* mode = nullptr;
};
