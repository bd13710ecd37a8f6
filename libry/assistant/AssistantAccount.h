#pragma once

#include <Auth.h>
#include <RyApi.h>

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

namespace ry
{
/** The sign-in side of the assistant: the signed-in user's account, the error of the
    last failed request for it (the one the window shows) and the model cache the
    rounds name their models from, fetched again whenever the session changes hands.
    Always held by std::shared_ptr; its requests hold only weak references. Message
    thread. */
class AssistantAccount : public Auth::Listener, public std::enable_shared_from_this<AssistantAccount>
{
public:
    /** What the owner is told of; each called on the message thread. */
    struct Notices
    {
        std::function<void()> userChanged;
        std::function<void()> errorChanged;
    };

    AssistantAccount (RyApi& api, const juce::String& productId, Notices notices);
    ~AssistantAccount() override;

    /** Registers for sign-in changes and, when signed in, asks for the account and the
        models. Returns whether the session is signed in. */
    bool start();

    /** The signed-in user's account once it has arrived, else null. */
    const User* getUser() const noexcept { return user.get(); }
    const juce::String& getErrorText() const noexcept { return errorText; }
    void clearError();

private:
    /** Asks for the signed-in user's account; a failed request is asked again, a second
        later and then twice as long each time up to a minute, until it arrives or the
        session ends, so that one failure at start does not leave the window without it. */
    void fetchUser();
    void fetchModels();
    void authSessionChanged() override;

    struct RetryTimer : juce::Timer
    {
        std::function<void()> onTime;
        void timerCallback() override
        {
            stopTimer();
            onTime();
        }
    };

    RyApi& api;
    const juce::String productId;
    Notices notices;
    std::shared_ptr<User> user;
    juce::String errorText;
    RetryTimer userRetry;
    int userFetchFailures = 0;
    Auth::SessionState lastSessionState;
    juce::String lastSessionUserId;

    JUCE_DECLARE_NON_COPYABLE (AssistantAccount)
};
} // namespace ry
