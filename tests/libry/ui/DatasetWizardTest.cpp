#include "DatasetWizardFixture.h"

using namespace rytest;

namespace
{
void press (juce::Button& button)
{
    // The point is in the button's own coordinates. Callers check the outcome in the same
    // message-thread block, so the click has to take effect before this returns.
    click (button, button.getLocalBounds().getCentre());
}
} // namespace

/** The whole wizard in the assistant window, over a host with twelve presets and the
    stand-in service. */
struct DatasetWizardTest : DatasetWizardFixture
{
    void openWizard()
    {
        showWindow();
        // The page is switched only after showWindow has seen the host's presets arrive, so the
        // wizard opens on a full list.
        onMessageThread ([&] { engine().setPage (ry::RyAssistantServer::Page::datasets); });
    }

    /** Compares the wizard as the window shows it with its reference image. */
    void expectLooksLike (const juce::String& name)
    {
        auto& page = wizard();
        // An empty result means a match; otherwise gtest prints the returned text. The scale of
        // 1.0 keeps one image pixel per component unit, whatever the display's scaling.
        EXPECT_EQ (compareWithReference (page.createComponentSnapshot (page.getLocalBounds(), true, 1.0f), name), "");
    }

    // Valid only after openWizard: it goes through the window and expects its dataset component to
    // exist.
    ry::DatasetComponent& wizard() { return *dynamic_cast<ry::DatasetComponent*> (window()->datasetComponent.get()); }

    /** Goes through the first three steps with every preset and presses UPLOAD. */
    void generateAllAndUpload()
    {
        // Works on the models instead of the buttons. No preset is clicked, so the initial
        // selection, all twelve, goes through. The name is set before the second next() because
        // the info step needs one.
        onMessageThread ([&] {
            builder().contentModel->next();
            builder().infoModel->setName ("Warm masters");
            builder().infoModel->next();
        });
        // This passes at once if the flag is false, so it relies on next() having set running
        // before the block above returned.
        ASSERT_TRUE (eventually ([&] { return ! builder().generateModel->running; }, 20000));
        onMessageThread ([&] { press (wizard().generatePage.uploadButton); });
        ASSERT_TRUE (eventually ([&] { return ! builder().uploadModel->uploading; }, 30000));
    }
};

TEST_F (DatasetWizardTest, ChosenPresetsGoFromTheHostThroughEveryPageToTheService)
{
    openWizard();
    onMessageThread ([&] {
        EXPECT_EQ (window()->getContentComponent(), &wizard());
        auto& content = wizard().contentPage;
        EXPECT_TRUE (content.isVisible());
        EXPECT_FALSE (wizard().infoPage.isVisible());
        EXPECT_EQ (content.getBounds(), wizard().getLocalBounds().reduced (16));

        // Leave out presets "0" and "1": ten remain, enough to go on.
        click (*content.presetComponents[0], { 60, 10 });
        // Each click toggles one selected row off: 12 - 2 = 10.
        click (*content.presetComponents[1], { 60, 10 });
        EXPECT_EQ (content.titleLabel.getText(), "[1/4]: Select presets (10 selected)");
        expectLooksLike ("dataset-presets");
        press (content.nextButton);
        EXPECT_TRUE (wizard().infoPage.isVisible());
        EXPECT_FALSE (content.isVisible());

        auto& info = wizard().infoPage;
        EXPECT_EQ (info.nameCounter.getText(), "32");
        EXPECT_FALSE (info.nextButton.isEnabled());
        // JUCE's editor posts its change notification instead of delivering it inside setText, so
        // the result can only be checked in a later block, after the model has received the name.
        info.nameEditor.setText (juce::String::repeatedString ("x", 40), true);
    });

    // A name or description beyond its limit is cut at once; the counters reach 0.
    ASSERT_TRUE (eventually ([&] { return builder().infoModel->getName().isNotEmpty(); }, 5000));
    onMessageThread ([&] { wizard().infoPage.descriptionEditor.setText (juce::String::repeatedString ("d", 600), true); });
    ASSERT_TRUE (eventually ([&] { return builder().infoModel->getDescription().isNotEmpty(); }, 5000));
    onMessageThread ([&] {
        auto& info = wizard().infoPage;
        // The 40 letters are cut to 32, which leaves 32 - 32 = 0 on the counter; likewise the 600
        // of the description become 512.
        EXPECT_EQ (info.nameEditor.getText().length(), 32);
        EXPECT_EQ (info.nameCounter.getText(), "0");
        EXPECT_EQ (info.descriptionEditor.getText().length(), 512);
        EXPECT_EQ (info.descriptionCounter.getText(), "0");
        EXPECT_TRUE (info.nextButton.isEnabled());
        expectLooksLike ("dataset-info");
        press (info.nextButton);
        EXPECT_TRUE (wizard().generatePage.isVisible());
    });

    ASSERT_TRUE (eventually ([&] { return ! builder().generateModel->running; }, 20000));
    onMessageThread ([&] {
        auto& generate = wizard().generatePage;
        // ASSERT rather than EXPECT, because the next lines index the first label. That label
        // reads "Preset 2" as presets 0 and 1 were left out.
        ASSERT_EQ (generate.resultLabels.size(), 11u);
        EXPECT_EQ (generate.resultLabels[0]->getText(), "Preset 2");
        EXPECT_NEAR (generate.resultLabels[0]->getAlpha(), 0.7f, 0.01f); // stored as a byte
        EXPECT_EQ (generate.titleLabel.getText(), "[3/4]: Generate examples ");
        EXPECT_FALSE (generate.stopButton.isVisible());
        EXPECT_TRUE (generate.backButton.isVisible());
        EXPECT_TRUE (generate.exitButton.isVisible());
        EXPECT_TRUE (generate.uploadButton.isEnabled());
        expectLooksLike ("dataset-generate");
        // A registration with a known id, so that the upload page's image stays the same.
        service.scriptDatasetUpload ("fvd8", R"({"status":200})");
        press (generate.uploadButton);
        EXPECT_TRUE (wizard().uploadPage.isVisible());
    });

    ASSERT_TRUE (eventually ([&] { return ! builder().uploadModel->uploading; }, 30000));
    onMessageThread ([&] {
        auto& upload = wizard().uploadPage;
        EXPECT_EQ (upload.statusLabel.getText(), "Uploaded successfully.");
        EXPECT_TRUE (upload.datasetIdLabel.isVisible());
        EXPECT_EQ (upload.datasetIdLabel.getText(), builder().uploadModel->datasetId);
        EXPECT_TRUE (upload.doneButton.isVisible());
        EXPECT_FALSE (upload.exitButton.isVisible());
        EXPECT_FALSE (upload.retryButton.isVisible());
        expectLooksLike ("dataset-upload");
        press (upload.doneButton);
        EXPECT_EQ (builder().currentStep, 0);
        EXPECT_EQ (engine().getPage(), ry::RyAssistantServer::Page::chat);
    });

    // The service got exactly the ten chosen presets.
    const auto puts = requestsTo ("/upload/");
    ASSERT_EQ (puts.size(), 1);
    // The recorded body is itself JSON text, so it is parsed a second time to reach the array of
    // examples.
    const auto content = juce::JSON::parse (puts[0]["body"].toString());
    ASSERT_EQ (content.size(), 10);
    // The host's order is kept, shifted by the two omitted presets: entry 0 is "Preset 2" and
    // entry 9 is "Preset 11".
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (content[i]["name"].toString(), "Preset " + juce::String (i + 2));
}

TEST_F (DatasetWizardTest, ARefusedUploadShowsItsErrorKeepsTheDatasetAndRetrySendsItAgain)
{
    // Set before openWizard, which creates the API. The scripted hang of 5 s outlasts these 1.5 s,
    // which the expected message gives as 2 s.
    requestTimeoutMs = 1500;
    openWizard();

    struct Case
    {
        const char* name;
        const char* registration; // scripted answer of the registration, or empty for the stand-in's own
        const char* upload;       // scripted answer of the upload, or empty
        const char* shown;        // the status the page shows
    };
    // The first two cases fail at the upload itself, after a normal registration. The third fails
    // on the URL that the registration returns, so it scripts no upload answer.
    const Case cases[] = {
        { "service error", "", R"({"status":500,"body":"{\"message\":\"storage down\"}"})",
          "Error: Upload failed, HTTP status code 500" },
        { "time-out", "", R"({"mode":"hang","seconds":5})", "Error: Upload timed out: the service did not answer within 2 s" },
        { "plain http off loopback", R"({"status":201,"body":"{\"id\":\"d\",\"url\":\"http://storage.example.invalid/put\"}"})",
          "", "Error: server provided an upload URL that is not a secure https address" },
    };

    // All cases share one window and builder. Pressing Done at the end of each returns the wizard
    // to step 0, where generateAllAndUpload has to start.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Tests the first character, so an empty string scripts nothing. The list holds a single
        // answer: the retry must find the service's normal behaviour again.
        if (*c.registration != 0)
            service.script ("/assistant/products/fvd8/datasets",
                            juce::var (juce::Array<juce::var> { juce::JSON::parse (c.registration) }));
        if (*c.upload != 0)
            service.scriptDatasetUpload ("fvd8", c.upload);

        generateAllAndUpload();
        onMessageThread ([&] {
            auto& upload = wizard().uploadPage;
            EXPECT_TRUE (upload.isVisible());
            EXPECT_EQ (upload.statusLabel.getText(), c.shown);
            EXPECT_EQ (upload.statusLabel.findColour (juce::Label::textColourId), ry::RyLookAndFeel::ErrorRed);
            EXPECT_TRUE (upload.retryButton.isVisible());
            EXPECT_TRUE (upload.exitButton.isVisible());
            EXPECT_FALSE (upload.doneButton.isVisible());
            EXPECT_FALSE (upload.datasetIdLabel.isVisible());

            // Nothing is lost: the name and every example wait for the retry.
            EXPECT_EQ (builder().infoModel->getName(), "Warm masters");
            EXPECT_EQ (builder().generateModel->examples.size(), 12);
            press (upload.retryButton);
        });

        // As the flag was false after the failure, this wait depends on the retry button having
        // set it again before the block above ended.
        ASSERT_TRUE (eventually ([&] { return ! builder().uploadModel->uploading; }, 30000));
        onMessageThread ([&] {
            auto& upload = wizard().uploadPage;
            EXPECT_EQ (upload.statusLabel.getText(), "Uploaded successfully.");
            press (upload.doneButton);
            EXPECT_EQ (builder().currentStep, 0);
        });

        // Requests from earlier cases or the failed attempt may be listed too, so only the last
        // one, the retry's, is examined; it must carry all twelve examples.
        const auto puts = requestsTo ("/upload/");
        ASSERT_FALSE (puts.isEmpty());
        EXPECT_EQ (juce::JSON::parse (puts.getLast()["body"].toString()).size(), 12);
    }
}
