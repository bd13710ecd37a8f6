/*
 * Loads the signed-in user's account and has the models listed, from start() and again when the
 * session changes to another signed-in state or user. Replies arrive in callbacks that hold a weak
 * reference and drop answers that no longer fit the session. A failed account request arms a timer
 * that leads back to fetchUser, so request and retry form one loop.
 */
#include "AssistantAccount.h"

namespace ry
{
AssistantAccount::AssistantAccount (RyApi& a, const juce::String& product, Notices toTell)
    : api (a), productId (product), notices (std::move (toTell)), lastSessionState (a.getAuth()->getSessionState()),
      lastSessionUserId (a.getAuth()->getCurrentUserId())
{
}

AssistantAccount::~AssistantAccount()
{
    userRetry.stopTimer();

    if (auto auth = api.getAuth())
        auth->removeListener (this);
}

bool AssistantAccount::start()
{
    // Listening comes before the state check, so a sign-in that follows a false return still
    // reaches authSessionChanged.
    api.getAuth()->addListener (this);

    if (api.getAuth()->getSessionState() != Auth::SessionState::signedIn)
        return false;

    fetchUser();
    fetchModels();
    return true;
}

void AssistantAccount::clearError()
{
    errorText = {};
    notices.errorChanged();
}

void AssistantAccount::authSessionChanged()
{
    const auto state = api.getAuth()->getSessionState();
    const auto userId = api.getAuth()->getCurrentUserId();

    if (state == lastSessionState && userId == lastSessionUserId)
        return;

    // The old account has to go first: fetchUser returns early while user is set.
    user = nullptr;
    notices.userChanged();

    if (state == Auth::SessionState::signedIn)
    {
        fetchUser();
        fetchModels();
    }

    lastSessionState = state;
    lastSessionUserId = userId;
}

void AssistantAccount::fetchUser()
{
    // A request made now takes the place of a waiting retry.
    userRetry.stopTimer();

    if (user != nullptr)
        return;

    const auto expectedUserId = api.getAuth()->getCurrentUserId();
    std::weak_ptr<AssistantAccount> weak = weak_from_this();

    api.getMe (
        [weak] (std::shared_ptr<User> record) {
            auto account = weak.lock();

            if (account == nullptr)
                return;

            // An answer for a user who has signed out meanwhile is not this session's.
            const auto auth = account->api.getAuth();

            if (auth->getSession() != nullptr && record != nullptr && record->id == auth->getCurrentUserId())
            {
                account->userFetchFailures = 0;
                account->user = record;
                account->notices.userChanged();
                account->clearError();
            }
        },
        [weak, expectedUserId] (std::optional<int>, std::optional<int>, const juce::String& message) {
            auto account = weak.lock();

            // A failure that belongs to an earlier user is dropped, with no error shown and no
            // retry.
            if (account == nullptr || account->api.getAuth()->getCurrentUserId() != expectedUserId)
                return;

            account->user = nullptr;
            account->notices.userChanged();
            account->errorText = message;
            account->notices.errorChanged();

            // The timer belongs to the account, so its call never outlives it.
            auto* a = account.get();
            a->userRetry.onTime = [a] {
                if (a->user == nullptr && a->api.getAuth()->getSessionState() == Auth::SessionState::signedIn)
                    a->fetchUser();
            };
            // The wait doubles from one second: 0, 1 and 5 earlier failures give 1000, 2000 and
            // 32000 ms, and 6 give 64000, cut to 60000. Capping the shift at 6 keeps it from
            // overflowing as failures mount.
            a->userRetry.startTimer (juce::jmin (60000, 1000 << juce::jmin (a->userFetchFailures++, 6)));
        });
}

void AssistantAccount::fetchModels()
{
    // The API object fills its model cache, which names the models of rounds.
    api.listModels (
        productId, [] (std::vector<std::shared_ptr<Model>>, int, int, int) {},
        [] (std::optional<int>, std::optional<int>, const juce::String&) {});
}
} // namespace ry
