#pragma once

#include <CallbackRequest.h>
#include <Records.h>
#include <RequestCore.h>
#include <Session.h>
#include <SessionFileAccess.h>
#include <SignInPage.h>
#include <WebAddress.h>

#include <core/io/SafeText.h>

#include <cstddef>
#include <cstdint>

/** What libry reads from outside, each with a fuzz target and a corpus folder of
    that name: the bytes a local client sends to the sign-in's callback server, the
    session file, and a service's reply body with every record decoder. */
enum class RyFuzzReader
{
    request = 0,
    session = 1,
    records = 2
};

/** Hands one arbitrary input to one reader. Shared by the fuzz targets and the test
    that replays their kept inputs. */
inline void readRyFuzzInput (RyFuzzReader reader, const std::uint8_t* data, std::size_t size, const juce::File& scratchFolder)
{
    const std::string content (reinterpret_cast<const char*> (data), std::min<std::size_t> (size, 1 << 20));

    switch (reader)
    {
    case RyFuzzReader::request:
    {
        const auto request = ry::CallbackRequest::parse (content);

        for (auto* name : { "state", "code", "error", "error_description" })
            (void) ry::queryParameterOf (request.query, name);

        (void) ry::signInPage (request.lineForMessage());
        break;
    }

    case RyFuzzReader::session:
    {
        const auto file = scratchFolder.getChildFile (".fuzz.session");
        file.replaceWithData (content.data(), content.size());
        const auto read = ry::SessionFileAccess::readSessionFile (file);
        juce::String whyNot;

        if (auto session = ry::Session::tryParse (read.text, whyNot))
            (void) session->toJson();

        break;
    }

    case RyFuzzReader::records:
    {
        juce::var body;
        const auto text = SafeText::decodeUtf8 (content.data(), content.size());
        (void) ry::redactCredentials (text);
        (void) ry::notJsonText (400, text);

        // As the library reads a reply: the limits first, then the parser.
        if (ry::jsonLimitViolation (text).isNotEmpty() || ! ry::parseReplyBody (text, body))
            break;

        (void) ry::serverErrorText (200, body);
        juce::Array<juce::var> values { body };

        if (auto* list = body.getArray())
            values.addArray (*list);

        for (const auto& value : values)
        {
            // The decoders may refuse a record by throwing; anything else is a fault.
            try
            {
                (void) ry::User::fromJson (value);
            }
            catch (const juce::String&)
            {
            }
            try
            {
                (void) ry::Conversation::fromJson (value);
            }
            catch (const juce::String&)
            {
            }
            try
            {
                (void) ry::Round::fromJson (value);
            }
            catch (const juce::String&)
            {
            }
            try
            {
                (void) ry::Model::fromJson (value);
            }
            catch (const juce::String&)
            {
            }
            try
            {
                (void) ry::PlanEntry::fromJson (value);
            }
            catch (const juce::String&)
            {
            }
            try
            {
                (void) ry::Dataset::fromJson (value);
            }
            catch (const juce::String&)
            {
            }
        }

        break;
    }
    }
}
