// What a local process or a hostile server may put in front of the account client:
// deeply nested JSON, a token endpoint that never answers, a proxy in the
// environment, and session files and data folders that are not what they seem.

#include "RyTestSupport.h"

#include <Auth.h>
#include <Pkce.h>

#include <ctime>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace rytest;
using State = ry::Auth::SessionState;

namespace
{
// A script for the test service: an array with a single reply. It is used up by one request, after
// which the service answers as usual.
juce::var oneReply (int status, const juce::String& body)
{
    return juce::var (juce::Array<juce::var> { makeObject ({ { "status", status }, { "body", body } }) });
}

// nestedObjects (2) gives {"a":{"a":1}}. The text is well formed at any depth, so a refusal is due
// to the nesting and not to broken syntax.
juce::String nestedObjects (int depth)
{
    return juce::String::repeatedString ("{\"a\":", depth) + "1" + juce::String::repeatedString ("}", depth);
}

// lstat examines the link itself, where stat would follow it and report the target's type. A
// missing entry gives false.
bool isLink (const juce::File& f)
{
    // The struct keyword is needed because a function of the same name hides the type; the empty
    // braces zero the fields.
    struct stat info
    {
    };
    return ::lstat (f.getFullPathName().toRawUTF8(), &info) == 0 && S_ISLNK (info.st_mode);
}

// True for an entry of any kind, including a FIFO or a link whose target is missing, which a check
// that follows links would not see.
bool entryExists (const juce::File& f)
{
    struct stat info
    {
    };
    return ::lstat (f.getFullPathName().toRawUTF8(), &info) == 0;
}

struct ErrorListener : ry::Auth::Listener
{
    int errorChanges = 0;
    void authErrorChanged() override { ++errorChanges; }
};
} // namespace

struct HostileInput : ApiFixture
{
};

TEST_F (HostileInput, DeeplyNestedRepliesAreRefusedWithoutRecursion)
{
    createApi();
    // A parser that calls itself for each bracket would need 100000 nested calls and could exhaust
    // the stack, ending the whole test process instead of failing one expectation.
    service.script ("/account/me", oneReply (200, juce::String::repeatedString ("[", 100000)));
    auto reply = getMe();
    EXPECT_FALSE (reply->succeeded);
    EXPECT_TRUE (reply->message.startsWith ("HTTP 200 returned a page that is not JSON")) << reply->message;

    // The library goes on working.
    auto me = getMe();
    EXPECT_TRUE (me->succeeded) << me->message;
}

TEST_F (HostileInput, ADeeplyNestedTokenReplyFailsTheRenewal)
{
    createApi (true, 3600, 3590); // due for renewal
    service.script ("/oauth2/token", oneReply (200, nestedObjects (60000)));
    // The account request has no script of its own. The renewal that must come first fails, and
    // its message is handed back as the result of the request.
    auto reply = getMe();
    EXPECT_FALSE (reply->succeeded);
    EXPECT_EQ (reply->message, "the login server returned a malformed response");
    EXPECT_EQ (api->getAuth()->getSessionState(), State::signedIn) << "the held session is kept";
}

TEST_F (HostileInput, ATokenEndpointThatNeverAnswersEndsAtTheDeadlineAndTheWatchGoesOn)
{
    // Set before createApi(), so that the client is built with the short limit.
    requestTimeoutMs = 1000;
    createApi (true, 3600, 3590);
    service.script ("/oauth2/token", juce::JSON::parse (R"([{"mode":"hang","seconds":60}])"));

    const auto start = juce::Time::getMillisecondCounter();
    auto reply = getMe();
    // The bound is generous for a limit of 1 second but far below the 60 seconds the service
    // hangs, so it tells a deadline from waiting the reply out. Unsigned subtraction stays right
    // when the counter wraps.
    EXPECT_LT (juce::Time::getMillisecondCounter() - start, 15000u);
    EXPECT_EQ (reply->message, "could not reach 127.0.0.1 to renew the sign-in");

    // The session-file watch is running again: another process's sign-in is picked up.
    const auto other = service.issueTokens ("bob", 3600);
    // Replaces alice's session on disk as another process would. The check is then called
    // directly, which spares the test from waiting for the watch's own timing.
    writeSession (sessionFile(), other, static_cast<juce::int64> (std::time (nullptr)));
    onMessageThread ([&] { api->getAuth()->checkSessionFile(); });
    EXPECT_EQ (api->getAuth()->getCurrentUserId(), "bob");
}

TEST_F (HostileInput, LoopbackRequestsNeverGoThroughAProxy)
{
    juce::StreamingSocket proxy;
    // Port 0 lets the system pick a free one. The socket listens but accepts nothing, so a request
    // sent its way would stay pending and be noticed at the end.
    ASSERT_TRUE (proxy.createListener (0, "127.0.0.1"));
    const auto proxyAddress = "http://127.0.0.1:" + juce::String (proxy.getBoundPort());

    // HTTP libraries differ in which spelling they honour, so several are set. The no_proxy
    // variables are removed because an exemption for loopback in the caller's environment would
    // let the test pass by itself.
    for (auto* name : { "http_proxy", "HTTP_PROXY", "https_proxy", "ALL_PROXY", "all_proxy" })
        ::setenv (name, proxyAddress.toRawUTF8(), 1);

    ::unsetenv ("no_proxy");
    ::unsetenv ("NO_PROXY");

    requestTimeoutMs = 2000;
    createApi();
    auto me = getMe();

    // Cleared before the expectations, so that later tests in this process do not inherit the
    // address.
    for (auto* name : { "http_proxy", "HTTP_PROXY", "https_proxy", "ALL_PROXY", "all_proxy" })
        ::unsetenv (name);

    EXPECT_TRUE (me->succeeded) << me->message;
    EXPECT_EQ (me->value.toString(), "alice");
    // With a timeout of 0 this returns at once: 1 would mean a waiting connection, -1 an error.
    EXPECT_EQ (proxy.waitUntilReady (true, 0), 0) << "the proxy was contacted";
}

/** One sign-in state on a data folder of its own, without a service. */
struct HostileSessionFile : ::testing::Test
{
    // Must stay the first member: the paths below are initialised from it in order of declaration,
    // and it is destroyed after them.
    TempFolder data;
    juce::File folder = data.folder.getChildFile ("RY");
    juce::File file = folder.getChildFile (".unit.session");
    juce::File corrupt = folder.getChildFile (".unit.session.corrupt");
    std::shared_ptr<ry::Auth> auth;
    ErrorListener listener;

    // The explicit mode gives group and others no access whatever the umask is, since a umask can
    // take bits away but not add them.
    void SetUp() override { ASSERT_EQ (::mkdir (folder.getFullPathName().toRawUTF8(), 0700), 0); }

    void create()
    {
        onMessageThread ([&] {
            auth = std::make_shared<ry::Auth> (nullptr, "http://127.0.0.1:9", "client", "unit", folder);
            // Registered after construction, so an error found while the saved session is first
            // read shows in getError() but is not counted in errorChanges.
            auth->addListener (&listener);
        });
    }

    // Tests also call this midway to end one Auth before creating the next. Running it again at
    // the end does no harm, as resetting an empty pointer does nothing.
    void TearDown() override
    {
        onMessageThread ([&] { auth.reset(); });
    }

    juce::String error()
    {
        juce::String e;
        onMessageThread ([&] { e = auth->getError(); });
        return e;
    }

    // Performs one round of the session-file watch at a moment the test chooses.
    void tick()
    {
        onMessageThread ([&] { auth->checkSessionFile(); });
    }

    static juce::String validSession()
    {
        // The id token consists of three parts separated by dots. The middle one is this JSON in
        // base64url, and it carries the user name.
        const juce::String payload (R"({"cognito:username":"alice"})");
        const auto utf8 = payload.toStdString();
        return R"({"id_token":"h.)" + ry::Pkce::base64Url (utf8.data(), utf8.size())
               + R"(.s","access_token":"a","refresh_token":"r","expires_in":3600})";
    }
};

TEST_F (HostileSessionFile, OnlyASmallRegularFileIsReadAndAnythingElseIsSetAside)
{
    // Lies beside the data folder, not in it, and holds a session that would be valid. What is
    // refused is the link, not the content.
    const auto elsewhere = data.folder.getChildFile ("elsewhere.session");
    ASSERT_TRUE (elsewhere.replaceWithText (validSession()));

    struct Case
    {
        const char* name;
        // Called twice for a case, once before an Auth exists and once while one is watching, so
        // the clean-up in between must free the path again.
        std::function<void()> make;
        const char* reason;
        bool watchSetsAside = true; // text that is no JSON may still be being written: the watch waits
    };

    // Opening a FIFO without a writer can block, and /dev/zero has no end, so the type has to be
    // known before reading or the test would hang. The 60000 brackets stay below 64 KB, which is
    // 65536 bytes, and are therefore refused for their content and not for their size.
    const Case cases[] = {
        { "FIFO", [&] { ASSERT_EQ (::mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0); }, "not a regular file" },
        { "link to /dev/zero", [&] { ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (file, true)); },
          "not a regular file" },
        { "link to a valid session", [&] { ASSERT_TRUE (elsewhere.createSymbolicLink (file, true)); }, "not a regular file" },
        { "200 MB",
          [&] {
              ASSERT_TRUE (ry::writeOwnerOnlyFile (file, "{}"));
              // Extends the file without writing the data: 200 * 1024 * 1024 is 209715200 bytes,
              // which many file systems store as a hole that takes up little space.
              ASSERT_EQ (::truncate (file.getFullPathName().toRawUTF8(), 200 * 1024 * 1024), 0);
          },
          "larger than 64 KB" },
        { "60 KB of [", [&] { ASSERT_TRUE (ry::writeOwnerOnlyFile (file, juce::String::repeatedString ("[", 60000))); },
          "not a JSON object", false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        // At construction…
        c.make();
        create();
        EXPECT_EQ (auth->getSessionState(), State::signedOut);
        EXPECT_EQ (error(), juce::String ("Your saved sign-in could not be read (") + c.reason
                                + ") and was set aside. Please sign in again.");
        // Setting aside moves the entry to the .corrupt name. Both checks use lstat and so work
        // for a FIFO and for links as well.
        EXPECT_TRUE (entryExists (corrupt));
        EXPECT_FALSE (entryExists (file));
        TearDown();
        ::unlink (corrupt.getFullPathName().toRawUTF8());

        // …and when the watch finds it.
        create();
        c.make();
        tick();
        EXPECT_EQ (auth->getSessionState(), State::signedOut);
        EXPECT_EQ (error().contains (c.reason), c.watchSetsAside);
        // Exactly one of the two holds: either the watch has moved the entry away, or it is still
        // in place. The 60 KB case is the one that stays, and it reports no error yet.
        EXPECT_NE (entryExists (file), c.watchSetsAside);
        // Auth is gone before the entries are deleted. The session path is cleared too, because
        // the case in which the watch waits leaves its file there.
        TearDown();
        ::unlink (corrupt.getFullPathName().toRawUTF8());
        ::unlink (file.getFullPathName().toRawUTF8());
    }

    EXPECT_EQ (elsewhere.loadFileAsString(), validSession()) << "a link's target is never touched";
}

TEST_F (HostileSessionFile, AFolderOthersCanChangeIsNeitherReadNorWrittenNorChanged)
{
    ASSERT_TRUE (ry::writeOwnerOnlyFile (file, validSession()));
    // The file holds a valid session, and the same file signs in below once the mode is 0700. The
    // refusal thus rests on the folder alone.
    ASSERT_EQ (::chmod (folder.getFullPathName().toRawUTF8(), 0777), 0);

    create();
    EXPECT_EQ (auth->getSessionState(), State::signedOut);
    EXPECT_TRUE (error().contains ("can be changed by other users")) << error();
    tick();
    EXPECT_EQ (auth->getSessionState(), State::signedOut);
    EXPECT_EQ (modeOf (folder), 0777) << "the folder is refused, not repaired";
    // The file is not set aside either: with the folder refused, nothing inside it is moved.
    EXPECT_TRUE (file.existsAsFile());
    TearDown();

    // A folder that becomes unsafe while watched is reported through the listener.
    ASSERT_EQ (::chmod (folder.getFullPathName().toRawUTF8(), 0700), 0);
    create();
    EXPECT_EQ (auth->getSessionState(), State::signedIn);
    // Write access for the group is enough for a refusal; others have no access here.
    ASSERT_EQ (::chmod (folder.getFullPathName().toRawUTF8(), 0770), 0);
    tick();
    // Still the first notice: the earlier Auth met its error during construction, before the
    // listener was added, and its tick found nothing new to tell.
    EXPECT_EQ (listener.errorChanges, 1);
    EXPECT_TRUE (error().contains ("can be changed by other users")) << error();
    tick();
    EXPECT_EQ (listener.errorChanges, 1) << "said once, not on every tick";
}

TEST_F (HostileSessionFile, ALinkedFolderIsNotFollowed)
{
    const auto target = data.folder.getChildFile ("target");
    ASSERT_EQ (::mkdir (target.getFullPathName().toRawUTF8(), 0755), 0);
    ASSERT_TRUE (ry::writeOwnerOnlyFile (target.getChildFile (".unit.session"), validSession()));
    // chmod is not subject to the umask as mkdir is, so the comparison with 0755 at the end starts
    // from a known mode.
    ASSERT_EQ (::chmod (target.getFullPathName().toRawUTF8(), 0755), 0);
    // The link needs the folder's name. rmdir succeeds only on an empty directory, which is why
    // the session was written to the target and not here.
    ASSERT_EQ (::rmdir (folder.getFullPathName().toRawUTF8()), 0);
    ASSERT_TRUE (target.createSymbolicLink (folder, true));

    create();
    EXPECT_EQ (auth->getSessionState(), State::signedOut);
    EXPECT_TRUE (error().contains ("is a symbolic link")) << error();
    // Signing out is tried as well, since it could reach the stored session through the link. The
    // target's mode, its file and the link itself all have to survive it.
    onMessageThread ([&] { auth->signOut (false); });
    EXPECT_EQ (modeOf (target), 0755) << "the link's target is never changed";
    EXPECT_TRUE (target.getChildFile (".unit.session").existsAsFile());
    EXPECT_TRUE (isLink (folder));
}

TEST_F (HostileSessionFile, AnotherUsersFolderOrFileIsRefused)
{
    // Giving a file to another user takes root's rights.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to create a second user and hand it a folder";

    // A second user of this machine, created for the test when missing.
    const char* otherName = "ry-test-other";

    if (::getpwnam (otherName) == nullptr)
        std::system ((juce::String ("useradd --system --no-create-home --shell /usr/sbin/nologin ") + otherName + " 2>/dev/null")
                         .toRawUTF8());

    // Looked up again after useradd, whose exit status is not examined: this result decides
    // whether the test can go on.
    const auto* other = ::getpwnam (otherName);

    if (other == nullptr)
        GTEST_SKIP() << "could not create a second user (useradd failed)";

    // The folder belongs to the other user, who put a session of their choosing in it.
    ASSERT_TRUE (ry::writeOwnerOnlyFile (file, validSession()));
    ASSERT_EQ (::chown (file.getFullPathName().toRawUTF8(), other->pw_uid, other->pw_gid), 0);
    ASSERT_EQ (::chown (folder.getFullPathName().toRawUTF8(), other->pw_uid, other->pw_gid), 0);
    // Mode 0755 lets nobody but the owner write, so the refusal comes from the ownership and not
    // from the mode. Root could read the file regardless, which rules out a plain permission error
    // as the cause.
    ASSERT_EQ (::chmod (folder.getFullPathName().toRawUTF8(), 0755), 0);

    create();
    EXPECT_EQ (auth->getSessionState(), State::signedOut);
    EXPECT_TRUE (error().contains ("belongs to another user")) << error();
    tick();
    EXPECT_EQ (auth->getSessionState(), State::signedOut);
    TearDown();

    // In our own folder, a session file of the other user's is set aside.
    ASSERT_EQ (::chown (folder.getFullPathName().toRawUTF8(), ::geteuid(), ::getegid()), 0);
    // Handing the folder back does not change the owner of the file in it. Folder owner and mode
    // are now in order, which leaves the file's owner as the one reason for a refusal.
    ASSERT_EQ (::chmod (folder.getFullPathName().toRawUTF8(), 0700), 0);
    create();
    EXPECT_EQ (auth->getSessionState(), State::signedOut);
    EXPECT_EQ (
        error(),
        "Your saved sign-in could not be read (the file belongs to another user) and was set aside. Please sign in again.");
}
