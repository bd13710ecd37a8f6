// Offline render: hosts a built plug-in (VST3 or LV2) as a DAW would, renders an
// audio file through it and prints what a mastering engineer checks.
#include "RenderJob.h"
#include "RenderOptions.h"

#include <juce_events/juce_events.h>

#include <iostream>

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    RenderOptions options;
    if (const auto error = options.parse (argc, argv); error.isNotEmpty())
    {
        std::cerr << "orvane-render: " << error << "\n(orvane-render --help lists the options)\n";
        return 2;
    }

    try
    {
        switch (options.mode)
        {
        case RenderOptions::Mode::help:
            std::cout << RenderOptions::getUsage();
            return 0;
        case RenderOptions::Mode::list:
            return RenderJob::listParameters (options);
        case RenderOptions::Mode::compare:
            return RenderJob::compare (options);
        case RenderOptions::Mode::render:
            return RenderJob::render (options);
        }
    }
    catch (const std::exception& e)
    {
        std::cerr << "orvane-render: " << e.what() << "\n";
    }
    return 1;
}
