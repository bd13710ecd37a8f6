// The transient shaper's editor as a host shows it: the built VST3 and LV2 loaded through
// JUCE's hosting, the editor opened on a host window in software and OpenGL drawing at
// UI scales 0.5, 1 and 2, audio running on its own thread meanwhile, then closed.
#include "editor/HostedEditorStage.h"

namespace
{
void openPercivoAtEveryScale (const juce::File& bundle)
{
    hosted_editor::openAtEveryScale (bundle, 1000.0f, 752.0f, [] (juce::AudioPluginInstance& plugin) {
        hosted_editor::setNormalised (plugin, "Number of Filters", 0.6f);
        hosted_editor::setNormalised (plugin, "Band Transient 3", 0.9f);
        hosted_editor::setNormalised (plugin, "Transient Emphasis", 0.2f);
    });
}
} // namespace

TEST (PercivoHostedEditor, OpensInTheVst3AtEveryScaleInSoftwareAndOpenGLAndCloses)
{
    openPercivoAtEveryScale (juce::File (PERCIVO_VST3));
}

TEST (PercivoHostedEditor, OpensInTheLv2AtEveryScaleInSoftwareAndOpenGLAndCloses)
{
    openPercivoAtEveryScale (juce::File (PERCIVO_LV2));
}
