#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

/** What the command line asks of orvane-render, read strictly: a value that is
    not exactly what an option takes is an error, never a silent default. */
struct RenderOptions
{
    enum class Mode
    {
        render,
        compare,
        list,
        help
    };

    Mode mode = Mode::render;
    juce::File plugin, input, output, demo;
    /** --out ended with "/": `output` is a folder that takes the default name. */
    bool outputIsFolder = false;
    /** Fed to the plug-in's second input bus (its sidechain) beside the input; empty: silence. */
    juce::File sidechain;
    /** The plug-in to take from a bundle of several; empty takes the first. */
    juce::String selection;
    std::vector<std::pair<juce::String, juce::String>> settings;
    int blockSize = 512;
    int bits = 32;
    bool keepLatency = false;
    /** --demo may replace an existing file. */
    bool force = false;

    // --compare
    juce::File compareA, compareB;
    double toleranceDb = -120.0;

    /** Reads argv. Returns an empty string on success, else what is wrong. Relative
        paths are taken from the current working directory. */
    juce::String parse (int argc, const char* const* argv);

    /** The usage text --help prints. */
    static const char* getUsage();
};
