/*
 * Builds the page as one string. The message is its only run-time text and passes through
 * escapeHtml, while the logo and icon addresses are joined in at compile time.
 */
#include "SignInPage.h"

#include "ServiceSettings.h"

namespace ry
{
// Walks whole characters, so text beyond ASCII is copied intact. An ampersand it writes is never
// read again: "a < b" becomes "a &lt; b", and a text that already holds "&lt;" becomes "&amp;lt;".
// Single quotes stay as they are, so the result does not suit a single-quoted attribute.
juce::String escapeHtml (const juce::String& text)
{
    juce::MemoryOutputStream out (static_cast<size_t> (text.getNumBytesAsUTF8()) + 16);

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        switch (c)
        {
        case '&':
            out << "&amp;";
            break;
        case '<':
            out << "&lt;";
            break;
        case '>':
            out << "&gt;";
            break;
        case '"':
            out << "&quot;";
            break;
        default:
            out.appendUTF8Char (c);
            break;
        }
    }

    return out.toString();
}

juce::String signInPage (const juce::String& message)
{
    const auto font = juce::String ("font-family: Arial, Helvetica, sans-serif;");
    // Both image macros must expand to string literals, since they are joined with their
    // neighbours. They are not escaped, so a double quote in one would end the attribute.
    return "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>R.Y. sign-in</title>\n"
           "<link rel=\"icon\" type=\"image/x-icon\" href=\"" RY_SIGNIN_ICON_URL "\">\n</head>\n"
           "<body style=\"background-color: rgb(26, 26, 26); margin: 0;\">\n"
           "<div style=\"display: flex; flex-direction: column; width: 100vw; height: 100vh; justify-content: center; "
           "align-items: center; gap: 0px;\">\n"
           "<div style=\"display: flex; flex-direction: row; align-items: center;\">\n"
           "<img src=\"" RY_SIGNIN_LOGO_URL "\" width=\"350\" height=\"350\" alt=\"\">\n"
           "<p style=\"color: rgb(24,160,175); font-size: 16px; "
           + font + " text-align: center;\">" + escapeHtml (message)
           + "</p>\n"
             "</div>\n"
             "<p style=\"margin-left: 50px; color: rgb(100, 100, 100); font-size: 14px; "
           + font
           + " text-align: center;\">This tab can be closed</p>\n"
             "</div>\n</body>\n</html>\n";
}
} // namespace ry
