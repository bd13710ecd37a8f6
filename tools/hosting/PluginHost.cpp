#include "hosting/PluginHost.h"

namespace hosting
{
namespace
{
std::unique_ptr<juce::AudioPluginFormat> formatFor (const juce::File& bundle,
                                                    juce::OwnedArray<juce::PluginDescription>& types)
{
    if (bundle.hasFileExtension ("vst3"))
    {
        auto format = std::make_unique<juce::VST3PluginFormat>();
        format->findAllTypesForFile (types, bundle.getFullPathName());
        return format;
    }

    if (bundle.hasFileExtension ("lv2"))
    {
        // JUCE's LV2 host finds plug-ins by URI, after scanning the bundle's folder.
        auto format = std::make_unique<juce::LV2PluginFormat>();
        const auto uris = format->searchPathsForPlugins (
            juce::FileSearchPath (bundle.getParentDirectory().getFullPathName()), true, false);

        for (auto& uri : uris)
        {
            // The list holds every plug-in on the system's LV2 path too; describing
            // one reads all its files, so only likely candidates are described.
            if (! uri.containsIgnoreCase (bundle.getFileNameWithoutExtension()))
                continue;

            juce::OwnedArray<juce::PluginDescription> found;
            format->findAllTypesForFile (found, uri);

            for (auto* description : found)
                types.add (new juce::PluginDescription (*description));
        }

        return format;
    }

    return {};
}
} // namespace

std::unique_ptr<PluginFactory> PluginFactory::open (const juce::File& bundle, juce::String& error)
{
    if (!bundle.exists())
    {
        error = "No plug-in at " + bundle.getFullPathName();
        return {};
    }

    juce::OwnedArray<juce::PluginDescription> types;
    auto format = formatFor (bundle, types);

    if (format == nullptr)
    {
        error = "Not a VST3 or LV2 bundle: " + bundle.getFullPathName();
        return {};
    }

    if (types.isEmpty())
    {
        error = "No plug-in found in " + bundle.getFullPathName();
        return {};
    }

    auto factory = std::make_unique<PluginFactory>();
    factory->format = std::move (format);
    factory->description = *types.getFirst();
    return factory;
}

std::unique_ptr<juce::AudioPluginInstance> loadPlugin (const juce::File& bundle, double sampleRate,
                                                       int blockSize, juce::String& error)
{
    auto factory = PluginFactory::open (bundle, error);
    return factory != nullptr ? factory->create (sampleRate, blockSize, error) : nullptr;
}

std::unique_ptr<juce::AudioPluginInstance> PluginFactory::create (double sampleRate, int blockSize, juce::String& error)
{
    auto instance = format->createInstanceFromDescription (description, sampleRate, blockSize, error);
    if (instance == nullptr)
        return {};

    auto layout = instance->getBusesLayout();
    if (!layout.inputBuses.isEmpty())
        layout.inputBuses.getReference (0) = juce::AudioChannelSet::stereo();
    if (!layout.outputBuses.isEmpty())
        layout.outputBuses.getReference (0) = juce::AudioChannelSet::stereo();
    instance->setBusesLayout (layout);

    instance->setRateAndBufferSizeDetails (sampleRate, blockSize);
    instance->prepareToPlay (sampleRate, blockSize);
    return instance;
}

std::vector<ParameterInfo> describeParameters (juce::AudioPluginInstance& plugin)
{
    std::vector<ParameterInfo> result;

    for (auto* p : plugin.getParameters())
    {
        ParameterInfo info;
        info.name = p->getName (100);
        info.label = p->getLabel();
        info.defaultValue = p->getDefaultValue();
        info.defaultText = p->getText (info.defaultValue, 100);
        info.value = p->getValue();
        info.valueText = p->getText (info.value, 100);
        result.push_back (info);
    }

    return result;
}

juce::String formatParameters (juce::AudioPluginInstance& plugin)
{
    juce::String text;

    for (auto& info : describeParameters (plugin))
    {
        text << info.name << " = " << info.defaultText;
        if (info.label.isNotEmpty())
            text << " " << info.label;
        text << "\n";
    }

    return text;
}
} // namespace hosting
