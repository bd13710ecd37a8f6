/*
 * Ties the dataset wizard's builder to the host and the service: the builder reaches settings and
 * presets through callbacks into the host, and its uploads gain the product's id, schema and
 * schema hash here.
 */
#include "AssistantDatasets.h"

namespace ry
{
// The callbacks hold host by reference, so it must outlive the builder.
AssistantDatasets::AssistantDatasets (RyApi& a, const AssistantProduct& p, HostBridge& host, std::function<void()> toChat)
    : api (a), product (p), chatPage (std::move (toChat)),
      builder (
          *this, [&host] { return host.getSettings(); }, [&host] { return host.getPresets(); },
          [&host] (const juce::String& presetId) { host.loadPreset (presetId); })
{
}

void AssistantDatasets::uploadDataset (const juce::String& name, const juce::String& description, const juce::var& examples,
                                       std::function<void (std::shared_ptr<Dataset>)> onSuccess, ErrorCallback onError)
{
    api.uploadDataset (product.productId, name, description, product.schema, product.schemaHash, examples, std::move (onSuccess),
                       std::move (onError));
}
} // namespace ry
