/*
 * Runs the dataset wizard as a small state machine over steps 0 to 3. Each step's model decides
 * whether the user may go on, and next() hands the results of one step to the following model
 * before the step changes. Leaving resets all four models and returns to the chat page.
 */
#include "DatasetBuilder.h"

namespace ry
{
DatasetBuilder::DatasetBuilder (DatasetServices& s, std::function<juce::var()> settingsReader,
                                std::function<juce::var()> presetReader, std::function<void (const juce::String&)> presetLoader)
    : server (s), contentModel (std::make_shared<DatasetContentModel> (*this, std::move (presetReader))),
      infoModel (std::make_shared<DatasetInfoModel> (*this)),
      generateModel (std::make_shared<DatasetGenerateModel> (*this, std::move (presetLoader), std::move (settingsReader))),
      uploadModel (std::make_shared<DatasetUploadModel> (*this, s))
{
    // Loading reads the host and calls listeners, so it is left to the message thread even when
    // the builder is constructed elsewhere. The weak reference lets the builder go before the call
    // runs.
    std::weak_ptr<DatasetContentModel> weak = contentModel;
    juce::MessageManager::callAsync ([weak] {
        if (auto model = weak.lock())
            model->loadPresets();
    });
}

void DatasetBuilder::setStep (int step)
{
    if (currentStep == step)
        return;

    currentStep = step;
    sendChanged();
}

void DatasetBuilder::setGeneratingExamples (bool generating)
{
    server.setGeneratingExamples (generating);
}

void DatasetBuilder::next()
{
    switch (currentStep)
    {
    case 0:
        if (contentModel->isNextAllowed())
            setStep (1);
        break;

    case 1:
        if (infoModel->isNextAllowed())
        {
            std::vector<std::shared_ptr<Preset>> selected;

            for (auto& p : contentModel->presets)
                if (p->selected)
                    selected.push_back (p);

            // The chosen presets must be handed over before the first example is asked for. Both
            // come before the step change, so listeners find the generation already started.
            generateModel->start (std::move (selected));
            generateModel->generateNextExample();
            setStep (2);
        }
        break;

    case 2:
        if (generateModel->isNextAllowed())
        {
            // After going back during an upload, the user can pass here again; the running upload
            // then keeps its name and examples, and no second one starts.
            if (! uploadModel->uploading)
            {
                uploadModel->name = infoModel->getName();
                uploadModel->description = infoModel->getDescription();
                uploadModel->examples = generateModel->examples;
                uploadModel->upload();
            }

            setStep (3);
        }
        break;

    case 3:
        if (uploadModel->isNextAllowed())
            exit();
        break;

    default:
        break;
    }
}

void DatasetBuilder::back()
{
    if (currentStep >= 1 && currentStep <= 3)
        setStep (currentStep - 1);
}

void DatasetBuilder::exit()
{
    contentModel->reset();
    infoModel->reset();
    generateModel->reset();
    uploadModel->reset();
    // The models are reset first, so listeners told of step 0 see them in their initial state.
    setStep (0);
    server.showChatPage();
}
} // namespace ry
