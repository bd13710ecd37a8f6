#pragma once

#include "SimpleButton.h"

#include <gui/OrvaneLabel.h>
#include <presets/FactorySync.h>

#include <functional>

class OrvaneParameterFloat;

/** Covers the editor when the factory presets or documentation could not be
    installed: a dark veil with a panel naming the problem, its support code and the
    details file, "COPY DETAILS" (a plain-text report on the clipboard) and "OK"
    (hides the overlay, then runs onAcknowledge). While on show it takes every
    click outside its buttons. Message thread. */
class SyncErrorOverlay : public juce::Component
{
public:
    /** The settings key under which the acknowledged failure's key is stored. */
    static constexpr const char* acknowledgedKey = "sync_error_acknowledged";

    /** uiScale may be null (scale 1). */
    explicit SyncErrorOverlay (OrvaneParameterFloat* uiScale);

    /** Identifies one failure: its support code, "@", its payload version. */
    static juce::String makeSyncKey (int code, const juce::String& payloadVersion);
    /** The panel's text lines for a failure. Pure. */
    static juce::StringArray makeMessageLines (const FactorySyncResult& result);
    /** The report COPY DETAILS puts on the clipboard: the result's fields and, when the
        log file is a readable file, its last 4000 characters. */
    static juce::String makeReport (const FactorySyncResult& result);

    /** Takes a copy of the result and rebuilds the message lines. */
    void setResult (const FactorySyncResult& result);
    const juce::StringArray& getMessageLines() const noexcept { return messageLines; }

    std::function<void()> onAcknowledge;

    void paint (juce::Graphics& g) override;
    void resized() override;

    SimpleButton& getCopyButton() noexcept { return copyButton; }
    SimpleButton& getOkButton() noexcept { return okButton; }
    juce::Rectangle<int> getPanelBounds() const noexcept { return panel; }

private:
    float getScale() const;

    OrvaneParameterFloat* const uiScale;
    OrvaneLabel title;
    SimpleButton copyButton, okButton;
    FactorySyncResult result;
    juce::StringArray messageLines;
    juce::Rectangle<int> panel, titleArea, textArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SyncErrorOverlay)
};
