#pragma once

#include "RequestAuthoriser.h"
#include "RequestScheduler.h"
#include "Session.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace ry
{
class AuthCallbackServer;
struct SignInOutcome;

/** The account sign-in state of one API object.

    Holds the current session and keeps it in a session file shared by every process of
    the user that loads the library, watches that file every 3000 ms, runs the browser
    sign-in and the token renewals, and tells its listeners about every change. All
    operations run on the message thread except getSessionState and getCurrentUserId.
    Always owned by a std::shared_ptr; it must also be destroyed on the message thread. */
class Auth : private juce::Timer, public RequestAuthoriser, public std::enable_shared_from_this<Auth>
{
public:
    enum class SessionState
    {
        signedOut = 0,
        signingIn = 1,
        signedIn = 2,
        signingOut = 3
    };

    /** Called on the message thread, in registration order. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void authSessionChanged() {}
        virtual void authErrorChanged() {}
        virtual void authSessionRejected (const juce::String& message) { juce::ignoreUnused (message); }
    };

    /** Reads the session file of `stage` in `dataFolder` and starts watching it.
        `stage` must already have passed isValidStageName. */
    Auth (std::shared_ptr<RequestScheduler> scheduler, const juce::String& loginUrl, const juce::String& clientId,
          const juce::String& stage, const juce::File& dataFolder);
    ~Auth() override;

    /** Any thread. */
    SessionState getSessionState() const;
    /** Any thread. */
    juce::String getCurrentUserId() const;

    void signIn();
    void cancelSignIn();
    void signOut (bool showProgress);

    juce::String getError() const { return error; }
    void clearError();

    void addListener (Listener* l) { listeners.add (l); }
    void removeListener (Listener* l) { listeners.remove (l); }

    /** Hands the authorisation line ("Authorization: Bearer …\r\n") to onReady, renewing
        the session first when it expires within 120 s; or an error text to onError.
        Exactly one is called, on a later message-loop turn. */
    void onceAuthenticated (std::function<void (const juce::String&)> onReady,
                            std::function<void (const juce::String&)> onError) override;

    /** Forces a renewal; onError gets "signed out" at once when no one is signed in. */
    void reauthenticate (std::function<void()> onDone, std::function<void (const juce::String&)> onError) override;

    /** Ends a session the server refused and tells the listeners why. */
    void rejectSession (const juce::String& message) override;

    const juce::File& getSessionFile() const noexcept { return sessionFile; }
    /** The configuration's stage name ("production" for the real services). */
    const juce::String& getStage() const noexcept { return stage; }
    std::shared_ptr<Session> getSession() const;

    /** The address of the sign-in service's token endpoint. */
    juce::String tokenEndpoint() const;

    /** Runs one watch step now (the 3000 ms timer calls the same). */
    void checkSessionFile() { timerCallback(); }

private:
    using SuccessFn = std::function<void (std::shared_ptr<Session>)>;
    using FailureFn = std::function<void (const juce::String&, bool)>;

    struct FileSignature
    {
        bool exists = false;
        juce::int64 modifiedNs = 0;
        juce::int64 size = 0;
        juce::uint64 inode = 0;
        bool operator== (const FileSignature& o) const
        {
            return exists == o.exists && modifiedNs == o.modifiedNs && size == o.size && inode == o.inode;
        }
    };

    std::shared_ptr<RequestScheduler> scheduler;
    juce::String loginUrl;
    juce::String clientId;
    juce::String stage;
    juce::File sessionFile;
    std::unique_ptr<AuthCallbackServer> signInServer;
    std::atomic<bool> signInRunning { false };
    std::atomic<bool> signOutPending { false };
    bool refreshInFlight = false;
    std::vector<std::pair<SuccessFn, FailureFn>> refreshWaiters;
    std::shared_ptr<Session> session;
    mutable std::mutex sessionLock;
    juce::String error;
    juce::ListenerList<Listener> listeners;
    FileSignature knownFile;
    juce::String reportedFolderProblem;

    // Counts sign-ins and sign-outs (here or seen in the file), so that a renewal that
    // started before one of them is not adopted over it.
    juce::uint64 sessionEpoch = 0;
    juce::uint64 refreshEpoch = 0;
    juce::String refreshStartToken;

    void timerCallback() override;

    void setSession (std::shared_ptr<Session> newSession);
    void sendSessionChanged();
    void sendErrorChanged();
    void setError (const juce::String& text);
    void storeSession();
    void deleteSessionFileIfItHolds (const juce::String& refreshToken);
    void setAsideCorruptSessionFile (const juce::String& reason);
    void handleSignInOutcome (const SignInOutcome& outcome);
    void signOutInternal (bool showProgress, const juce::String& onlyIfFileHoldsRefreshToken);

    FileSignature currentFileSignature() const;
    std::shared_ptr<Session> readSessionFile() const;

    void refreshSession (SuccessFn onSuccess, FailureFn onFailure);
    void finishRefresh (std::shared_ptr<Session> renewed, const juce::String& errorText, bool reject);

    JUCE_DECLARE_NON_COPYABLE (Auth)
};

/** Writes `text` to `target` through a temporary file in the same folder that is
    created owner-only (0600) before any byte is written, then renamed over the
    target. Creates missing folders owner-only (0700). */
bool writeOwnerOnlyFile (const juce::File& target, const juce::String& text);
} // namespace ry
