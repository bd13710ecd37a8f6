// Renders a product editor's main page, with each of its views chosen in turn, in the
// three colour schemes at two fifths of its size, for the product's README.
//   <product>_editor_screenshots <output folder> [views [view parameter [settings]]]
// views: how many values of the view parameter ("page" unless given) to picture;
// "settings" adds the settings page in each scheme. The editor is the plug-in's own,
// built from its shared-code library.
#include <juce_audio_processors/juce_audio_processors.h>

#include <core/processor/OrvaneAudioProcessor.h>
#include <editor/OrvaneNavBar.h>
#include <editor/PresetBarSlot.h>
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

void writeShot (juce::Component& editor, const juce::File& file)
{
    const auto full = editor.createComponentSnapshot (editor.getLocalBounds());
    const auto small = full.rescaled (full.getWidth() * 2 / 5, full.getHeight() * 2 / 5, juce::Graphics::highResamplingQuality);
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat().writeImageToStream (small, stream);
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
    orvane.settingsFile.setValue ("hasSeen" ORVANE_PRODUCT_FOLDER_NAME "Tutorial", true);
    setPlain (*processor, "useOGL", 0.0f);
    setPlain (*processor, "uiscale", 1.0f);
    const auto numPages = argc > 2 ? juce::String (argv[2]).getIntValue() : 1;
    const juce::String viewParameter = argc > 3 ? argv[3] : "page";
    const auto withSettings = argc > 4 && juce::String (argv[4]) == "settings";

    for (int scheme = 0; scheme < 3; ++scheme)
        for (int page = 0; page < numPages; ++page)
        {
            setPlain (*processor, "colorscheme", static_cast<float> (scheme));
            setPlain (*processor, viewParameter, static_cast<float> (page));
            std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditor());
            editor->setVisible (true);
            editor->addToDesktop (0);
            pump (400);
            auto* shell = dynamic_cast<ScalableMultiPageOpenGLEditor*> (editor.get());
            if (shell != nullptr)
                shell->showMainPage();
            pump (100);
            const auto name =
                juce::String ("main-") + schemeNames[scheme] + (numPages > 1 ? "-" + juce::String (page + 1) : "") + ".png";
            writeShot (*editor, output.getChildFile (name));
            if (withSettings && page == 0 && shell != nullptr && shell->getNavBar() != nullptr)
                if (auto* settings = shell->getNavBar()->getPresetBar().getSettingsPage())
                {
                    shell->showPage (settings);
                    pump (100);
                    writeShot (*editor, output.getChildFile (juce::String ("settings-") + schemeNames[scheme] + ".png"));
                }
            editor.reset();
            pump (50);
        }
    processor.reset();
    return 0;
}
