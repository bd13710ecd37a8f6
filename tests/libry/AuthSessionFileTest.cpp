/*
 * Checks how the sign-in state follows the session file: what is read at start, what a later check
 * picks up, and how sign-out and the file's access rights behave. Each test writes the file
 * directly, as another process would, then creates the auth object or calls tick to have the file
 * looked at. State, error text, listener counts and the set-aside file are then compared.
 */
#include "RyTestSupport.h"

#include <Auth.h>
#include <Pkce.h>

#include <sys/stat.h>

using namespace rytest;
using State = ry::Auth::SessionState;

namespace
{
struct CountingListener : ry::Auth::Listener
{
    int sessionChanges = 0, errorChanges = 0;
    void authSessionChanged() override { ++sessionChanges; }
    void authErrorChanged() override { ++errorChanges; }
};

juce::String validSessionText (const juce::String& access = "a")
{
    const juce::String payload (R"({"cognito:username":"alice"})");
    const auto utf8 = payload.toStdString();
    // Only the middle part of the token carries meaning here: base64url of the JSON whose username
    // the tests expect back as "alice".
    const auto idToken = "h." + ry::Pkce::base64Url (utf8.data(), utf8.size()) + ".s";
    return R"({"id_token":")" + idToken + R"(","access_token":")" + access + R"(","refresh_token":"r","expires_in":3600})";
}
} // namespace

/** One sign-in state on a data folder of its own; everything runs on the message thread. */
struct AuthSessionFile : ::testing::Test
{
    TempFolder data;
    // Members are initialised in order of declaration, so data must stay above the two files.
    // Their names contain "unit", the stage name passed to the constructor in create.
    juce::File file = data.folder.getChildFile (".unit.session");
    juce::File corrupt = data.folder.getChildFile (".unit.session.corrupt");
    std::shared_ptr<ry::Auth> auth;
    CountingListener listener;

    void create()
    {
        onMessageThread ([&] {
            auth = std::make_shared<ry::Auth> (nullptr, "http://127.0.0.1:9", "client", "unit", data.folder);
            // Added after construction, so whatever the constructor reads from the file is not
            // counted; StartsFromWhatTheFileHolds expects zero changes for that reason.
            auth->addListener (&listener);
        });
    }

    void TearDown() override
    {
        // The listener is declared after auth and would be destroyed before it, so auth is
        // released here first. A second call finds a null pointer and does nothing.
        onMessageThread ([&] { auth.reset(); });
    }

    void tick()
    {
        onMessageThread ([&] { auth->checkSessionFile(); });
    }

    void writeRaw (const juce::String& text) { ASSERT_TRUE (ry::writeOwnerOnlyFile (file, text)); }
};

TEST_F (AuthSessionFile, StartsFromWhatTheFileHolds)
{
    create();
    EXPECT_EQ (auth->getSessionState(), State::signedOut);
    EXPECT_EQ (auth->getError(), "");
    tick();
    EXPECT_EQ (listener.sessionChanges, 0);

    TearDown();
    writeRaw (validSessionText());
    create();
    EXPECT_EQ (auth->getSessionState(), State::signedIn);
    EXPECT_EQ (auth->getCurrentUserId(), "alice");
    EXPECT_EQ (listener.sessionChanges, 0);
}

TEST_F (AuthSessionFile, UnreadableFilesAreSetAsideAtStart)
{
    struct Case
    {
        const char* text;
        const char* reason;
    };

    const Case cases[] = { { "not json at all", "not a JSON object" }, { "{}", "missing id_token" } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // An older set-aside file is already in place, so the check of its content below proves
        // that it gets replaced.
        ASSERT_TRUE (corrupt.replaceWithText ("an earlier one"));
        writeRaw (c.text);
        create();
        EXPECT_EQ (auth->getSessionState(), State::signedOut);
        EXPECT_EQ (auth->getError(), juce::String ("Your saved sign-in could not be read (") + c.reason
                                         + ") and was set aside. Please sign in again.");
        EXPECT_FALSE (file.exists());
        EXPECT_EQ (corrupt.loadFileAsString(), c.text);
        TearDown();
    }
}

TEST_F (AuthSessionFile, TheWatchFollowsOtherProcesses)
{
    create();

    // Half-written text is left alone until it parses.
    writeRaw ("{\"id_tok");
    // At start such text would be set aside; the running check leaves it, since another process
    // may still be writing.
    tick();
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_EQ (auth->getError(), "");
    EXPECT_EQ (auth->getSessionState(), State::signedOut);

    writeRaw (validSessionText ("first"));
    tick();
    EXPECT_EQ (auth->getSessionState(), State::signedIn);
    EXPECT_EQ (listener.sessionChanges, 1);

    // The same session written again still counts as a change.
    writeRaw (validSessionText ("first"));
    tick();
    EXPECT_EQ (listener.sessionChanges, 2);

    tick();
    EXPECT_EQ (listener.sessionChanges, 2) << "an unchanged file is not read again";

    // This text parses, so it cannot be a half-finished write. It is an array and not an object,
    // and is set aside like a bad file at start.
    writeRaw ("[\"valid json, no session\"]");
    tick();
    EXPECT_EQ (auth->getSessionState(), State::signedOut);
    EXPECT_TRUE (corrupt.existsAsFile());
    EXPECT_TRUE (auth->getError().contains ("(not a JSON object)"));

    writeRaw (validSessionText ("second"));
    tick();
    EXPECT_EQ (auth->getSession()->accessToken, "second");

    file.deleteFile();
    tick();
    EXPECT_EQ (auth->getSessionState(), State::signedOut);
}

TEST_F (AuthSessionFile, SigningOutWithProgressPassesThroughSigningOut)
{
    writeRaw (validSessionText());
    create();

    // Both calls share one block, so no other message can run between them and finish the sign-out
    // before the state is read.
    onMessageThread ([&] {
        auth->signOut (true);
        EXPECT_EQ (auth->getSessionState(), State::signingOut);
        EXPECT_FALSE (file.exists());

        auth->signIn();
        EXPECT_EQ (auth->getError(), "Already signed-in or signin in progress");
    });

    ASSERT_TRUE (eventually ([&] { return auth->getSessionState() == State::signedOut; }, 5000));
    EXPECT_EQ (listener.sessionChanges, 4);
}

TEST_F (AuthSessionFile, SessionFilesAreOwnerOnlyFromTheStart)
{
    // Neither "new" nor "RY" exists yet, so the write has to create the folders as well as the
    // file.
    const auto folder = data.folder.getChildFile ("new/RY");
    const auto target = folder.getChildFile (".production.session");
    ASSERT_TRUE (ry::writeOwnerOnlyFile (target, validSessionText()));
    EXPECT_EQ (modeOf (target), 0600);
    EXPECT_EQ (modeOf (folder), 0700);

    // A folder that exists with wider rights is narrowed; a rewrite stays owner-only.
    ::chmod (folder.getFullPathName().toRawUTF8(), 0755);
    ::chmod (target.getFullPathName().toRawUTF8(), 0644);
    ASSERT_TRUE (ry::writeOwnerOnlyFile (target, validSessionText ("again")));
    EXPECT_EQ (modeOf (target), 0600);
    EXPECT_EQ (modeOf (folder), 0700);

    juce::Array<juce::File> leftovers;
    // Without the ignoreHiddenFiles flag the search includes names that start with a dot, as a
    // temporary file beside this target might.
    folder.findChildFiles (leftovers, juce::File::findFiles, false, "*.tmp-*");
    EXPECT_TRUE (leftovers.isEmpty());
}
