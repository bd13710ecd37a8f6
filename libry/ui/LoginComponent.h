#pragma once

#include "AnimatedLogo.h"

#include <Auth.h>

namespace ry
{
/** A label that opens its address in the browser when clicked (through the
    library's launcher), underlined while it has one. */
class HyperlinkLabel : public juce::Label
{
public:
    HyperlinkLabel (const juce::String& text, const juce::String& address);

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    juce::String url;
};

/** The sign-in view: the logo silhouette, a short text about the assistant and the
    account panel whose status line and one button follow the sign-in state; on a
    stage other than "production" the stage name in red at the bottom. Message thread
    only. */
class LoginComponent : public juce::Component, public Auth::Listener
{
public:
    explicit LoginComponent (Auth& auth);
    ~LoginComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void authSessionChanged() override;
    void authErrorChanged() override;

    class AccountComponent : public juce::Component, public juce::Button::Listener
    {
    public:
        explicit AccountComponent (Auth& auth);
        void update();
        void resized() override;
        void buttonClicked (juce::Button*) override;

        Auth& auth;
        juce::Label statusLabel;
        HyperlinkLabel accountLink;
        juce::TextButton signInButton { "SIGN IN" }, signOutButton { "SIGN OUT" }, cancelButton { "CANCEL" },
            dismissButton { "DISMISS" };
    };

    static const char* const aboutText;

    Auth& auth;
    AccountComponent accountComponent;
    AnimatedLogo logo;
    juce::Label stageLabel;

private:
    juce::Rectangle<int> textArea, logoArea;
};
} // namespace ry
