#pragma once

#include "DatasetBuilder.h"
#include "DatasetContentPage.h"
#include "DatasetGeneratePage.h"
#include "DatasetInfoPage.h"
#include "DatasetUploadPage.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace ry
{
/** The assistant window's dataset page: the wizard's four step pages, of which only the
    builder's current step is shown. Pages never show themselves; they move the builder
    and follow its notification. Message thread only. */
class DatasetComponent : public juce::Component, public DatasetBuilder::Listener
{
public:
    explicit DatasetComponent (DatasetBuilder& datasetBuilder);
    ~DatasetComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void datasetBuilderChanged() override;

    DatasetBuilder& builder;
    DatasetContentPage contentPage;
    DatasetInfoPage infoPage;
    DatasetGeneratePage generatePage;
    DatasetUploadPage uploadPage;
};
} // namespace ry
