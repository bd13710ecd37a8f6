#include "RyApi.h"

#include "WebAddress.h"

namespace ry
{
void RyApi::uploadDataset (const juce::String& productId, const juce::String& name, const juce::String& description,
                           const juce::var& schema, const juce::String& schemaHash, const juce::var& data,
                           std::function<void (std::shared_ptr<Dataset>)> onSuccess, ErrorCallback onError)
{
    std::weak_ptr<RequestScheduler> weakScheduler = scheduler;
    std::weak_ptr<RyApi> weakThis = weak_from_this();

    auto* body = new juce::DynamicObject();
    body->setProperty ("name", name);
    body->setProperty ("description", description);
    body->setProperty ("schema", schema);
    body->setProperty ("schemaHash", schemaHash);

    auto onRegistered = [weakScheduler, weakThis, data, onSuccess, onError] (std::shared_ptr<Dataset> dataset) {
        auto lockedScheduler = weakScheduler.lock();

        if (lockedScheduler == nullptr || weakThis.lock() == nullptr)
            return;

        if (dataset->url.isEmpty())
        {
            onError (std::nullopt, std::nullopt, "server did not provide upload URL");
            return;
        }

        // The user's data goes only over an encrypted connection (or to this machine).
        if (! isSecureOrLoopback (dataset->url))
        {
            onError (std::nullopt, std::nullopt, "server provided an upload URL that is not a secure https address");
            return;
        }

        const auto content = juce::JSON::toString (data);
        juce::MemoryBlock bytes (content.toRawUTF8(), content.getNumBytesAsUTF8());
        const auto address = dataset->url;

        auto post = [] (std::function<void()> fn) {
            if (juce::MessageManager::getInstanceWithoutCreating() != nullptr)
                juce::MessageManager::callAsync (std::move (fn));
        };

        const auto posted = lockedScheduler->post (
            [address, bytes, dataset, onSuccess, onError, post] (RequestScheduler::RequestContext& context) {
                const auto url = juce::URL::createWithoutParsing (address).withPOSTData (bytes);
                // No token and no content type of ours; the empty headers stop curl adding its
                // form content type and the 100-continue handshake.
                const auto options = juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
                                         .withHttpRequestCmd ("PUT")
                                         .withExtraHeaders ("Content-Type:\r\nExpect:\r\n")
                                         .withConnectionTimeoutMs (context.getRequestTimeoutMs())
                                         .withNumRedirectsToFollow (maxRedirects);

                const auto started = juce::Time::getMillisecondCounterHiRes();
                auto* stream = context.open (url, options);
                const auto status = stream != nullptr ? stream->getStatusCode() : 0;

                if (stream == nullptr || status == 0 || context.isCancelled())
                {
                    // A service that holds the upload until the deadline leaves no reply to
                    // speak of; the user is told the wait ran out, not that a reply was bad.
                    const auto timeoutMs = context.getRequestTimeoutMs();
                    const auto ranOutOfTime = juce::Time::getMillisecondCounterHiRes() - started >= 0.9 * timeoutMs;
                    const auto message = context.isCancelled() ? juce::String ("Upload cancelled")
                                         : ranOutOfTime        ? "Upload timed out: the service did not answer within "
                                                              + juce::String ((timeoutMs + 999) / 1000) + " s"
                                                        : juce::String ("Server returned malformed HTTP response");
                    post ([onError, message] { onError (std::nullopt, std::nullopt, message); });
                    return;
                }

                if (status == 200)
                    post ([onSuccess, dataset] { onSuccess (dataset); });
                else
                    post ([onError, status] {
                        onError (status, std::nullopt, "Upload failed, HTTP status code " + juce::String (status));
                    });
            });

        if (! posted)
            onError (std::nullopt, std::nullopt, "Upload cancelled");
    };

    auto onStage1Error = [onError] (std::optional<int> status, std::optional<int> code, const juce::String& message) {
        if (juce::MessageManager::getInstanceWithoutCreating() != nullptr)
            juce::MessageManager::callAsync ([onError, status, code, message] { onError (status, code, message); });
    };

    sendPostRequest<Dataset> (scheduler, auth, assistantApiUrl, "products/" + percentEncode (productId) + "/datasets",
                              juce::var (body), onRegistered, onStage1Error);
}
} // namespace ry
