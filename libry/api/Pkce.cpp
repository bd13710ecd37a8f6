/*
 * Draws random bytes from the kernel and encodes them as URL-safe text, hashes a verifier into its
 * challenge, and compares secrets. A failed random source reaches callers of makeVerifier() and
 * makeState() as an empty string, which they must check for.
 */
#include "Pkce.h"

#include <juce_cryptography/juce_cryptography.h>

#include <cerrno>
#include <sys/random.h>

namespace ry::Pkce
{
bool secureRandomBytes (void* bytes, size_t numBytes)
{
    auto* out = static_cast<unsigned char*> (bytes);

    while (numBytes > 0)
    {
        const auto got = getrandom (out, numBytes, 0);

        if (got < 0)
        {
            if (errno == EINTR)
                continue;

            return false;
        }

        // getrandom may deliver fewer bytes than asked, so the next round fills the rest.
        out += got;
        numBytes -= static_cast<size_t> (got);
    }

    return true;
}

juce::String base64Url (const void* data, size_t numBytes)
{
    // 32 bytes encode to 44 characters ending in one "=", which leaves 43; 24 bytes give 32
    // without padding.
    return juce::Base64::toBase64 (data, numBytes)
        .trimCharactersAtEnd ("=")
        .replaceCharacter ('+', '-')
        .replaceCharacter ('/', '_');
}

static juce::String randomBase64Url (size_t numBytes)
{
    juce::HeapBlock<unsigned char> bytes (numBytes);

    if (! secureRandomBytes (bytes.get(), numBytes))
        return {};

    return base64Url (bytes.get(), numBytes);
}

juce::String makeVerifier()
{
    return randomBase64Url (32);
}

juce::String makeState()
{
    return randomBase64Url (24);
}

juce::String challengeFor (const juce::String& verifier)
{
    const auto utf8 = verifier.toUTF8();
    // sizeInBytes() includes the terminating null, which must stay out of the hash.
    const juce::SHA256 digest (utf8.getAddress(), utf8.sizeInBytes() - 1);
    const auto raw = digest.getRawData();
    return base64Url (raw.getData(), raw.getSize());
}

juce::String makeProbeTag()
{
    unsigned char bytes[16] {};

    if (! secureRandomBytes (bytes, sizeof (bytes)))
        return juce::Uuid().toString(); // still unique enough for a probe; it guards nothing secret

    return juce::String::toHexString (bytes, sizeof (bytes), 0).toLowerCase();
}

bool constantTimeEquals (const juce::String& a, const juce::String& b)
{
    const auto x = a.toStdString();
    const auto y = b.toStdString();
    // Unequal lengths set a bit that the loop's |= can't clear, so "ab" never equals "abc".
    unsigned char diff = x.size() == y.size() ? 0 : 1;
    const auto n = std::min (x.size(), y.size());

    for (size_t i = 0; i < n; ++i)
        diff |= static_cast<unsigned char> (x[i] ^ y[i]);

    return diff == 0;
}
} // namespace ry::Pkce
