#pragma once

#include "AssistantTestHost.h"
#include "RyTestSupport.h"
#include "WindowTestSupport.h"

#include <AssistantWindowView.h>
#include <DatasetComponent.h>
#include <RyAssistantServer.h>

#include <libry/RyAssistant.h>

namespace rytest
{
/** A server whose host offers `presetCount()` presets, against the stand-in service, with
    its assistant window shown (which installs the assistant's look-and-feel). Skips
    without an X display. */
struct DatasetWizardFixture : ApiFixture
{
    TestHost host;
    ry::AssistantServer* server = nullptr;

    virtual int presetCount() const { return 12; }

    void SetUp() override
    {
        if (! haveDisplay())
            GTEST_SKIP() << "no X display";

        ApiFixture::SetUp();
        TestHost::textsHandedOut = 0;
        host.setSettingsText (R"({"gain": 0.0})");
        host.addPresets (presetCount());
    }

    void TearDown() override
    {
        if (server != nullptr)
            ReleaseAssistantServer (server);
        ApiFixture::TearDown();
    }

    /** Creates the API and the server, shows the window and waits for the host's presets. */
    void showWindow()
    {
        createApi();
        server = CreateAssistantServer (api.get(), "fvd8", "alice",
                                        R"({"type": "object", "properties": {"gain": {"type": "number"}}})",
                                        "You set up a saturator.", R"({"gain": 0.0})", TestHost::freeText, &host);
        server->setVisible (true);
        ASSERT_TRUE (eventually (
            [&] { return window() != nullptr && builder().contentModel->presets.size() == (size_t) presetCount(); }, 20000));
    }

    ry::RyAssistantServer& engine() { return *dynamic_cast<ry::RyAssistantServer*> (server); }
    ry::DatasetBuilder& builder() { return engine().getDatasetBuilder(); }

    ry::AssistantWindow* window()
    {
        auto* view = dynamic_cast<ry::AssistantWindowView*> (engine().getView());
        return view != nullptr ? &view->getWindow() : nullptr;
    }
};
} // namespace rytest
