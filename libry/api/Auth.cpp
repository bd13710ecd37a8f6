/*
 * Keeps one sign-in in step across three places: the session in memory, the session file on disk
 * and the registered listeners. Changes made here go outwards: sign-in and sign-out replace the
 * session in memory, tell the listeners, then write or remove the file. Changes made by other
 * processes come inwards: the timer compares the file's signature with knownFile and adopts or
 * drops the session. So code that changes the file must refresh knownFile afterwards, or the next
 * tick takes the process's own write for someone else's. Each sign-in outcome, sign-out and
 * adopted file change also raises sessionEpoch.
 */
#include "Auth.h"

#include "AuthCallbackServer.h"
#include "SessionFileAccess.h"
#include "WebAddress.h"

#include <core/io/SafeText.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ry
{
namespace
{
// `problem` is a phrase that continues the sentence after the folder's path, not a full sentence
// of its own.
juce::String unsafeFolderText (const juce::File& folder, const juce::String& problem)
{
    return "Your sign-in folder " + folder.getFullPathName() + " " + problem
           + ", so your sign-in is neither read from it nor saved there. Please contact support.";
}

// Climbs to the nearest existing ancestor, then creates the missing levels on the way back down.
// With only the top of top/a/b present, it makes a and then b, each with mode 0700; existing
// folders keep their mode.
bool makeOwnerOnlyFolder (const juce::File& folder)
{
    if (folder.isDirectory())
        return true;

    if (! makeOwnerOnlyFolder (folder.getParentDirectory()))
        return false;

    // EEXIST counts as success because another process may create the same folder between the
    // check above and this call.
    return ::mkdir (folder.getFullPathName().toRawUTF8(), 0700) == 0 || errno == EEXIST;
}
} // namespace

// Returns true only once the new text is in place under the target's name. On failure the
// temporary file is removed and the target keeps its old content, since the rename is the only
// step that touches it.
bool writeOwnerOnlyFile (const juce::File& target, const juce::String& text)
{
    const auto folder = target.getParentDirectory();

    if (! makeOwnerOnlyFolder (folder))
        return false;

    ::chmod (folder.getFullPathName().toRawUTF8(), 0700);

    // The random suffix keeps two processes that save at once out of each other's temporary file.
    // Staying in the target's folder keeps the rename within one file system, where it replaces
    // the target in a single step.
    const auto temp = folder.getChildFile (target.getFileName() + ".tmp-"
                                           + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
    const int fd = ::open (temp.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);

    if (fd < 0)
        return false;

    const auto* bytes = text.toRawUTF8();
    auto remaining = text.getNumBytesAsUTF8();
    bool ok = true;

    // write may accept fewer bytes than offered: if 600 of 1000 go out, the pointer moves on by
    // 600 and 400 remain for the next round. A call interrupted by a signal is simply repeated.
    while (remaining > 0)
    {
        const auto written = ::write (fd, bytes, remaining);

        if (written < 0 && errno == EINTR)
            continue;

        if (written <= 0)
        {
            ok = false;
            break;
        }

        bytes += written;
        remaining -= static_cast<size_t> (written);
    }

    // The data is flushed before the rename, so the target's name does not come to stand for
    // content that never reached the disk. `ok` stands on the right so that fsync and close run
    // even after a failed write; otherwise the descriptor would leak.
    ok = ::fsync (fd) == 0 && ok;
    ok = ::close (fd) == 0 && ok;

    if (ok && ::rename (temp.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0)
        return true;

    ::unlink (temp.getFullPathName().toRawUTF8());
    return false;
}

Auth::Auth (std::shared_ptr<RequestScheduler> s, const juce::String& login, const juce::String& client,
            const juce::String& stageName, const juce::File& dataFolder)
    : scheduler (std::move (s)), loginUrl (login), clientId (client), stage (stageName),
      sessionFile (dataFolder.getChildFile ("." + stageName + ".session"))
{
    const auto folder = sessionFile.getParentDirectory();

    if (const auto problem = SessionFileAccess::folderProblem (folder); problem.isNotEmpty())
    {
        // Another user could have put the file there: nothing in it is trusted.
        error = unsafeFolderText (folder, problem);
        // Remembered so that the first timer tick does not report the same problem again.
        reportedFolderProblem = problem;
    }
    else if (const auto read = SessionFileAccess::readSessionFile (sessionFile); read.exists)
    {
        juce::String whyNot = read.problem;
        auto parsed = whyNot.isEmpty() ? Session::tryParse (read.text, whyNot) : nullptr;

        if (parsed != nullptr)
        {
            std::lock_guard<std::mutex> l (sessionLock);
            session = std::move (parsed);
        }
        else
        {
            setAsideCorruptSessionFile (whyNot);
        }
    }

    // Taken after the file was read or set aside, so the first tick sees only changes made later.
    knownFile = currentFileSignature();
    startTimer (3000);
}

Auth::~Auth()
{
    stopTimer();
    signInServer.reset();
    refreshWaiters.clear();
}

// A held session wins over both flags. The lock covers the session alone; the flags are atomic, so
// any thread may ask.
Auth::SessionState Auth::getSessionState() const
{
    {
        std::lock_guard<std::mutex> l (sessionLock);

        if (session != nullptr)
            return SessionState::signedIn;
    }

    if (signInRunning.load())
        return SessionState::signingIn;

    if (signOutPending.load())
        return SessionState::signingOut;

    return SessionState::signedOut;
}

juce::String Auth::getCurrentUserId() const
{
    std::lock_guard<std::mutex> l (sessionLock);
    return session != nullptr ? session->userId : juce::String();
}

// The caller gets shared ownership, so its session object stays alive even if setSession replaces
// it meanwhile.
std::shared_ptr<Session> Auth::getSession() const
{
    std::lock_guard<std::mutex> l (sessionLock);
    return session;
}

// Keeps the scheme and authority of loginUrl, including a port, and cuts at the first slash,
// question mark or hash, so a configured path or query does not end up in the token address.
juce::String Auth::tokenEndpoint() const
{
    const auto o = Origin::of (loginUrl);
    const auto authority = loginUrl.fromFirstOccurrenceOf ("://", false, false)
                               .upToFirstOccurrenceOf ("/", false, false)
                               .upToFirstOccurrenceOf ("?", false, false)
                               .upToFirstOccurrenceOf ("#", false, false);
    return o.scheme + "://" + authority + "/oauth2/token";
}

// Only swaps the pointer. Callers notify after this returns, because a listener that calls
// getSessionState under this non-recursive lock would deadlock.
void Auth::setSession (std::shared_ptr<Session> newSession)
{
    std::lock_guard<std::mutex> l (sessionLock);
    session = std::move (newSession);
}

void Auth::sendSessionChanged()
{
    listeners.call ([] (Listener& l) { l.authSessionChanged(); });
}

void Auth::sendErrorChanged()
{
    listeners.call ([] (Listener& l) { l.authErrorChanged(); });
}

void Auth::setError (const juce::String& text)
{
    error = text;
    sendErrorChanged();
}

void Auth::clearError()
{
    error.clear();
    sendErrorChanged();
}

void Auth::signIn()
{
    if (getSession() != nullptr || signInRunning.load() || signOutPending.load())
    {
        setError ("Already signed-in or signin in progress");
        return;
    }

    if (error.isNotEmpty())
        clearError();

    signInRunning = true;

    // The callback holds a weak pointer, so an outcome that arrives after this object is gone does
    // nothing, and a running sign-in does not keep the object alive.
    std::weak_ptr<Auth> weakThis = shared_from_this();
    signInServer.reset();
    const auto timeoutMs = scheduler != nullptr ? scheduler->getRequestTimeoutMs() : RequestScheduler::defaultRequestTimeoutMs;
    signInServer =
        std::make_unique<AuthCallbackServer> (loginUrl, clientId, timeoutMs, [weakThis] (const SignInOutcome& outcome) {
            if (auto self = weakThis.lock())
                self->handleSignInOutcome (outcome);
        });
    signInServer->startThread();
    sendSessionChanged();
}

// The server and the running flag are cleared before listeners hear of it, so they see the final
// state and the file watch can resume. A cancelled sign-in ends without an error text.
void Auth::handleSignInOutcome (const SignInOutcome& outcome)
{
    signInServer.reset();
    signInRunning = false;
    ++sessionEpoch;

    if (outcome.session != nullptr)
    {
        setSession (outcome.session);
        sendSessionChanged();
        storeSession();
        return;
    }

    sendSessionChanged();

    if (! outcome.cancelled)
        setError (outcome.error);
}

// Leaves the state at signingIn; handleSignInOutcome is what ends it.
void Auth::cancelSignIn()
{
    if (getSessionState() != SessionState::signingIn || signInServer == nullptr)
        return;

    signInServer->cancel();
}

void Auth::signOut (bool showProgress)
{
    signOutInternal (showProgress, {});
}

// An empty token removes the file unconditionally; otherwise only a file that does not hold a
// newer session is removed. With showProgress the listeners see signedOut, then signingOut, and
// signedOut again on a later message-loop turn. They can be told of the same state twice.
void Auth::signOutInternal (bool showProgress, const juce::String& onlyIfFileHoldsRefreshToken)
{
    ++sessionEpoch;

    auto forget = [this, onlyIfFileHoldsRefreshToken] {
        setSession (nullptr);
        sendSessionChanged();

        if (onlyIfFileHoldsRefreshToken.isEmpty())
            storeSession();
        else
            deleteSessionFileIfItHolds (onlyIfFileHoldsRefreshToken);
    };

    forget();

    if (! showProgress)
    {
        sendSessionChanged();
        return;
    }

    signOutPending = true;
    sendSessionChanged();

    // `forget` captures a raw `this`, so it may run later only while the locked pointer keeps the
    // object alive.
    std::weak_ptr<Auth> weakThis = shared_from_this();
    juce::MessageManager::callAsync ([weakThis, forget] {
        if (auto self = weakThis.lock())
        {
            self->signOutPending = false;
            forget();
            self->sendSessionChanged();
        }
    });
}

// Makes the file match memory: a session is written, no session removes the file. If saving fails,
// the session stays usable in memory and only the error text changes.
void Auth::storeSession()
{
    const auto folder = sessionFile.getParentDirectory();

    if (auto current = getSession())
    {
        if (const auto problem = SessionFileAccess::prepareFolder (folder); problem.isNotEmpty())
            setError ("Your sign-in could not be saved: the folder " + folder.getFullPathName() + " " + problem
                      + ". You will have to sign in again next time. Please contact support.");
        else if (! writeOwnerOnlyFile (sessionFile, current->toJson()))
            setError (
                "Your sign-in could not be saved: the disk permissions needed to keep your sign-in on this computer are missing. "
                "You will have to sign in again next time. Please contact support.");
    }
    else if (SessionFileAccess::folderProblem (folder).isEmpty() && SessionFileAccess::entryExists (sessionFile)
             && ! sessionFile.isDirectory())
    {
        ::unlink (sessionFile.getFullPathName().toRawUTF8());
    }

    knownFile = currentFileSignature();
}

// A file that yields no session is removed as well.
void Auth::deleteSessionFileIfItHolds (const juce::String& refreshToken)
{
    // Another process may already have put a newer session there; only the rejected
    // one is removed.
    if (auto inFile = readSessionFile(); inFile == nullptr || inFile->refreshToken == refreshToken)
        if (SessionFileAccess::folderProblem (sessionFile.getParentDirectory()).isEmpty()
            && SessionFileAccess::entryExists (sessionFile) && ! sessionFile.isDirectory())
            ::unlink (sessionFile.getFullPathName().toRawUTF8());

    knownFile = currentFileSignature();
}

// Replaces an earlier .corrupt file, so just the latest is kept. It does not update knownFile; the
// callers do that afterwards.
void Auth::setAsideCorruptSessionFile (const juce::String& reason)
{
    const auto corrupt = sessionFile.getSiblingFile (sessionFile.getFileName() + ".corrupt");
    corrupt.deleteFile();
    ::rename (sessionFile.getFullPathName().toRawUTF8(), corrupt.getFullPathName().toRawUTF8());
    setError ("Your saved sign-in could not be read (" + reason + ") and was set aside. Please sign in again.");
}

// A missing file and a folder with a problem both give the empty signature.
Auth::FileSignature Auth::currentFileSignature() const
{
    // The entry itself, never what a link points to: a link, a FIFO or a device in the
    // file's place counts as a changed file, which the watch then sets aside.
    struct stat info
    {
    };

    if (SessionFileAccess::folderProblem (sessionFile.getParentDirectory()).isNotEmpty()
        || ::lstat (sessionFile.getFullPathName().toRawUTF8(), &info) != 0)
        return {};

    FileSignature s;
    s.exists = true;
    // Whole nanoseconds: 5 s and 20 ns become 5000000020. The inode is compared too, because a
    // save by rename brings in a new file that may match in size.
    s.modifiedNs = static_cast<juce::int64> (info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    s.size = static_cast<juce::int64> (info.st_size);
    s.inode = static_cast<juce::uint64> (info.st_ino);
    return s;
}

// Null covers a missing, refused or unparsable file alike. The watch needs to tell these apart, so
// it reads the file itself.
std::shared_ptr<Session> Auth::readSessionFile() const
{
    if (SessionFileAccess::folderProblem (sessionFile.getParentDirectory()).isNotEmpty())
        return nullptr;

    const auto read = SessionFileAccess::readSessionFile (sessionFile);

    if (! read.exists || read.problem.isNotEmpty())
        return nullptr;

    juce::String whyNot;
    return Session::tryParse (read.text, whyNot);
}

void Auth::timerCallback()
{
    // Skipped while this process is changing the session itself. knownFile stays as it was, so a
    // change in the file is still noticed on a later tick.
    if (signInServer != nullptr || signOutPending.load() || refreshInFlight)
        return;

    // A folder that others can change is not watched; say so once per new problem.
    const auto folder = sessionFile.getParentDirectory();
    const auto problem = SessionFileAccess::folderProblem (folder);

    // A solved problem resets the remembered text to empty, so the same problem is reported again
    // if it returns.
    if (problem != reportedFolderProblem)
    {
        reportedFolderProblem = problem;

        if (problem.isNotEmpty())
            setError (unsafeFolderText (folder, problem));
    }

    if (problem.isNotEmpty())
        return;

    // Taken before the file is read: if the file changes in between, the next tick finds another
    // signature and reads it again.
    const auto now = currentFileSignature();

    if (now == knownFile)
        return;

    if (! now.exists)
    {
        // The file disappearing means a sign-out elsewhere, so the session in memory is dropped
        // too.
        knownFile = {};

        if (getSession() != nullptr)
        {
            ++sessionEpoch;
            setSession (nullptr);
            sendSessionChanged();
        }

        return;
    }

    const auto read = SessionFileAccess::readSessionFile (sessionFile);
    juce::String whyNot = read.problem;

    if (! read.exists)
        return; // gone since the signature was taken: the next tick sees that

    // Nothing parsable yet: another process may still be writing. Look again next tick.
    if (read.exists && whyNot.isEmpty() && SafeText::parseJson (read.text).isVoid())
        return;

    auto parsed = whyNot.isEmpty() ? Session::tryParse (read.text, whyNot) : nullptr;
    knownFile = now;
    ++sessionEpoch;

    if (parsed != nullptr)
    {
        setSession (std::move (parsed));
        sendSessionChanged();
        return;
    }

    setAsideCorruptSessionFile (whyNot);
    // Setting the file aside changed the entry again, so the signature stored above no longer
    // fits.
    knownFile = currentFileSignature();

    if (getSession() != nullptr)
    {
        setSession (nullptr);
        sendSessionChanged();
    }
}
} // namespace ry
