/*
 * Checks a URL or path and passes it to the desktop's opener, as an argument list without a shell
 * on Linux and BSD and through JUCE elsewhere. Both open functions check first and then share one
 * launch routine, which a test can replace. Their true means the target passed the checks and was
 * handed on, not that anything opened.
 */
#include "gui/UrlLauncher.h"

#if JUCE_LINUX || JUCE_BSD
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#else
#include <juce_gui_basics/juce_gui_basics.h>
#endif

namespace
{
// An empty function, the initial state, means a real launch.
std::function<void (const juce::StringArray&)>& testOpener()
{
    // Replaced only by tests, on the message thread.
    static std::function<void (const juce::StringArray&)> opener;
    return opener;
}

bool hasOnlyPrintableAscii (const juce::String& text)
{
    // The lower bound takes in 0x20, so spaces are refused along with control characters.
    for (auto c : text)
        if (c <= 0x20 || c >= 0x7f)
            return false;
    return true;
}

bool isValidHost (const juce::String& host)
{
    if (host.isEmpty())
        return false;

    // An IPv6 literal in brackets: "[::1]" passes, "[]" is too short.
    if (host.startsWithChar ('['))
        return host.endsWithChar (']') && host.length() > 2
               && host.substring (1, host.length() - 1).containsOnly ("0123456789abcdefABCDEF:.");

    return host.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-") && ! host.startsWithChar ('-')
           && ! host.startsWithChar ('.');
}

void startDetached (const juce::StringArray& arguments)
{
    if (auto& opener = testOpener())
    {
        opener (arguments);
        return;
    }

#if JUCE_LINUX || JUCE_BSD
    // Everything the child needs is prepared before fork: after it, only
    // async-signal-safe calls are made.
    std::vector<std::string> storage;
    // All strings are stored before any pointer is taken, since a growing vector moves its strings
    // and would leave earlier pointers dangling.
    for (const auto& a : arguments)
        storage.push_back (a.toStdString());
    std::vector<char*> argv;
    for (auto& a : storage)
        argv.push_back (a.data());
    // execvp finds the end of the list by this null.
    argv.push_back (nullptr);

    const auto child = fork();
    if (child == 0)
    {
        // A grandchild in its own session is detached from the plug-in: the host
        // never has to reap it and it survives the editor.
        setsid();
        if (fork() == 0)
        {
            const auto devNull = open ("/dev/null", O_RDWR);
            if (devNull >= 0)
            {
                dup2 (devNull, 0);
                dup2 (devNull, 1);
                dup2 (devNull, 2);
            }
            // The host's sockets, files and pipes stay out of the opener.
            for (int fd = 3; fd < 1024; ++fd)
                close (fd);
            execvp (argv[0], argv.data());
            // Reached only when execvp fails. _exit skips the exit handlers and stream buffers
            // copied from the host, which exit would run and flush a second time.
            _exit (127);
        }
        _exit (0);
    }

    // The first child exits right after its own fork, so this wait is short and leaves no zombie
    // in the host.
    if (child > 0)
        waitpid (child, nullptr, 0);
#else
    // Only the last argument, the target, counts here; the opener's name before it is ignored.
    const auto target = arguments[arguments.size() - 1];
    if (target.startsWithChar ('/'))
        juce::File (target).startAsProcess();
    else
        juce::URL (target).launchInDefaultBrowser();
#endif
}
} // namespace

namespace UrlLauncher
{
bool isAllowedUrl (const juce::String& url, bool allowMailto)
{
    if (url.isEmpty() || url.length() > 2048 || ! hasOnlyPrintableAscii (url))
        return false;

    const auto lower = url.toLowerCase();

    if (allowMailto && lower.startsWith ("mailto:"))
    {
        const auto address = url.substring (7).upToFirstOccurrenceOf ("?", false, false);
        // Takes the first @, which needs something before it; a second one falls into the host
        // part and is refused there.
        const auto at = address.indexOfChar ('@');
        return at > 0 && isValidHost (address.substring (at + 1)) && ! address.startsWithChar ('-');
    }

    juce::String rest;
    if (lower.startsWith ("https://"))
        rest = url.substring (8);
    else if (lower.startsWith ("http://"))
        rest = url.substring (7);
    else
        return false;

    // Cut at the first of / ? and # before looking for @ or a port, so those characters in a path
    // or query have no effect.
    auto authority = rest.upToFirstOccurrenceOf ("/", false, false)
                         .upToFirstOccurrenceOf ("?", false, false)
                         .upToFirstOccurrenceOf ("#", false, false);
    if (authority.containsChar ('@'))
        authority = authority.fromLastOccurrenceOf ("@", false, false);

    auto host = authority;
    if (! authority.startsWithChar ('[') || authority.containsChar (']'))
    {
        const auto colon = authority.lastIndexOfChar (':');
        // A colon inside brackets belongs to the address: "[::1]:80" splits into "[::1]" and 80,
        // while "[::1]" stays whole.
        if (colon >= 0 && colon > authority.lastIndexOfChar (']'))
        {
            const auto port = authority.substring (colon + 1);
            if (! port.containsOnly ("0123456789") || port.length() > 5)
                return false;
            host = authority.substring (0, colon);
        }
    }

    return isValidHost (host);
}

bool openUrl (const juce::String& url, bool allowMailto)
{
    if (! isAllowedUrl (url, allowMailto))
        return false;

    startDetached ({ "xdg-open", url });
    return true;
}

bool openFile (const juce::File& fileOrFolder)
{
    const auto path = fileOrFolder.getFullPathName();
    if (! juce::File::isAbsolutePath (path) || ! fileOrFolder.exists() || path.containsChar ('\n'))
        return false;

    startDetached ({ "xdg-open", path });
    return true;
}

void setOpenerForTesting (std::function<void (const juce::StringArray&)> opener)
{
    // Passing an empty function brings back the real launch.
    testOpener() = std::move (opener);
}
} // namespace UrlLauncher
