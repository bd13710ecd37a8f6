#pragma once

#include <juce_core/juce_core.h>

namespace ry
{
/** The secrets of one browser sign-in: the PKCE verifier with its S256 challenge
    (RFC 7636) and the `state` that ties the redirect to this sign-in. All of them
    come from the operating system's cryptographic random source. */
namespace Pkce
{
/** Fills `bytes` from getrandom(); returns false when the source fails. */
bool secureRandomBytes (void* bytes, size_t numBytes);

/** Base64url without padding. */
juce::String base64Url (const void* data, size_t numBytes);

/** A fresh verifier: 43 characters from 256 random bits; empty when the random
    source fails. */
juce::String makeVerifier();

/** The S256 challenge of a verifier. */
juce::String challengeFor (const juce::String& verifier);

/** A fresh state of 192 random bits; empty when the random source fails. */
juce::String makeState();

/** 32 lower-case hexadecimal digits of fresh randomness (the port probe's tag). */
juce::String makeProbeTag();

/** Compares two secrets without stopping at the first difference. */
bool constantTimeEquals (const juce::String& a, const juce::String& b);
} // namespace Pkce
} // namespace ry
