// The main job: loads our plug-ins as a host would and prints their parameters.
#include "hosting/PluginHost.h"

#include <iostream>

namespace
{
// Looks one level deep in the two per-user plug-in folders and takes the build tree's paths only
// when both are without a match and both macros are defined. The list can therefore be empty,
// which main() reports as a failure.
juce::Array<juce::File> defaultBundles()
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    juce::Array<juce::File> bundles;

    // The installed plug-ins first; the build tree's when nothing is installed.
    for (auto folder : {home.getChildFile (".vst3"), home.getChildFile (".lv2")})
        for (auto& bundle : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "Orvane*"))
            bundles.add (bundle);

#if defined(ORVANE_BUILT_VST3) && defined(ORVANE_BUILT_LV2)
    if (bundles.isEmpty())
        for (auto path : {ORVANE_BUILT_VST3, ORVANE_BUILT_LV2})
            bundles.add (juce::File (path).getChildFile ("."));
#endif

    return bundles;
}
} // namespace

// Bundles named on the command line replace the default search altogether. One that fails to load
// is counted and the rest still run: with three bundles and one failure, two are printed and the
// status is 1.
int main (int argc, char** argv)
{
    // Declared first so that it is destroyed last, after every plug-in instance.
    juce::ScopedJuceInitialiser_GUI juce;

    juce::Array<juce::File> bundles;
    for (int i = 1; i < argc; ++i)
        bundles.add (juce::File::getCurrentWorkingDirectory().getChildFile (argv[i]));
    if (bundles.isEmpty())
        bundles = defaultBundles();

    if (bundles.isEmpty())
    {
        std::cerr << "No plug-in found: install with cmake --install build --component plugins, or name a "
                     "bundle.\n";
        return 1;
    }

    auto failures = 0;

    for (auto& bundle : bundles)
    {
        juce::String error;
        auto plugin = hosting::loadPlugin (bundle, 48000.0, 512, error);

        if (plugin == nullptr)
        {
            std::cerr << "Cannot load " << bundle.getFullPathName() << ": " << error << "\n";
            ++failures;
            continue;
        }

        // The size must stay within the 512 samples passed to loadPlugin() above. One silent block
        // is run only to exercise the plug-in; its output is not looked at.
        juce::AudioBuffer<float> buffer (2, 512);
        buffer.clear();
        juce::MidiBuffer midi;
        plugin->processBlock (buffer, midi);

        std::cout << plugin->getPluginDescription().pluginFormatName << " " << plugin->getName() << " ("
                  << bundle.getFullPathName() << "): " << plugin->getParameters().size() << " parameters\n"
                  << hosting::formatParameters (*plugin) << std::endl;

        // Ends the playback that loadPlugin() prepared, before the instance is deleted at the end
        // of this pass.
        plugin->releaseResources();
    }

    return failures == 0 ? 0 : 1;
}
