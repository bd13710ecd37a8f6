#pragma once

#include "DatasetUploadModel.h"
#include "IconButtons.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace ry
{
/** The dataset wizard's last step: the upload's state or its error (with RETRY), and
    once uploaded the new dataset's id with a copy button. A refused upload only ever
    shows its error; nothing of the wizard is lost, so RETRY sends the same dataset.
    Message thread only. */
class DatasetUploadPage : public juce::Component, public DatasetUploadModel::Listener, public juce::Button::Listener
{
public:
    /** The dataset id; shows "COPIED" for two seconds after a copy, then the id again. */
    class DatasetIdLabel : public juce::Label, private juce::Timer
    {
    public:
        void showCopiedNotice();
        bool isShowingCopiedNotice() const { return showingCopiedNotice; }

    private:
        void textWasChanged() override;
        void timerCallback() override;

        juce::String datasetId;
        bool showingCopiedNotice = false;
    };

    explicit DatasetUploadPage (DatasetUploadModel& uploadModel);
    ~DatasetUploadPage() override;

    void update();
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void datasetUploadChanged() override { update(); }

    DatasetUploadModel& model;
    juce::Label titleLabel, statusLabel, idCaptionLabel;
    DatasetIdLabel datasetIdLabel;
    CopyButton copyButton { 2 };
    juce::TextButton exitButton { "EXIT" }, retryButton { "RETRY" }, doneButton { "DONE" };
};
} // namespace ry
