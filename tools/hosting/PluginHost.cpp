#include "hosting/PluginHost.h"

#include <cstdlib>

namespace juce
{
// JUCE's own dispatch step on Linux, which its headers leave out.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace hosting
{
namespace
{
/** Folders that hold only a link to one LV2 bundle each, removed when the process ends. */
class SingleBundleFolders
{
public:
    ~SingleBundleFolders()
    {
        for (auto& folder : folders)
            folder.deleteRecursively (false);
    }

    /** A new folder whose only entry is a link to `bundle`, under the bundle's name. */
    juce::File holding (const juce::File& bundle)
    {
        auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                           .getChildFile ("orvane-lv2-XXXXXX")
                           .getFullPathName()
                           .toStdString();
        if (::mkdtemp (pattern.data()) == nullptr)
            return {};
        const juce::File folder (pattern);
        folders.add (folder);
        if (! bundle.getLinkedTarget().createSymbolicLink (folder.getChildFile (bundle.getFileName()), false))
            return {};
        return folder;
    }

private:
    juce::Array<juce::File> folders;
};

bool isSelected (const juce::PluginDescription& description, const juce::String& selection)
{
    return description.name == selection || description.fileOrIdentifier.endsWith (selection);
}

std::unique_ptr<juce::AudioPluginFormat> formatFor (const juce::File& bundle, const juce::String& selection,
                                                    juce::OwnedArray<juce::PluginDescription>& types)
{
    if (bundle.hasFileExtension ("vst3"))
    {
        auto format = std::make_unique<juce::VST3PluginFormat>();
        format->findAllTypesForFile (types, bundle.getFullPathName());
        if (selection.isNotEmpty())
            for (int i = types.size(); --i >= 0;)
                if (! isSelected (*types[i], selection))
                    types.remove (i);
        return format;
    }

    if (bundle.hasFileExtension ("lv2"))
    {
        // JUCE's LV2 host finds plug-ins by URI, after scanning a folder, and it reads
        // every bundle there (printing the errors of any broken one): it is given a
        // folder of our own that holds the named bundle alone. That folder must last
        // as long as the plug-in, which reads its bundle through it.
        // A bundle in one of the host's own folders (~/.lv2, /usr/lib/lv2) was read
        // when the format was made; read again through a link, it would be a
        // duplicate that the LV2 host warns about and ignores.
        static SingleBundleFolders singleBundleFolders;
        auto format = std::make_unique<juce::LV2PluginFormat>();
        const auto defaults = format->getDefaultLocationsToSearch();
        bool isInDefaultFolder = false;
        for (int i = 0; i < defaults.getNumPaths(); ++i)
            isInDefaultFolder = isInDefaultFolder || bundle.getParentDirectory() == defaults[i]
                                || bundle.getParentDirectory().getLinkedTarget() == defaults[i].getLinkedTarget();
        juce::StringArray uris;
        if (isInDefaultFolder)
            uris = format->searchPathsForPlugins (juce::FileSearchPath(), true, false);
        else if (const auto folder = singleBundleFolders.holding (bundle); folder != juce::File())
            uris = format->searchPathsForPlugins (juce::FileSearchPath (folder.getFullPathName()), true, false);

        for (auto& uri : uris)
        {
            // The list holds every plug-in on the system's LV2 path too; describing
            // one reads all its files, so only likely candidates are described.
            if (selection.isEmpty() && ! uri.containsIgnoreCase (bundle.getFileNameWithoutExtension()))
                continue;

            juce::OwnedArray<juce::PluginDescription> found;
            format->findAllTypesForFile (found, uri);

            for (auto* description : found)
                if (selection.isNotEmpty() ? isSelected (*description, selection)
                                           : juce::File (description->fileOrIdentifier).getFileName() == bundle.getFileName()
                                                 || uri.containsIgnoreCase (bundle.getFileNameWithoutExtension()))
                    types.add (new juce::PluginDescription (*description));
        }

        return format;
    }

    return {};
}
} // namespace

/** Stereo in and out where the plug-in offers it, then prepared. */
static std::unique_ptr<juce::AudioPluginInstance> prepareStereo (std::unique_ptr<juce::AudioPluginInstance> instance,
                                                                 double sampleRate, int blockSize)
{
    auto layout = instance->getBusesLayout();
    if (! layout.inputBuses.isEmpty())
        layout.inputBuses.getReference (0) = juce::AudioChannelSet::stereo();
    if (! layout.outputBuses.isEmpty())
        layout.outputBuses.getReference (0) = juce::AudioChannelSet::stereo();
    instance->setBusesLayout (layout);

    prepareForPlayback (*instance, sampleRate, blockSize);
    return instance;
}

void prepareForPlayback (juce::AudioPluginInstance& instance, double sampleRate, int blockSize)
{
    // Prepare first: JUCE's VST3 host skips the plug-in's setupProcessing when an
    // active instance already reports the rate and block size asked for, so
    // recording them first would leave the plug-in prepared for its old, possibly
    // smaller, block size while the host then sends the larger one.
    instance.prepareToPlay (sampleRate, blockSize);
    instance.setRateAndBufferSizeDetails (sampleRate, blockSize);
}

void deliverPendingMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

void closeHostedEditor (juce::AudioPluginInstance& instance, std::unique_ptr<juce::AudioProcessorEditor>& editor)
{
    if (editor == nullptr)
        return;
    deliverPendingMessages();
    instance.editorBeingDeleted (editor.get());
    editor.reset();
}

std::unique_ptr<juce::AudioPluginInstance> loadLv2Plugin (const juce::String& uri, double sampleRate, int blockSize,
                                                          juce::String& error)
{
    juce::LV2PluginFormat format;
    // JUCE's LV2 host knows a URI only once it has scanned the folder that holds it.
    const auto path = juce::SystemStats::getEnvironmentVariable ("LV2_PATH", "/usr/lib/lv2:/usr/local/lib/lv2");
    format.searchPathsForPlugins (juce::FileSearchPath (path.replaceCharacter (':', ';')), true, false);
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, uri);
    if (types.isEmpty())
    {
        error = "No LV2 plug-in " + uri;
        return {};
    }

    auto instance = format.createInstanceFromDescription (*types.getFirst(), sampleRate, blockSize, error);
    if (instance == nullptr)
        return {};
    return prepareStereo (std::move (instance), sampleRate, blockSize);
}

std::unique_ptr<PluginFactory> PluginFactory::open (const juce::File& bundle, juce::String& error, const juce::String& selection)
{
    if (! bundle.exists())
    {
        error = "No plug-in at " + bundle.getFullPathName();
        return {};
    }

    juce::OwnedArray<juce::PluginDescription> types;
    auto format = formatFor (bundle, selection, types);

    if (format == nullptr)
    {
        error = "Not a VST3 or LV2 bundle: " + bundle.getFullPathName();
        return {};
    }

    if (types.isEmpty() && selection.isNotEmpty())
    {
        // Name what was asked for and what there is, so the user can pick one.
        juce::OwnedArray<juce::PluginDescription> all;
        formatFor (bundle, {}, all);
        juce::StringArray names;
        for (auto* description : all)
            names.addIfNotAlreadyThere (description->name);
        error = "No plug-in in " + bundle.getFullPathName() + " is named \"" + selection
                + "\" or has an identifier ending with it"
                + (names.isEmpty() ? juce::String ("; it holds none that can be hosted")
                                   : "; it holds \"" + names.joinIntoString ("\", \"") + "\"");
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

std::unique_ptr<juce::AudioPluginInstance> PluginFactory::create (double sampleRate, int blockSize, juce::String& error)
{
    auto instance = format->createInstanceFromDescription (description, sampleRate, blockSize, error);
    if (instance == nullptr)
        return {};
    return prepareStereo (std::move (instance), sampleRate, blockSize);
}

std::unique_ptr<juce::AudioPluginInstance> loadPlugin (const juce::File& bundle, double sampleRate, int blockSize,
                                                       juce::String& error, const juce::String& selection)
{
    auto factory = PluginFactory::open (bundle, error, selection);
    return factory != nullptr ? factory->create (sampleRate, blockSize, error) : nullptr;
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
