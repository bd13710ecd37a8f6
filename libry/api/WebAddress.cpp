/*
 * Takes addresses and query strings apart and builds them, without any network access. split cuts
 * an address into scheme, authority and rest; Origin::of refines this into host and port, and the
 * credential checks compare origins instead of text. A failed split shows as empty parts, which
 * make an origin invalid and the checks answer no. For queries, RequestTarget::of isolates the raw
 * text and queryParameterOf cuts it into pairs before decoding.
 */
#include "WebAddress.h"

#include <core/io/SafeText.h>

namespace ry
{
namespace
{
struct SplitAddress
{
    juce::String scheme, authority, rest; // rest starts with '/', '?' or '#', or is empty
};

// Only the scheme is lower-cased; the authority and rest keep their spelling. All three parts stay
// empty when "://" is absent or nothing stands before it.
SplitAddress split (const juce::String& address)
{
    SplitAddress s;
    const auto schemeEnd = address.indexOf ("://");

    if (schemeEnd <= 0)
        return s;

    s.scheme = address.substring (0, schemeEnd).toLowerCase();
    const auto afterScheme = address.substring (schemeEnd + 3);
    auto end = afterScheme.indexOfAnyOf ("/?#");

    if (end < 0)
        end = afterScheme.length();

    s.authority = afterScheme.substring (0, end);
    s.rest = afterScheme.substring (end);
    return s;
}

int defaultPort (const juce::String& scheme)
{
    if (scheme == "https")
        return 443;

    if (scheme == "http")
        return 80;

    // Zero means that no default is known. Such an address still gets a valid origin, as isValid
    // does not look at the port.
    return 0;
}
} // namespace

Origin Origin::of (const juce::String& address)
{
    const auto s = split (address.trim());
    Origin o;

    if (s.scheme.isEmpty() || s.authority.isEmpty())
        return o;

    // Userinfo before an '@' must never decide the host.
    auto hostPort = s.authority.fromLastOccurrenceOf ("@", false, false);
    juce::String portText;

    // The colons of an IPv6 address are not port separators, so the host ends at the bracket:
    // "[::1]:8080" gives host "[::1]" and port 8080. The brackets stay, and isLoopbackHost accepts
    // that form.
    if (hostPort.startsWithChar ('['))
    {
        o.host = hostPort.upToFirstOccurrenceOf ("]", true, false).toLowerCase();
        portText = hostPort.fromFirstOccurrenceOf ("]:", false, false);
    }
    else
    {
        o.host = hostPort.upToFirstOccurrenceOf (":", false, false).toLowerCase();
        portText = hostPort.fromFirstOccurrenceOf (":", false, false);
    }

    o.scheme = s.scheme;

    // The host is already filled in here, so a fresh Origin is returned to make isValid false.
    if (portText.isNotEmpty() && ! portText.containsOnly ("0123456789"))
        return {};

    o.port = portText.isNotEmpty() ? portText.getIntValue() : defaultPort (o.scheme);
    return o;
}

// Plain comparison is enough for origins made by Origin::of, which lower-cases scheme and host and
// fills in the default port. An https address with port 443 written out equals one without it.
bool Origin::operator== (const Origin& other) const
{
    return scheme == other.scheme && host == other.host && port == other.port;
}

bool isLoopbackHost (const juce::String& host)
{
    const auto h = host.toLowerCase();

    if (h == "localhost" || h == "[::1]" || h == "::1")
        return true;

    juce::StringArray parts;
    parts.addTokens (h, ".", {});

    // Only four numeric parts count, so a name such as "127.0.0.example" is refused although it
    // starts like a loopback address. No name is looked up.
    if (parts.size() != 4 || parts[0] != "127")
        return false;

    for (auto& p : parts)
        if (p.isEmpty() || ! p.containsOnly ("0123456789") || p.getIntValue() > 255)
            return false;

    return true;
}

bool isSecureOrLoopback (const juce::String& address)
{
    const auto o = Origin::of (address);

    if (! o.isValid())
        return false;

    return o.scheme == "https" || (o.scheme == "http" && isLoopbackHost (o.host));
}

bool mayFollowWithCredentials (const juce::String& from, const juce::String& to)
{
    const auto a = Origin::of (from);
    const auto b = Origin::of (to);
    // Two unreadable addresses would compare equal, both being empty, so one must be shown to be
    // valid; equality then covers the other. The last test refuses plain http to a remote host
    // even within one origin.
    return a.isValid() && a == b && isSecureOrLoopback (to);
}

// Tries the forms from most to least complete. Against a base path "/a/b", the location "c" gives
// "/a/c", "/c" replaces the whole path, and "//other/c" keeps only the base's scheme.
juce::String resolveLocation (const juce::String& base, const juce::String& location)
{
    const auto loc = location.trim();

    if (split (loc).scheme.isNotEmpty())
        return loc;

    const auto s = split (base);

    if (loc.startsWith ("//"))
        return s.scheme + ":" + loc;

    const auto origin = s.scheme + "://" + s.authority;

    if (loc.startsWithChar ('/'))
        return origin + loc;

    // Query and fragment go first, since a slash inside them would otherwise be taken for the end
    // of the folder part.
    auto path = s.rest.upToFirstOccurrenceOf ("?", false, false).upToFirstOccurrenceOf ("#", false, false);
    path = path.upToLastOccurrenceOf ("/", true, false);

    if (path.isEmpty())
        path = "/";

    return origin + path + loc;
}

// Works on UTF-8 bytes, so one character may give several escapes: "é" becomes "%C3%A9". A space
// becomes "%20", not "+".
juce::String percentEncode (const juce::String& text)
{
    static const char* hex = "0123456789ABCDEF";
    // Built as bytes: appending to a juce::String one character at a time copies it
    // each time, which makes a long text take quadratic time.
    juce::MemoryOutputStream out;
    const auto* utf8 = text.toRawUTF8();

    for (auto* p = utf8; *p != 0; ++p)
    {
        // Unsigned, because a negative char would give a negative index into the hex digits below.
        const auto c = static_cast<unsigned char> (*p);

        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.'
            || c == '~')
        {
            out.writeByte (static_cast<char> (c));
        }
        else
        {
            out.writeByte ('%');
            out.writeByte (hex[c >> 4]);
            out.writeByte (hex[c & 15]);
        }
    }

    return out.toUTF8();
}

// Names and values are encoded before joining, so a separator inside them stays data: name "a"
// with value "1&2" gives "a=1%262".
juce::String formBody (const std::vector<std::pair<juce::String, juce::String>>& fields)
{
    juce::StringArray parts;

    for (auto& [name, value] : fields)
        parts.add (percentEncode (name) + "=" + percentEncode (value));

    return parts.joinIntoString ("&");
}

// Collects bytes first and checks the UTF-8 at the end, since one character may be spread over
// several escapes. "%41+%4" gives "A", a space and the unchanged "%4", whose second digit is
// missing.
juce::String percentDecode (const juce::String& text)
{
    juce::MemoryOutputStream bytes;
    const auto* p = text.toRawUTF8();
    const auto len = std::strlen (p);

    for (size_t i = 0; i < len; ++i)
    {
        const auto c = p[i];

        if (c == '+')
        {
            bytes.writeByte (' ');
        }
        else if (c == '%' && i + 2 < len && juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) p[i + 1]) >= 0
                 && juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) p[i + 2]) >= 0)
        {
            const auto hi = juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) p[i + 1]);
            const auto lo = juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) p[i + 2]);
            bytes.writeByte (static_cast<char> ((hi << 4) | lo));
            i += 2;
        }
        else
        {
            bytes.writeByte (c);
        }
    }

    return SafeText::decodeUtf8 (bytes.getData(), bytes.getDataSize());
}

RequestTarget RequestTarget::of (const juce::String& target)
{
    RequestTarget t;
    const auto pathEnd = target.indexOfAnyOf ("?#");

    if (pathEnd < 0)
    {
        t.path = target;
        return t;
    }

    t.path = target.substring (0, pathEnd);

    // A question mark after the first "#" belongs to the fragment: "/cb#a?b=1" gives path "/cb"
    // and an empty query.
    if (target[pathEnd] == '?')
        t.query = target.substring (pathEnd + 1).upToFirstOccurrenceOf ("#", false, false);

    return t;
}

juce::String queryParameter (const juce::String& target, const juce::String& name)
{
    return queryParameterOf (RequestTarget::of (target).query, name);
}

// Cutting at "&" before decoding keeps an escaped "%26" inside its value. The first match wins, so
// "a=1&a=2" gives "1", and only the first "=" separates, so "a=b=c" gives "b=c". A name without a
// value gives the same empty text as an absent one.
juce::String queryParameterOf (const juce::String& query, const juce::String& name)
{
    juce::StringArray pairs;
    pairs.addTokens (query, "&", {});

    for (auto& pair : pairs)
        if (percentDecode (pair.upToFirstOccurrenceOf ("=", false, false)) == name)
            return percentDecode (pair.fromFirstOccurrenceOf ("=", false, false));

    return {};
}

bool isValidStageName (const juce::String& stage)
{
    // The empty name needs its own test because containsOnly accepts it. Dots and slashes are not
    // in the list, so the name can form neither a parent step nor a subfolder.
    return stage.isNotEmpty() && stage.length() <= 32
           && stage.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_");
}

juce::String joinAddress (const juce::String& baseAddress, const juce::String& path)
{
    const auto s = split (baseAddress.trim());
    // Drops the base's query and fragment and trims its slashes, so own paths "/v1" and "/v1/"
    // both give "/v1/chat" for "chat". With no own path, a single slash precedes the given one.
    auto ownPath = s.rest.upToFirstOccurrenceOf ("?", false, false)
                       .upToFirstOccurrenceOf ("#", false, false)
                       .trimCharactersAtStart ("/")
                       .trimCharactersAtEnd ("/");
    const auto joined = ownPath.isNotEmpty() ? ownPath + "/" + path : path;
    return s.scheme + "://" + s.authority + "/" + joined;
}

juce::String hostOf (const juce::String& address)
{
    auto host = Origin::of (address).host;
    // An address without a readable host is returned whole, so that a message still shows what was
    // given.
    return host.isNotEmpty() ? host : address;
}
} // namespace ry
