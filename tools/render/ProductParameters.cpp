#include "ProductParameters.h"

#include <core/processor/OrvaneProductFactory.h>

#include <dlfcn.h>

namespace ProductParameters
{
namespace
{
using FactoryFunction = const OrvanePluginInterface* (*) (const void*);

/** The shared library of a bundle: <name>.vst3/Contents/x86_64-linux/<name>.so, or
    the one library in a <name>.lv2 folder (lib<name>.so for ours). */
juce::File binaryOf (const juce::File& bundle)
{
    const auto vst3 = bundle.getChildFile ("Contents/x86_64-linux").getChildFile (bundle.getFileNameWithoutExtension() + ".so");
    if (vst3.existsAsFile())
        return vst3;
    const auto libraries = bundle.findChildFiles (juce::File::findFiles, false, "*.so");
    return libraries.size() == 1 ? libraries.getFirst() : juce::File();
}
} // namespace

std::vector<Entry> read (const juce::File& bundle)
{
    std::vector<Entry> entries;
    const auto binary = binaryOf (bundle);
    if (binary == juce::File())
        return entries;

    // Never closed: the plug-in's JUCE keeps threads and singletons that expect to
    // live as long as the process, and the host loads this same library next.
    void* library = ::dlopen (binary.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
    auto factory = library != nullptr ? reinterpret_cast<FactoryFunction> (::dlsym (library, "JuceAUFactory")) : nullptr;
    const auto* plugin = factory != nullptr ? factory (nullptr) : nullptr;
    if (plugin == nullptr || plugin->interfaceVersion < 2)
        return entries;

    auto* instance = plugin->open();
    if (instance == nullptr)
        return entries;
    for (int32_t index = 0; index < plugin->getNumParameters (instance); ++index)
    {
        OrvaneParameterInfo info {};
        if (plugin->getParameterInfo (instance, index, &info) != 0)
            continue;
        Entry entry;
        entry.identifier = juce::String (juce::CharPointer_UTF8 (info.identifier));
        entry.name = juce::String (juce::CharPointer_UTF8 (info.name));
        entry.unit = juce::String (juce::CharPointer_UTF8 (info.unit));
        entry.minimum = info.minimum;
        entry.maximum = info.maximum;
        entry.defaultValue = info.defaultValue;
        entry.skew = info.skew;
        entry.isSwitch = info.isSwitch != 0;
        for (int32_t choice = 0; choice < info.numChoices; ++choice)
            if (const char* text = plugin->getChoiceText (instance, index, choice))
                entry.choices.add (juce::String (juce::CharPointer_UTF8 (text)));
        entries.push_back (entry);
    }
    plugin->close (instance);
    return entries;
}
} // namespace ProductParameters
