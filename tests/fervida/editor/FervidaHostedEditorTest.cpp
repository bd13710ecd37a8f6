// The saturator's editor as a host shows it: the built VST3 and LV2 loaded through JUCE's
// hosting, the editor opened on a host window in software and OpenGL drawing at UI
// scales 0.5, 1 and 2, audio running on its own thread meanwhile, then closed.
#include "editor/HostedEditorStage.h"

namespace
{
void openFervidaAtEveryScale (const juce::File& bundle)
{
    hosted_editor::openAtEveryScale (bundle, 767.0f, 672.0f, [] (juce::AudioPluginInstance& plugin) {
        hosted_editor::setNormalised (plugin, "Meter Selector", 1.0f); // the waveform view
    });
}
} // namespace

TEST (FervidaHostedEditor, OpensInTheVst3AtEveryScaleInSoftwareAndOpenGLAndCloses)
{
    openFervidaAtEveryScale (juce::File (FERVIDA_VST3));
}

TEST (FervidaHostedEditor, OpensInTheLv2AtEveryScaleInSoftwareAndOpenGLAndCloses)
{
    openFervidaAtEveryScale (juce::File (FERVIDA_LV2));
}
