// Renders a product editor's main page, with each sub-module page chosen in turn, in the
// three colour schemes at two fifths of its size, for the product's README.
//   <product>_editor_screenshots <output folder> [pages] [options]
//     --name <prefix>        file names start with it ("main" by default)
//     --settings             the settings page instead of the main page
//     --set <id>=<value>     a parameter's plain value before the pictures (repeatable)
//     --audio                plays two seconds of noise through the plug-in first, so
//                            the meters show levels
//     --size <fraction>      of the editor's size (two fifths by default)
// The editor is the plug-in's own, built from its shared-code library.
#include <juce_audio_processors/juce_audio_processors.h>

#include <core/processor/OrvaneAudioProcessor.h>
#include <editor/ScalableMultiPageOpenGLEditor.h>
#include "core/MessagePump.h"

#include <cstdio>
#include <random>

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace
{
const char* const schemeNames[] = { "orvane", "modern", "dualforge" };

void setPlain (juce::AudioProcessor& processor, const juce::String& id, float plain)
{
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
            ranged != nullptr && ranged->getParameterID() == id)
            ranged->setValueNotifyingHost (ranged->convertTo0to1 (plain));
}

juce::JUCEApplicationBase* noApplication()
{
    return nullptr;
}

void pump (int ms)
{
    pumpMessages (ms);
}

/** Two seconds of noise with a gentle tilt, in blocks, as a host would play it. */
void playNoise (juce::AudioProcessor& processor)
{
    constexpr double rate = 48000.0;
    constexpr int block = 512;
    processor.setRateAndBufferSizeDetails (rate, block);
    processor.prepareToPlay (rate, block);
    juce::AudioBuffer<float> buffer (processor.getTotalNumInputChannels(), block);
    juce::MidiBuffer midi;
    std::mt19937 random (7);
    std::uniform_real_distribution<float> noise (-0.3f, 0.3f);
    float low = 0.0f;
    for (int b = 0; b < static_cast<int> (2.0 * rate) / block; ++b)
    {
        buffer.clear();
        for (int i = 0; i < block; ++i)
        {
            low += 0.05f * (noise (random) - low);
            const auto v = 0.5f * noise (random) + 2.0f * low;
            for (int c = 0; c < juce::jmin (2, buffer.getNumChannels()); ++c)
                buffer.setSample (c, i, v);
        }
        processor.processBlock (buffer, midi);
    }
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: <product>_editor_screenshots <output folder> [pages] [--name <prefix>] [--settings] "
                              "[--set <id>=<value>] [--audio] [--size <fraction>]\n");
        return 2;
    }
    // JUCE sets up Xlib's threads and error handlers only for an application, so the
    // tool presents itself as one; no application object is made.
    juce::JUCEApplicationBase::createInstance = &noApplication;
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const juce::File output (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    output.createDirectory();

    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
    auto& orvane = dynamic_cast<OrvaneAudioProcessor&> (*processor);
    // No tour over the pictures.
    orvane.settingsFile.setValue (ORVANE_SEEN_TUTORIAL_KEY, true);
    setPlain (*processor, "useOGL", 0.0f);
    setPlain (*processor, "uiscale", 1.0f);
    auto numPages = 1;
    juce::String prefix ("main");
    bool settings = false, audio = false;
    auto fraction = 0.4f;
    for (int i = 2; i < argc; ++i)
    {
        const juce::String arg (argv[i]);
        if (arg == "--name" && i + 1 < argc)
            prefix = argv[++i];
        else if (arg == "--settings")
            settings = true;
        else if (arg == "--audio")
            audio = true;
        else if (arg == "--size" && i + 1 < argc)
            fraction = juce::jlimit (0.1f, 1.0f, juce::String (argv[++i]).getFloatValue());
        else if (arg == "--set" && i + 1 < argc)
        {
            const juce::String assignment (argv[++i]);
            setPlain (*processor, assignment.upToFirstOccurrenceOf ("=", false, false),
                      assignment.fromFirstOccurrenceOf ("=", false, false).getFloatValue());
        }
        else if (arg.containsOnly ("0123456789"))
            numPages = arg.getIntValue();
    }

    for (int scheme = 0; scheme < 3; ++scheme)
        for (int page = 0; page < numPages; ++page)
        {
            setPlain (*processor, "colorscheme", static_cast<float> (scheme));
            setPlain (*processor, "page", static_cast<float> (page));
            std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditor());
            editor->setVisible (true);
            editor->addToDesktop (0);
            pump (400);
            if (audio)
                playNoise (*processor);
            if (auto* shell = dynamic_cast<ScalableMultiPageOpenGLEditor*> (editor.get()))
            {
                if (settings && shell->getNavBar() != nullptr)
                    shell->showPage (shell->getNavBar()->getPresetBar().getSettingsPage());
                else
                    shell->showMainPage();
            }
            pump (200);
            const auto full = editor->createComponentSnapshot (editor->getLocalBounds());
            const auto half = full.rescaled (juce::roundToInt (static_cast<float> (full.getWidth()) * fraction),
                                             juce::roundToInt (static_cast<float> (full.getHeight()) * fraction),
                                             juce::Graphics::highResamplingQuality);
            const auto name = prefix + "-" + schemeNames[scheme] + (numPages > 1 ? "-" + juce::String (page + 1) : "") + ".png";
            const auto file = output.getChildFile (name);
            file.deleteFile();
            juce::FileOutputStream stream (file);
            juce::PNGImageFormat().writeImageToStream (half, stream);
            editor.reset();
            pump (50);
        }
    processor.reset();
    return 0;
}
