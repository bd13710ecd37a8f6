#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

namespace ry
{
/** Scheme, host and port of an address, which together decide where a credential
    may travel. The port is the scheme's default when the address names none. */
struct Origin
{
    juce::String scheme;
    juce::String host;
    int port = 0;

    static Origin of (const juce::String& address);
    bool isValid() const { return scheme.isNotEmpty() && host.isNotEmpty(); }
    bool operator== (const Origin& other) const;
};

/** True for 127.0.0.0/8, ::1 and "localhost". */
bool isLoopbackHost (const juce::String& host);

/** Addresses that may carry tokens: https anywhere, plain http only to a loopback host. */
bool isSecureOrLoopback (const juce::String& address);

/** True when a request may follow a redirect from `from` to `to` with its credentials:
    same origin, and never from https to http. */
bool mayFollowWithCredentials (const juce::String& from, const juce::String& to);

/** Resolves a Location header against the address that answered with it. */
juce::String resolveLocation (const juce::String& base, const juce::String& location);

/** Percent-encodes everything but RFC 3986's unreserved characters, so an identifier
    or link can never add a path segment, a query parameter or a fragment. */
juce::String percentEncode (const juce::String& text);

/** An application/x-www-form-urlencoded body, in the given order. */
juce::String formBody (const std::vector<std::pair<juce::String, juce::String>>& fields);

/** A request target ("/path?query#fragment") split once, so that the path check and
    the parameters always read the same parts: the path ends at the first '?' or '#',
    and the query is what lies between a '?' that comes before any '#' and that '#'. */
struct RequestTarget
{
    juce::String path;
    juce::String query;

    static RequestTarget of (const juce::String& target);
};

/** Reads one parameter of a query ("a=1&b=2"), percent-decoded with '+' as a space;
    empty when absent. */
juce::String queryParameterOf (const juce::String& query, const juce::String& name);

/** queryParameterOf the query of a request target. */
juce::String queryParameter (const juce::String& target, const juce::String& name);

/** Decodes %XX escapes and '+' as a space. Malformed escapes are kept as they are;
    decoded bytes that are not UTF-8 become U+FFFD. */
juce::String percentDecode (const juce::String& text);

/** The stage name becomes part of a file name: a short name of letters, digits,
    '-' and '_' only. */
bool isValidStageName (const juce::String& stage);

/** The request address for a path under a base address: the base's own path (if any)
    + "/" + the path; scheme, host and port kept. The path is used as given. */
juce::String joinAddress (const juce::String& baseAddress, const juce::String& path);

/** The host name of an address, for messages. */
juce::String hostOf (const juce::String& address);
} // namespace ry
