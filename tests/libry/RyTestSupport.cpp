/*
 * Gives tests a scriptable service in a child process, helpers that run code on JUCE's message
 * thread, and a fixture that joins them to an API object. The fixture can have the service issue
 * tokens, writes them as a session file and only then creates the API object. Requests are started
 * on the message thread while the test thread waits on a CallResult, and the service's record
 * shows afterwards what reached it.
 */
#include "RyTestSupport.h"

#include <Auth.h>

#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <stdexcept>
#include <sys/stat.h>

namespace rytest
{
void onMessageThread (std::function<void()> fn)
{
    // A failed ASSERT_TRUE leaves only this function; the calling test carries on.
    ASSERT_TRUE (RAIIJuceGUI::callOnMessageThreadAndWait (std::move (fn), 20000));
}

bool eventually (std::function<bool()> predicate, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);

    for (;;)
    {
        bool holds = false;
        // The predicate runs on the message thread, so it can read state that belongs there. The
        // time is checked after it, so it is tried at least once even with a timeout of 0.
        RAIIJuceGUI::callOnMessageThreadAndWait ([&] { holds = predicate(); }, 20000);

        if (holds)
            return true;

        if (juce::Time::getMillisecondCounter() > end)
            return false;

        juce::Thread::sleep (20);
    }
}

ry::ErrorCallback CallResult::onError()
{
    // The callback holds a bare pointer, so this CallResult has to live for as long as the
    // callback can still be called.
    return [this] (std::optional<int> s, std::optional<int> c, const juce::String& m) {
        status = s;
        code = c;
        message = m;
        ++calls;
        calledOnMessageThread = juce::MessageManager::existsAndIsCurrentThread();
        // Signalled last, because the waiting thread reads the other fields as soon as it wakes.
        done.signal();
    };
}

void CallResult::markSuccess()
{
    succeeded = true;
    ++calls;
    calledOnMessageThread = juce::MessageManager::existsAndIsCurrentThread();
    done.signal();
}

StandIn::StandIn()
{
    // Stream flags of 0 leave the child's output unpiped, so it cannot stall on a pipe nobody
    // reads. A failed start shows up later, in the isRunning check of ApiFixture::SetUp.
    if (! process.start (juce::StringArray { RY_PYTHON3, RY_STAND_IN_SCRIPT, "--port-file", portFile.getFullPathName() }, 0))
        return;

    for (int i = 0; i < 500 && ! portFile.existsAsFile(); ++i)
        juce::Thread::sleep (20);

    juce::StringArray ports;
    ports.addTokens (portFile.loadFileAsString(), " \n", {});
    // A text such as "7001 7002" with a newline at its end splits into three tokens, the last one
    // empty; without this the count of two below would not hold.
    ports.removeEmptyStrings();

    if (ports.size() == 2)
    {
        port = ports[0].getIntValue();
        otherPort = ports[1].getIntValue();
    }
}

StandIn::~StandIn()
{
    process.kill();
    process.waitForProcessToFinish (5000);
}

juce::var StandIn::control (const juce::String& path, const juce::var& body)
{
    const auto text = juce::JSON::toString (body, true);
    const auto url = juce::URL (base() + "/_control/" + path).withPOSTData (text);
    auto stream = url.createInputStream (juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
                                             .withConnectionTimeoutMs (5000)
                                             .withExtraHeaders ("Content-Type: application/json"));
    // No connection and a reply that is not JSON both come back as a void var.
    return stream != nullptr ? juce::JSON::parse (stream->readEntireStreamAsString()) : juce::var();
}

juce::var StandIn::requests()
{
    return control ("requests", juce::var (new juce::DynamicObject()));
}
juce::var StandIn::state()
{
    return control ("state", juce::var (new juce::DynamicObject()));
}

void StandIn::script (const juce::String& path, const juce::var& responses)
{
    control ("script", makeObject ({ { "path", path }, { "responses", responses } }));
}

void StandIn::scriptDatasetUpload (const juce::String& product, const juce::String& uploadAnswer)
{
    // The stand-in's own upload addresses carry a fresh id: name one the script can match.
    auto* dataset = new juce::DynamicObject();
    dataset->setProperty ("id", "d");
    dataset->setProperty ("url", base() + "/upload/fixed");
    // The body is JSON text inside the scripted JSON, hence the extra toString. The temporary var
    // takes ownership of dataset and deletes it at the end of this statement, so dataset must not
    // be used below.
    const auto registration = makeObject ({ { "status", 201 }, { "body", juce::JSON::toString (juce::var (dataset), true) } });
    script ("/assistant/products/" + product + "/datasets", juce::var (juce::Array<juce::var> { registration }));
    script ("/upload/fixed", juce::var (juce::Array<juce::var> { juce::JSON::parse (uploadAnswer) }));
}

void StandIn::setLoginMode (const juce::String& mode)
{
    control ("login", makeObject ({ { "mode", mode } }));
}

juce::var StandIn::issueTokens (const juce::String& user, int expiresIn)
{
    return control ("issue", makeObject ({ { "user", user }, { "expires_in", expiresIn } }));
}

void StandIn::expireAccessTokens()
{
    control ("expire_access", juce::var (new juce::DynamicObject()));
}
void StandIn::setProposal (const juce::var& settings)
{
    control ("proposal", makeObject ({ { "settings", settings } }));
}
void StandIn::setDescription (const juce::String& markdown)
{
    control ("description", makeObject ({ { "description", markdown } }));
}
void StandIn::setConversations (const juce::var& list)
{
    control ("conversations", makeObject ({ { "conversations", list } }));
}

juce::var StandIn::header (const juce::var& request, const juce::String& name)
{
    // Headers come as name and value pairs. Names are compared without regard to case, the first
    // match wins, and a missing header gives a void var.
    if (auto* headers = request.getProperty ("headers", {}).getArray())
        for (auto& pair : *headers)
            if (pair[0].toString().equalsIgnoreCase (name))
                return pair[1];

    return {};
}

TempFolder::TempFolder()
{
    // mkdtemp picks and creates the name in one step (mode 0700): test processes that
    // run side by side can never be handed the same folder.
    auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                       .getChildFile ("ry-test-XXXXXX")
                       .getFullPathName()
                       .toStdString();
    if (::mkdtemp (pattern.data()) == nullptr)
        throw std::runtime_error ("no temporary folder for the test");
    // mkdtemp has replaced the X's in pattern itself, so it now holds the real name. After a throw
    // above, the destructor does not run and nothing is deleted.
    folder = juce::File (pattern);
}

TempFolder::~TempFolder()
{
    folder.deleteRecursively();
}

void writeSession (const juce::File& file, const juce::var& tokens, juce::int64 issuedOn)
{
    auto* o = new juce::DynamicObject();
    o->setProperty ("id_token", tokens["id_token"]);
    o->setProperty ("access_token", tokens["access_token"]);
    o->setProperty ("refresh_token", tokens["refresh_token"]);
    o->setProperty ("token_type", "Bearer");
    o->setProperty ("expires_in", tokens["expires_in"]);
    o->setProperty ("issued_on", issuedOn);
    ASSERT_TRUE (ry::writeOwnerOnlyFile (file, juce::JSON::toString (juce::var (o))));
}

int modeOf (const juce::File& f)
{
    struct stat info
    {
    };
    // The mask drops the file type bits: a regular file's 0100600 becomes 0600. The value -1 means
    // that stat failed, and no real mode can equal it.
    return ::stat (f.getFullPathName().toRawUTF8(), &info) == 0 ? static_cast<int> (info.st_mode & 0777) : -1;
}

juce::var makeObject (std::initializer_list<std::pair<const char*, juce::var>> members)
{
    auto* o = new juce::DynamicObject();

    // A key given twice keeps its last value, since setProperty replaces.
    for (auto& [key, value] : members)
        o->setProperty (key, value);

    return juce::var (o);
}
} // namespace rytest

namespace rytest
{
void ApiFixture::SetUp()
{
    ASSERT_TRUE (service.isRunning()) << "the stand-in service did not start";
}

void ApiFixture::TearDown()
{
    // TearDown also runs after a failed SetUp and after tests that never called createApi, so
    // there may be nothing to release.
    if (api != nullptr)
    {
        auto last = std::move (api);
        last->release();
    }
}

ry::RyApi::Settings ApiFixture::settings() const
{
    return { service.base() + "/assistant",
             service.base() + "/account",
             service.base(),
             "testclient",
             stage,
             data.folder,
             requestTimeoutMs };
}

std::shared_ptr<CallResult> ApiFixture::getMe()
{
    auto result = std::make_shared<CallResult>();
    // This returns once the request has been asked for, not answered. The wait below stays off the
    // message thread, so that callbacks arriving there can run.
    onMessageThread ([&] {
        api->getMe (
            [result] (std::shared_ptr<ry::User> user) {
                result->value = user->id;
                result->markSuccess();
            },
            result->onError());
    });
    // EXPECT_TRUE rather than ASSERT_TRUE, which cannot be used in a function that returns a
    // value; after a timeout the caller gets a result without success.
    EXPECT_TRUE (result->wait (60000));
    return result;
}

void ApiFixture::createApi (bool signedIn, int expiresIn, int ageSeconds)
{
    if (signedIn)
    {
        tokens = service.issueTokens ("alice", expiresIn);
        // The age moves issued_on into the past: with expiresIn 3600 and ageSeconds 3500 the token
        // has 100 s left, with 4000 it ran out 400 s ago. The file must be there before create
        // below, so that the new object can find it.
        writeSession (sessionFile(), tokens, static_cast<juce::int64> (std::time (nullptr)) - ageSeconds);
    }

    api = ry::RyApi::create (3, settings());
}

juce::Array<juce::var> ApiFixture::requestsTo (const juce::String& prefix)
{
    juce::Array<juce::var> matching;

    // Kept in a local because getArray points into it; the loop would otherwise walk a destroyed
    // temporary.
    const auto recorded = service.requests();

    if (auto* all = recorded.getArray())
        for (auto& r : *all)
            if (r["target"].toString().startsWith (prefix))
                matching.add (r);

    return matching;
}

void waitForRequestsSoFar (ry::RyApi& api)
{
    // A request asked for on the message thread is in the pool once this has run.
    onMessageThread ([] {});

    // One job per pool thread, each held until all of them run at once: the pool takes
    // its jobs in order and a thread ends one before it takes the next, so by then every
    // job queued before these has ended.
    struct Barrier
    {
        std::mutex lock;
        std::condition_variable changed;
        // Both counts only grow, so a job that wakes late still finds running at its full count,
        // even when others have already ended.
        int running = 0, ended = 0;
    };
    // Shared with the jobs, because a failed assertion returns from here while some of them may
    // still be waiting on it.
    const auto barrier = std::make_shared<Barrier>();
    constexpr auto threads = ry::RequestScheduler::numThreads;

    for (int i = 0; i < threads; ++i)
        ASSERT_TRUE (api.getScheduler()->post ([barrier] (ry::RequestScheduler::RequestContext&) {
            std::unique_lock<std::mutex> ul (barrier->lock);
            ++barrier->running;
            barrier->changed.notify_all();
            // Waiting gives up the lock, which lets the other jobs count themselves in. The time
            // limit frees the pool thread if they never all arrive.
            barrier->changed.wait_for (ul, std::chrono::seconds (60), [&] { return barrier->running == threads; });
            ++barrier->ended;
            // Jobs and the test thread wait on the same condition variable, so waking just one
            // could pick a job and leave the test asleep.
            barrier->changed.notify_all();
        }));

    {
        std::unique_lock<std::mutex> ul (barrier->lock);
        // Longer than the jobs' own 60 s, so that jobs which give up can still be counted.
        ASSERT_TRUE (barrier->changed.wait_for (ul, std::chrono::seconds (90), [&] { return barrier->ended == threads; }))
            << "the pool's requests did not end";
    }

    // What the ended requests posted to the message thread runs before this.
    onMessageThread ([] {});
}
} // namespace rytest
