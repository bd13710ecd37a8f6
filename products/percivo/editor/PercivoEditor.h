#pragma once

#include <editor/OrvaneAudioProcessorEditor.h>
#include <presets_ui/WithPresetBrowser.h>

class PercivoProcessor;

/** The transient shaper's editor: the shared shell with the preset browser, 1000 x 752
    at UI scale 1, its main page and its settings page. Message thread. */
class PercivoEditor : public WithPresetBrowser<OrvaneAudioProcessorEditor<PercivoProcessor>>
{
public:
    static constexpr float designWidth = 1000.0f;
    static constexpr float designHeight = 752.0f;

    explicit PercivoEditor (PercivoProcessor& processor);
    ~PercivoEditor() override;

    std::unique_ptr<OrvanePage> createMainPage (bool openGLPage) override;
    std::unique_ptr<OrvanePage> createSettingsPage() override;
};
