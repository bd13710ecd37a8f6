// Renders a product editor's main page, with each sub-module page chosen in turn, in the
// three colour schemes at two fifths of its size, for the product's README.
//   orvane_editor_screenshots <output folder>
// The editor is the plug-in's own, built from its shared-code library.
#include <juce_audio_processors/juce_audio_processors.h>

#include <core/processor/OrvaneAudioProcessor.h>
#include <editor/ScalableMultiPageOpenGLEditor.h>
#include "core/MessagePump.h"

#include <cstdio>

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
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: orvane_editor_screenshots <output folder>\n");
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
    orvane.settingsFile.setValue ("hasSeenAltivoTutorial", true);
    setPlain (*processor, "useOGL", 0.0f);
    setPlain (*processor, "uiscale", 1.0f);
    const auto numPages = argc > 2 ? juce::String (argv[2]).getIntValue() : 1;

    for (int scheme = 0; scheme < 3; ++scheme)
        for (int page = 0; page < numPages; ++page)
        {
            setPlain (*processor, "colorscheme", static_cast<float> (scheme));
            setPlain (*processor, "page", static_cast<float> (page));
            std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditor());
            editor->setVisible (true);
            editor->addToDesktop (0);
            pump (400);
            if (auto* shell = dynamic_cast<ScalableMultiPageOpenGLEditor*> (editor.get()))
                shell->showMainPage();
            pump (100);
            const auto full = editor->createComponentSnapshot (editor->getLocalBounds());
            const auto half =
                full.rescaled (full.getWidth() * 2 / 5, full.getHeight() * 2 / 5, juce::Graphics::highResamplingQuality);
            const auto name =
                juce::String ("main-") + schemeNames[scheme] + (numPages > 1 ? "-" + juce::String (page + 1) : "") + ".png";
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
