#pragma once

#include "WithPresetBrowser.h"

#include <editor/OrvaneAudioProcessorEditor.h>

#include <memory>

/** A product's editor as the product declares it: the shared shell with the preset
    browser around the product's main page and settings page, at the size the product's
    build gave it for UI scale 1 (orvane_add_product's DESIGN_SIZE, which the processor
    carries in its ProductInfo). A product names its editor with one line,
    `using AltivoEditor = ProductEditor<AltivoProcessor, AltivoMainPage, AltivoSettingsPage>;`,
    and its createEditor is generated around that name. Message thread. */
template <typename Processor, typename MainPage, typename SettingsPage>
class ProductEditor : public WithPresetBrowser<OrvaneAudioProcessorEditor<Processor>>
{
public:
    explicit ProductEditor (Processor& processor)
        : WithPresetBrowser<OrvaneAudioProcessorEditor<Processor>> (processor, (float) processor.getProductInfo().designWidth,
                                                                    (float) processor.getProductInfo().designHeight)
    {
    }

    std::unique_ptr<OrvanePage> createMainPage (bool openGLPage) override
    {
        return std::make_unique<MainPage> (this->productProcessor, this->mainPageSetup (openGLPage));
    }

    std::unique_ptr<OrvanePage> createSettingsPage() override
    {
        return std::make_unique<SettingsPage> (this->productProcessor, *this);
    }
};
