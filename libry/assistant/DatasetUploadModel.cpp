/*
 * Sends the named examples to the server and keeps its answer, a dataset id or an error message.
 * The uploading flag spans the time from the request to either callback and turns away a second
 * upload() meanwhile.
 */
#include "DatasetUploadModel.h"

namespace ry
{
DatasetUploadModel::DatasetUploadModel (DatasetSteps& owner, DatasetServices& s) : DatasetBuilderStepModel (owner), server (s) {}

void DatasetUploadModel::reset()
{
    name = {};
    description = {};
    datasetId = {};
    errorMessage = {};
    examples.clear();
    uploading = false;
    sendChanged();
}

void DatasetUploadModel::upload()
{
    if (uploading || name.isEmpty() || examples.isEmpty())
        return;

    // Clearing both closes isNextAllowed() until the new answer arrives. All state is set before
    // the request, so a callback that ran at once would not be overwritten.
    datasetId = {};
    errorMessage = {};
    uploading = true;
    sendChanged();

    std::weak_ptr<DatasetUploadModel> weak = shared_from_this();

    server.uploadDataset (
        name, description, juce::var (examples),
        [weak] (std::shared_ptr<Dataset> dataset) {
            if (auto model = weak.lock())
            {
                model->datasetId = dataset->id;
                model->uploading = false;
                model->sendChanged();
            }
        },
        [weak] (std::optional<int>, std::optional<int>, const juce::String& message) {
            if (auto model = weak.lock())
            {
                model->errorMessage = message;
                model->uploading = false;
                model->sendChanged();
            }
        });
}
} // namespace ry
