/*
 * Registers a fixed set of eight parameters on a processor that does no audio work, and keeps a
 * typed pointer to each. The constructor creates them in one pass; widgets are then bound through
 * the pointers, and a renderer sets the scale and scheme through the same pointers before it lays
 * anything out.
 */
#pragma once

#include "core/parameters/OrvaneParameterBool.h"
#include "core/parameters/OrvaneParameterChoice.h"
#include "core/parameters/OrvaneParameterFloat.h"

#include "support/BareProcessor.h"

/** The least processor that owns the parameters the widget gallery, its tests and
    its benchmarks bind to, so that widgets see parameter indices as in a plug-in. */
class GalleryParameterHost : public BareProcessor
{
public:
    GalleryParameterHost()
    {
        /* Indices follow the order of these calls, so a parameter inserted in the middle shifts
           those after it; append new ones at the end to keep the rest in place. */
        addParameter (uiScale = new OrvaneParameterFloat ({ "uiscale", 1 }, "UI Scale", 0.5f, 4.0f, 1.0f));
        addParameter (gain = new OrvaneParameterFloat ({ "gain", 1 }, "Gain", -6.0f, 6.0f, 0.0f, "dB"));
        addParameter (frequency = new OrvaneParameterFloat ({ "freq", 1 }, "Frequency", 20.0f, 20000.0f, 1000.0f, "Hz"));
        addParameter (amount = new OrvaneParameterFloat ({ "amount", 1 }, "Transient Emphasis", 0.0f, 200.0f, 100.0f, "%"));
        addParameter (active = new OrvaneParameterBool ({ "active", 1 }, "Active", true));
        addParameter (solo = new OrvaneParameterBool ({ "solo", 1 }, "Solo", false));
        addParameter (page = new OrvaneParameterChoice ({ "page", 1 }, "Page", juce::StringArray { "A", "B", "C", "D", "E" }, 0));
        addParameter (scheme = new OrvaneParameterChoice ({ "colorscheme", 1 }, "Color Scheme",
                                                          juce::StringArray { "ORVANE", "MODERN", "DUAL FORGE" }, 1));
    }

    const juce::String getName() const override { return "Gallery"; }
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}

    /* Borrowed pointers: addParameter gives ownership to the processor, so they live as long as
       this object and must not be deleted. */
    OrvaneParameterFloat* uiScale = nullptr;
    OrvaneParameterFloat* gain = nullptr;
    OrvaneParameterFloat* frequency = nullptr;
    OrvaneParameterFloat* amount = nullptr;
    OrvaneParameterBool* active = nullptr;
    OrvaneParameterBool* solo = nullptr;
    OrvaneParameterChoice* page = nullptr;
    OrvaneParameterChoice* scheme = nullptr;
};
