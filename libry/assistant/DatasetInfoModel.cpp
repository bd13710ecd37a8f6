#include "DatasetInfoModel.h"

namespace ry
{
namespace
{
/** Sets `field` to the start of `text` of at most `most` characters; whether it changed. */
bool keepStart (juce::String& field, const juce::String& text, int most)
{
    const auto kept = text.substring (0, most);

    if (kept == field)
        return false;

    field = kept;
    return true;
}
} // namespace

void DatasetInfoModel::reset()
{
    name = {};
    description = {};
    sendChanged();
}

void DatasetInfoModel::setName (const juce::String& text)
{
    if (keepStart (name, text, maxNameLength))
        sendChanged();
}

void DatasetInfoModel::setDescription (const juce::String& text)
{
    if (keepStart (description, text, maxDescriptionLength))
        sendChanged();
}
} // namespace ry
