#pragma once

#include <editor/OrvaneAudioProcessorEditor.h>
#include <presets_ui/WithPresetBrowser.h>

class TonalisProcessor;

/** The equaliser's editor: the shared shell with the preset browser, 940 × 649 at UI
    scale 1, its main page and its settings page. Message thread. */
class TonalisEditor : public WithPresetBrowser<OrvaneAudioProcessorEditor<TonalisProcessor>>
{
public:
    static constexpr float designWidth = 940.0f;
    static constexpr float designHeight = 649.0f;

    explicit TonalisEditor (TonalisProcessor& processor);
    ~TonalisEditor() override;

    std::unique_ptr<OrvanePage> createMainPage (bool openGLPage) override;
    std::unique_ptr<OrvanePage> createSettingsPage() override;
};
