// The equaliser's editor as a host shows it: the built VST3 and LV2 loaded through JUCE's
// hosting, the editor opened on a host window in software and OpenGL drawing at UI
// scales 0.5, 1 and 2, audio running on its own thread meanwhile, then closed.
#include "editor/HostedEditorStage.h"

namespace
{
void openTonalisAtEveryScale (const juce::File& bundle)
{
    hosted_editor::openAtEveryScale (bundle, 940.0f, 649.0f, [] (juce::AudioPluginInstance& plugin) {
        hosted_editor::setNormalised (plugin, "Number of Filters", 0.3f);
        hosted_editor::setNormalised (plugin, "Band Gain 3", 0.9f);
        hosted_editor::setNormalised (plugin, "Range", 0.2f);           // a negative range
        hosted_editor::setNormalised (plugin, "Match EQ Active", 1.0f); // the faders lock
    });
}
} // namespace

TEST (TonalisHostedEditor, OpensInTheVst3AtEveryScaleInSoftwareAndOpenGLAndCloses)
{
    openTonalisAtEveryScale (juce::File (TONALIS_VST3));
}

TEST (TonalisHostedEditor, OpensInTheLv2AtEveryScaleInSoftwareAndOpenGLAndCloses)
{
    openTonalisAtEveryScale (juce::File (TONALIS_LV2));
}
