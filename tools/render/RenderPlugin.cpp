#include "RenderPlugin.h"

#include "ExitGuard.h"

#include "hosting/PluginHost.h"

#include <cstdio>
#include <iostream>
#include <unistd.h>

namespace RenderJob
{
namespace
{
juce::File defaultPlugin()
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    for (auto bundle : { home.getChildFile (".vst3/Altivo.vst3"), home.getChildFile (".lv2/Altivo.lv2") })
        if (bundle.exists())
            return bundle;
#ifdef ORVANE_BUILT_ALTIVO_BINARY
    // The build tree's bundle: <bundle>/Contents/x86_64-linux/<binary>.
    return juce::File (ORVANE_BUILT_ALTIVO_BINARY).getParentDirectory().getParentDirectory().getParentDirectory();
#else
    return {};
#endif
}
} // namespace

juce::File bundleOf (const RenderOptions& options)
{
    return options.plugin == juce::File() ? defaultPlugin() : options.plugin;
}

namespace
{
/** Holds back what libraries print on the standard error while it lives, so that the
    tool's own message comes first: JUCE's LV2 host (lilv) prints its raw complaints
    about a bundle, naming the private folder the tool reads the bundle through. */
class HeldErrorOutput
{
public:
    HeldErrorOutput()
    {
        std::fflush (stderr);
        file = std::tmpfile();
        saved = file != nullptr ? ::dup (STDERR_FILENO) : -1;
        if (saved >= 0)
            ::dup2 (::fileno (file), STDERR_FILENO);
    }

    ~HeldErrorOutput() { release(); }

    /** Ends the hold and returns what was printed during it. */
    juce::String release()
    {
        if (saved < 0)
            return {};
        std::fflush (stderr);
        ::dup2 (saved, STDERR_FILENO);
        ::close (saved);
        saved = -1;
        juce::MemoryBlock text;
        std::rewind (file);
        char chunk[4096];
        for (size_t n; (n = std::fread (chunk, 1, sizeof (chunk), file)) > 0;)
            text.append (chunk, n);
        std::fclose (file);
        file = nullptr;
        return text.toString();
    }

private:
    std::FILE* file = nullptr;
    int saved = -1;
};

/** The lines held back while loading, as the user can read them: each indented under
    the tool's message, with the tool's private LV2 folder replaced by the bundle's own. */
juce::String heldLinesFor (const juce::String& held, const juce::File& bundle)
{
    const auto privateFolder = juce::File::getSpecialLocation (juce::File::tempDirectory).getFullPathName() + "/orvane-lv2-";
    juce::String text;
    for (auto line : juce::StringArray::fromLines (held.trimEnd()))
    {
        for (int at; (at = line.indexOf (privateFolder)) >= 0;)
        {
            const int end = line.indexOfChar (at + privateFolder.length(), '/');
            line = line.substring (0, at) + bundle.getParentDirectory().getFullPathName()
                   + (end >= 0 ? line.substring (end) : juce::String());
        }
        text << "\n  " << line;
    }
    return text;
}

} // namespace

std::unique_ptr<juce::AudioPluginInstance> load (const RenderOptions& options, double sampleRate, juce::String& error)
{
    const auto bundle = bundleOf (options);
    ExitGuard::setStage (bundle.getFullPathName().toRawUTF8(), "loading it");
    HeldErrorOutput held;
    auto plugin = hosting::loadPlugin (bundle, sampleRate, options.blockSize, error, options.selection);
    const auto heldLines = heldLinesFor (held.release(), bundle);
    if (plugin == nullptr)
    {
        // The host's words name the bundle again; the user needs what to do instead.
        const auto reason = error.isEmpty() || error == "No plug-in found in " + bundle.getFullPathName()
                                ? juce::String ("it holds no plug-in the tool can host (a broken bundle, or one built for "
                                                "another system: rebuild or reinstall it)")
                                : error;
        error =
            "cannot load " + bundle.getFullPathName() + ": " + reason.trimEnd()
            + (options.selection.isNotEmpty() && ! reason.contains (options.selection) ? " (--select " + options.selection + ")"
                                                                                       : juce::String())
            + (heldLines.isEmpty() ? juce::String() : "; what its loader said:" + heldLines);
    }
    else if (heldLines.isNotEmpty())
        std::cerr << "orvane-render: note: loading " << bundle.getFullPathName() << " printed:" << heldLines << "\n";
    return plugin;
}
} // namespace RenderJob
