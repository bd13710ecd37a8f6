#include "AddressLauncher.h"

#include <BrowserOpener.h>

namespace ry::AddressLauncher
{
bool isOpenableWebAddress (const juce::String& address)
{
    if (! address.startsWith ("https://") || address.length() > 2048)
        return false;

    for (auto c : address)
        if (c < 0x21 || c == 0x7f)
            return false;

    const auto host = address.substring (8).upToFirstOccurrenceOf ("/", false, false);
    return host.isNotEmpty() && ! host.startsWithChar ('-');
}

bool openWebPage (const juce::String& address)
{
    return isOpenableWebAddress (address) && openInBrowser (address);
}

bool openLocalFile (const juce::File& file)
{
    // The opener gets a file address, so no path can read as an option.
    return file.existsAsFile() && openInBrowser (juce::URL (file).toString (false));
}
} // namespace ry::AddressLauncher
