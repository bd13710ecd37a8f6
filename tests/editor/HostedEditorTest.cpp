// The limiter's editor as a host shows it: the built VST3 and LV2 loaded through JUCE's
// hosting, the editor opened on a host window in software and OpenGL drawing at UI
// scales 0.5, 1 and 2, audio running on its own thread meanwhile, then closed.
#include "editor/HostedEditorStage.h"

namespace
{
void openAltivoAtEveryScale (const juce::File& bundle)
{
    hosted_editor::openAtEveryScale (bundle, 1000.0f, 752.0f, [] (juce::AudioPluginInstance& plugin) {
        hosted_editor::setNormalised (plugin, "Meter Select", 1.0f);    // FILTER BANK
        hosted_editor::setNormalised (plugin, "Parameter Page", 0.75f); // TRANSIENT
    });
}
} // namespace

TEST (AltivoHostedEditor, OpensInTheVst3AtEveryScaleInSoftwareAndOpenGLAndCloses)
{
    openAltivoAtEveryScale (juce::File (ALTIVO_VST3));
}

TEST (AltivoHostedEditor, OpensInTheLv2AtEveryScaleInSoftwareAndOpenGLAndCloses)
{
    openAltivoAtEveryScale (juce::File (ALTIVO_LV2));
}
