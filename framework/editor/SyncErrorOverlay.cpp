/*
 * Holds one failed sync result and presents it as a panel over a dark veil. setResult copies the
 * result and prepares the message lines, resized works out the panel, title and text rectangles,
 * and paint combines the two. The rectangles keep the scale read at the last resized, while paint
 * reads the scale anew for its font and rows, so a scale change needs a new layout as well as a
 * repaint. The copy button builds its report from the stored result when it is clicked.
 */
#include "SyncErrorOverlay.h"

#include <core/parameters/OrvaneParameterFloat.h>
#include <gui/OrvaneLookAndFeel.h>
#include <gui/WidgetDrawing.h>

namespace
{
// Codes outside 1 to 7 give an empty string. makeMessageLines adds it all the same, so the panel
// then has a blank row there and the support code below has to identify the failure.
juce::String failureText (int code)
{
    switch (code)
    {
    case 1:
        return "Windows did not report a Documents folder for this account.";
    case 2:
        return "The preset folder is not writable. Ransomware protection (Controlled Folder Access) or folder "
               "permissions may be blocking your audio application; allowing it usually fixes this.";
    case 3:
    case 4:
        return "The installed factory content is unreadable. Reinstalling the plug-in should repair it.";
    case 5:
        return "Your older presets could not be backed up, so they were left untouched.";
    case 6:
        return "A file could not be copied. Another program may have it open.";
    case 7:
        return "Presets were installed, but the update marker could not be saved.";
    default:
        return {};
    }
}

constexpr int logTailCharacters = 4000;
} // namespace

SyncErrorOverlay::SyncErrorOverlay (OrvaneParameterFloat* scale)
    : uiScale (scale), title ("TITLE", "PRESET INSTALL PROBLEM", scale), copyButton ("COPY DETAILS", scale),
      okButton ("OK", scale)
{
    title.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (title);
    addAndMakeVisible (copyButton);
    addAndMakeVisible (okButton);
    // The log file is read at the click, not in setResult, so the report has its content as of
    // that moment. Capturing this is fine for a member button, which cannot outlive the overlay.
    copyButton.onClick = [this] { juce::SystemClipboard::copyTextToClipboard (makeReport (result)); };
    okButton.onClick = [this] {
        setVisible (false);
        // The callback is optional, and calling an empty std::function would throw.
        if (onAcknowledge)
            onAcknowledge();
    };
}

// The version is part of the key, so the same code under another payload version gives a different
// key: one ends in "@1.2", the other in "@1.3".
juce::String SyncErrorOverlay::makeSyncKey (int code, const juce::String& payloadVersion)
{
    return formatSyncErrorCode (code) + "@" + payloadVersion;
}

juce::StringArray SyncErrorOverlay::makeMessageLines (const FactorySyncResult& r)
{
    juce::StringArray lines;
    lines.add ("Some factory presets or documentation could not be installed.");
    lines.add (failureText (r.code));
    lines.add ({});
    lines.add ("Support code: " + formatSyncErrorCode (r.code));
    // Optional values get a line only when present, so no label stands alone in the panel.
    // makeReport does the opposite and lists its fields even when they are empty.
    if (r.location.isNotEmpty())
        lines.add ("Location: " + r.location);
    if (r.osError.isNotEmpty())
        lines.add ("System error: " + r.osError);
    if (r.logFile.isNotEmpty())
        lines.add ("Details saved to: " + r.logFile);
    lines.add ({});
    lines.add ("Your saved presets are not affected. If this keeps happening,");
    lines.add ("send the support code and the details file to support.");
    return lines;
}

juce::String SyncErrorOverlay::makeReport (const FactorySyncResult& r)
{
    juce::StringArray lines;
    lines.add ("Orvane Audio preset sync report");
    lines.add ("support code: " + formatSyncErrorCode (r.code));
    lines.add ("step: " + r.step);
    lines.add ("path: " + r.location);
    lines.add ("system error: " + r.osError);
    lines.add ("detail: " + r.detail);
    lines.add ("payload version: " + r.payloadVersion);
    lines.add ("log file: " + r.logFile);
    // juce::File expects an absolute path, so anything else is kept out of its constructor. The
    // report then simply ends without a log tail.
    if (r.logFile.isNotEmpty() && juce::File::isAbsolutePath (r.logFile))
    {
        const juce::File log (r.logFile);
        if (log.existsAsFile())
        {
            const auto text = log.loadFileAsString();
            // A log of 10000 characters is cut to start at character 6000, which may be in the
            // middle of a line; one of 4000 or fewer goes in whole.
            const auto length = text.length();
            lines.add ("log tail:\n" + (length > logTailCharacters ? text.substring (length - logTailCharacters) : text));
        }
    }
    return lines.joinIntoString ("\n");
}

void SyncErrorOverlay::setResult (const FactorySyncResult& r)
{
    result = r;
    messageLines = makeMessageLines (r);
    // A repaint is enough, because the lines are drawn in paint and no rectangle depends on them.
    repaint();
}

float SyncErrorOverlay::getScale() const
{
    return WidgetDrawing::scaleOf (uiScale);
}

void SyncErrorOverlay::resized()
{
    const auto s = getScale();
    const auto W = getWidth(), H = getHeight();
    const auto pw = static_cast<int> (480.0f * s), ph = static_cast<int> (300.0f * s);
    // At scale 1 in an 800 x 600 editor the panel is at (160, 150) and measures 480 x 300.
    panel = { W / 2 - pw / 2, H / 2 - ph / 2, pw, ph };
    titleArea = panel.withHeight (static_cast<int> (24.0f * s));
    title.setBounds (titleArea);
    // For that panel the text area is at (184, 192) and measures 432 x 204, so it ends at 396,
    // above the buttons at 418. The clamps keep width and height from going negative.
    textArea = { panel.getX() + static_cast<int> (24.0f * s), panel.getY() + static_cast<int> (24.0f * s + 18.0f * s),
                 juce::jmax (0, static_cast<int> (static_cast<float> (pw) - 48.0f * s)),
                 juce::jmax (0,
                             static_cast<int> (juce::jmax (0.0f, static_cast<float> (ph) - 48.0f * s - 18.0f * s) - 30.0f * s)) };
    const auto bw = static_cast<int> (110.0f * s), bh = static_cast<int> (20.0f * s);
    const auto top = panel.getY() + ph - static_cast<int> (32.0f * s);
    const auto centre = panel.getX() + pw / 2, gap = static_cast<int> (6.0f * s);
    // The buttons sit either side of the panel's centre line: with the centre at 400, the left one
    // spans 284 to 394 and the right one 406 to 516.
    copyButton.setBounds (centre - gap - bw, top, bw, bh);
    okButton.setBounds (centre + gap, top, bw, bh);
}

void SyncErrorOverlay::paint (juce::Graphics& g)
{
    const auto s = getScale();
    g.fillAll (juce::Colour (0xcc000000));
    const auto background = findColour (OrvaneLookAndFeel::backgroundColourId);
    const auto text = findColour (OrvaneLookAndFeel::textColourId);
    g.setColour (background);
    g.fillRect (panel);
    g.setColour (background.interpolatedWith (text, 0.2f));
    g.fillRect (titleArea);

    g.setColour (text);
    g.setFont (getLookAndFeel().getAlertWindowFont().withHeight (13.0f * s));
    // Rows are cut from a copy, since textArea must last until the next resized. At scale 1 its
    // 204 px hold 12 full rows of 16; the longest message has 10 lines. Once the space is used up,
    // further rows get zero height instead of running over the buttons.
    auto area = textArea;
    const auto rowHeight = static_cast<int> (16.0f * s);
    for (const auto& line : messageLines)
        g.drawText (line, area.removeFromTop (juce::jmin (rowHeight, area.getHeight())), juce::Justification::centredLeft, true);
}
