#include "RyApi.h"

#include "WebAddress.h"

namespace ry
{
namespace
{
const char* roleText (RoundContent::Role role)
{
    // The service's own spelling of the first role.
    switch (role)
    {
    case RoundContent::Role::system:
        return "system";
    case RoundContent::Role::user:
        return "user";
    case RoundContent::Role::assistant:
        return "assistant";
    case RoundContent::Role::unknown:
        break;
    }

    return "unkown";
}

struct RoundResponse
{
    std::shared_ptr<Round> round;
    static std::shared_ptr<RoundResponse> fromJson (const juce::var& json)
    {
        return std::make_shared<RoundResponse> (RoundResponse { Round::fromJson (json.getProperty ("round", {})) });
    }
};
} // namespace

void RyApi::createEmptyConversation (const juce::String& productId, const juce::String& name, const juce::var& schema,
                                     const juce::String& schemaHash, const juce::String& systemMessage,
                                     const juce::String& prompt, const juce::var& settings, const juce::String& welcomeMessage,
                                     std::function<void (std::shared_ptr<Conversation>, std::shared_ptr<Round>)> onSuccess,
                                     ErrorCallback onError)
{
    struct Response
    {
        std::shared_ptr<Conversation> conversation;
        std::shared_ptr<Round> systemRound;
        static std::shared_ptr<Response> fromJson (const juce::var& json)
        {
            return std::make_shared<Response> (Response { Conversation::fromJson (json.getProperty ("conversation", {})),
                                                          Round::fromJson (json.getProperty ("systemRound", {})) });
        }
    };

    auto* body = new juce::DynamicObject();
    body->setProperty ("productId", productId);
    body->setProperty ("schema", schema);
    body->setProperty ("schemaHash", schemaHash);
    body->setProperty ("systemMessage", systemMessage);

    if (name.isNotEmpty())
        body->setProperty ("name", name);

    body->setProperty ("prompt", prompt);
    body->setProperty ("settings", settings);
    body->setProperty ("welcomeMessage", welcomeMessage);

    sendPostRequest<Response> (
        scheduler, auth, assistantApiUrl, "products/" + percentEncode (productId) + "/conversations", juce::var (body),
        [onSuccess] (std::shared_ptr<Response> r) { onSuccess (r->conversation, r->systemRound); }, onError);
}

void RyApi::createConversationWithHead (const juce::String& roundId, const juce::String& name,
                                        std::function<void (std::shared_ptr<Conversation>)> onSuccess, ErrorCallback onError)
{
    struct Response
    {
        std::shared_ptr<Conversation> conversation;
        static std::shared_ptr<Response> fromJson (const juce::var& json)
        {
            return std::make_shared<Response> (Response { Conversation::fromJson (json.getProperty ("conversation", {})) });
        }
    };

    auto* body = new juce::DynamicObject();
    body->setProperty ("name", name);

    sendPostRequest<Response> (
        scheduler, auth, assistantApiUrl, "rounds/" + percentEncode (roundId) + "/conversations", juce::var (body),
        [onSuccess] (std::shared_ptr<Response> r) { onSuccess (r->conversation); }, onError);
}

void RyApi::listConversations (const juce::String& productId, const juce::String& digest, const juce::String& link, int count,
                               std::function<void (std::vector<std::shared_ptr<Conversation>>, juce::String)> onSuccess,
                               ErrorCallback onError)
{
    struct Response
    {
        std::vector<std::shared_ptr<Conversation>> conversations;
        juce::String link;
        static std::shared_ptr<Response> fromJson (const juce::var& json)
        {
            auto r = std::make_shared<Response>();
            const auto elements = arrayOf (json, "conversations");

            // A page is asked for with a count of a few dozen; one that holds far more
            // is not an answer to that request.
            if (elements.size() > maxConversationsPerPage)
                throw juce::String ("a page of more than " + juce::String (maxConversationsPerPage) + " conversations");

            for (auto& element : elements)
                r->conversations.push_back (Conversation::fromJson (element));

            r->link = json.getProperty ("link", {}).toString();
            return r;
        }
    };

    auto query = "digest=" + percentEncode (digest) + "&count=" + juce::String (count);

    if (link.isNotEmpty())
        query << "&link=" << percentEncode (link);

    sendGetRequest<Response> (
        scheduler, auth, assistantApiUrl, "products/" + percentEncode (productId) + "/conversations?" + query,
        [onSuccess] (std::shared_ptr<Response> r) { onSuccess (r->conversations, r->link); }, onError);
}

void RyApi::postRounds (
    const juce::String& conversationId, const juce::String& parentRoundId, std::vector<std::shared_ptr<RoundContent>> rounds,
    std::optional<int> orchestratorModelId, std::optional<int> workerModelId,
    std::function<void (std::vector<std::shared_ptr<Round>>, std::optional<std::vector<std::shared_ptr<PlanEntry>>>)> onSuccess,
    ErrorCallback onError)
{
    struct Response
    {
        std::vector<std::shared_ptr<Round>> rounds;
        std::optional<std::vector<std::shared_ptr<PlanEntry>>> plan;

        static std::shared_ptr<Response> fromJson (const juce::var& json)
        {
            auto r = std::make_shared<Response>();

            for (auto& element : arrayOf (json, "rounds"))
                r->rounds.push_back (Round::fromJson (element));

            if (auto* plan = json.getProperty ("plan", {}).getArray())
            {
                std::vector<std::shared_ptr<PlanEntry>> entries;

                for (auto& element : *plan)
                    entries.push_back (PlanEntry::fromJson (element));

                r->plan = std::move (entries);
            }

            return r;
        }
    };

    juce::Array<juce::var> roundsJson;

    for (auto& round : rounds)
    {
        auto* o = new juce::DynamicObject();
        o->setProperty ("id", round->id);
        o->setProperty ("parentRoundId", round->parentRoundId);
        o->setProperty ("role", roleText (round->role));
        o->setProperty ("prompt", round->prompt);
        o->setProperty ("settings", round->settings);
        o->setProperty ("description", round->description);
        roundsJson.add (juce::var (o));
    }

    auto* body = new juce::DynamicObject();
    body->setProperty ("parentRoundId", parentRoundId);
    body->setProperty ("rounds", roundsJson);

    if (orchestratorModelId.has_value())
        body->setProperty ("orchestratorModelId", *orchestratorModelId);

    if (workerModelId.has_value())
        body->setProperty ("workerModelId", *workerModelId);

    sendPostRequest<Response> (
        scheduler, auth, assistantApiUrl, "conversations/" + percentEncode (conversationId) + "/rounds", juce::var (body),
        [onSuccess] (std::shared_ptr<Response> r) { onSuccess (r->rounds, r->plan); }, onError);
}

void RyApi::getRound (const juce::String& roundId, std::function<void (std::shared_ptr<Round>)> onSuccess, ErrorCallback onError)
{
    sendGetRequest<RoundResponse> (
        scheduler, auth, assistantApiUrl, "rounds/" + percentEncode (roundId),
        [onSuccess] (std::shared_ptr<RoundResponse> r) { onSuccess (r->round); }, onError);
}

void RyApi::requestDescription (const juce::String& roundId, Verbosity verbosity, std::optional<int> descriptionModelId,
                                std::function<void (std::shared_ptr<Round>)> onSuccess, ErrorCallback onError)
{
    auto* body = new juce::DynamicObject();

    switch (static_cast<int> (verbosity))
    {
    case 0:
        body->setProperty ("verbosity", "low");
        break;
    case 1:
        body->setProperty ("verbosity", "medium");
        break;
    case 2:
        body->setProperty ("verbosity", "high");
        break;
    default:
        break;
    }

    if (descriptionModelId.has_value())
        body->setProperty ("descriptionModelId", *descriptionModelId);

    sendPatchRequest<RoundResponse> (
        scheduler, auth, assistantApiUrl, "rounds/" + percentEncode (roundId), juce::var (body),
        [onSuccess] (std::shared_ptr<RoundResponse> r) { onSuccess (r->round); }, onError);
}
} // namespace ry
