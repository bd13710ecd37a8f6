/*
 * Shows the sign-in view and a label that works as a web link. LoginComponent listens to Auth;
 * when the session or the error changes, it has its account panel choose the status text and
 * button again, then repeats the layout, because the height of the text sets the height of the
 * panel. Clicks in the panel only call Auth, and the display follows through those callbacks. The
 * silhouette and the about text are painted directly, in areas that resized() works out
 * beforehand.
 */
#include "LoginComponent.h"

#include "AddressLauncher.h"
#include "AssistantArtwork.h"
#include "BaseLookAndFeel.h"
#include "RyLookAndFeel.h"

#include <ServiceSettings.h>

namespace ry
{
HyperlinkLabel::HyperlinkLabel (const juce::String& text, const juce::String& address) : juce::Label ("LINK", {}), url (address)
{
    // Without a text the address itself is shown.
    setText (text.isNotEmpty() ? text : address, juce::dontSendNotification);
    setInterceptsMouseClicks (true, false);
    setRepaintsOnMouseActivity (true);
}

void HyperlinkLabel::mouseDown (const juce::MouseEvent&)
{
    if (url.isNotEmpty())
        AddressLauncher::openWebPage (url);
}

// Replaces the label's own painting, so a background colour set on the label is not drawn. The
// underline needs both an address and an enabled label; a disabled one is drawn at half strength.
void HyperlinkLabel::paint (juce::Graphics& g)
{
    const auto alpha = isEnabled() ? 1.0f : 0.5f;
    auto linkFont = getLookAndFeel().getLabelFont (*this);

    if (url.isNotEmpty() && isEnabled())
        linkFont.setUnderline (true);

    g.setFont (linkFont);
    g.setColour (findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
    const auto area = getLookAndFeel().getLabelBorderSize (*this).subtractedFrom (getLocalBounds());
    // Allows as many whole lines as fit the height, but at least one: 40 pixels with a font 15
    // high allow 2.
    g.drawFittedText (getText(), area, getJustificationType(),
                      juce::jmax (1, (int) ((float) area.getHeight() / linkFont.getHeight())), getMinimumHorizontalScale());
}

//==============================================================================
const char* const LoginComponent::aboutText =
    "R.Y. is a human language interface for music production.\n\nA tool that allows you to control VST, AU, and AAX "
    "plug-ins naturally in the language you already know.\n\nHelping people of all skill levels produce music in an "
    "engaging way with real, professional, tools.";

LoginComponent::AccountComponent::AccountComponent (Auth& a) : auth (a), accountLink ("go to my account", RY_WEBSITE_URL)
{
    addAndMakeVisible (statusLabel);
    statusLabel.setJustificationType (juce::Justification::centred);
    statusLabel.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    addChildComponent (accountLink);
    accountLink.setJustificationType (juce::Justification::centred);
    accountLink.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);

    // The buttons are added hidden; update() alone decides which of them shows.
    for (auto* b : { &signInButton, &signOutButton, &cancelButton, &dismissButton })
    {
        addChildComponent (b);
        b->addListener (this);
    }

    // Auth reports only later changes, so the state at construction has to be read here.
    update();
}

// Hides the buttons first, then shows at most one, so nothing is left over from the previous
// state. It does not lay anything out: the caller must run resized() afterwards, since the new
// text may need another height.
void LoginComponent::AccountComponent::update()
{
    accountLink.setVisible (false);

    for (auto* b : { &signInButton, &signOutButton, &cancelButton, &dismissButton })
        b->setVisible (false);

    // A pending error takes precedence over the session state: only its text and the dismiss
    // button show until the error is empty.
    if (auth.getError().isNotEmpty())
    {
        statusLabel.setText (auth.getError(), juce::dontSendNotification);
        dismissButton.setVisible (true);
        return;
    }

    switch (auth.getSessionState())
    {
    case Auth::SessionState::signedOut:
        statusLabel.setText ("Sign in to your account to use R.Y.", juce::dontSendNotification);
        signInButton.setVisible (true);
        break;
    case Auth::SessionState::signingIn:
        statusLabel.setText ("Signing in...", juce::dontSendNotification);
        cancelButton.setVisible (true);
        cancelButton.setEnabled (true);
        break;
    case Auth::SessionState::signedIn:
        statusLabel.setText ("Signed in", juce::dontSendNotification);
        break;
    case Auth::SessionState::signingOut:
        statusLabel.setText ("Signing out...", juce::dontSendNotification);
        // The disabled button takes no clicks, so signing out cannot be requested again from here
        // while it runs.
        signOutButton.setVisible (true);
        signOutButton.setEnabled (false);
        break;
    }
}

// Uses the width only, never the height, so LoginComponent can run it at height 0 and read off how
// tall the panel must be. The status text is measured as wrapped at this width: a text 18 high
// puts the buttons at y 34, ending at 54.
void LoginComponent::AccountComponent::resized()
{
    const auto W = getWidth();
    juce::AttributedString s;
    s.append (statusLabel.getText(), getLookAndFeel().getLabelFont (statusLabel));
    s.setJustification (statusLabel.getJustificationType());
    juce::TextLayout layout;
    layout.createLayout (s, (float) juce::jmax (1, W));
    const auto t = (int) std::ceil (layout.getHeight());
    statusLabel.setBounds (0, 0, W, t);
    auto y = t + 16;

    if (accountLink.isVisible())
    {
        accountLink.setBounds (0, t + 16, W, 20);
        y = t + 52;
    }

    // The buttons share one place, which works because at most one is visible.
    for (auto* b : { &signInButton, &signOutButton, &cancelButton, &dismissButton })
        b->setBounds ((W - 80) / 2, y, 80, 20);
}

void LoginComponent::AccountComponent::buttonClicked (juce::Button* button)
{
    if (button == &signInButton)
        auth.signIn();
    else if (button == &signOutButton)
        auth.signOut (true);
    else if (button == &cancelButton)
        auth.cancelSignIn();
    else if (button == &dismissButton)
        auth.clearError();
}

//==============================================================================
LoginComponent::LoginComponent (Auth& a) : auth (a), accountComponent (a)
{
    // Added before the panel, the logo lies behind it.
    addAndMakeVisible (logo);
    logo.setColour (BaseLookAndFeel::logoColourId, juce::Colours::transparentBlack);
    logo.setAlpha (0.2f);
    addAndMakeVisible (accountComponent);

    if (auth.getStage() != "production")
    {
        addAndMakeVisible (stageLabel);
        stageLabel.setText (auth.getStage(), juce::dontSendNotification);
        stageLabel.setJustificationType (juce::Justification::centred);
        stageLabel.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
        stageLabel.setColour (juce::Label::textColourId, juce::Colours::red);
    }

    // Registered last, when the children that the callbacks use are ready.
    auth.addListener (this);
}

LoginComponent::~LoginComponent()
{
    // Auth is held by reference and must outlive this view; without the removal it would go on
    // calling a destroyed listener.
    auth.removeListener (this);
}

// The text must change before the layout measures it. resized() is called directly because the
// view's own bounds stay the same, so nothing else would trigger it.
void LoginComponent::authSessionChanged()
{
    accountComponent.update();
    resized();
}

void LoginComponent::authErrorChanged()
{
    accountComponent.update();
    resized();
}

void LoginComponent::resized()
{
    const auto W = getWidth(), H = getHeight();
    logo.setBounds ((W - 4 * W / 5) / 2, 0, 4 * W / 5, H);
    // At 400 x 600 the logo area is (110, 102), 180 x 60, and the text area (16, 178), 368 x 120.
    // The text width stops growing at 400, once the view is 432 wide.
    logoArea = { (W - 180) / 2, H / 3 - 98, 180, 60 };
    const auto w = juce::jmin (W, 432) - 32;
    textArea = { (W - w) / 2, H / 3 - 22, w, 120 };
    // First pass at height 0, only to measure. The explicit call covers the case where setBounds
    // finds the size unchanged and does not lay out.
    accountComponent.setBounds (0, 0, W, 0);
    accountComponent.resized();
    // The bottom of any of the buttons would do, as they share their bounds. At height 600 a panel
    // 54 high would be centred at y 273, but the text ends at 298, so it goes to 310.
    const auto h = accountComponent.dismissButton.getBottom();
    // Centred, but never over the about text when the view is short.
    accountComponent.setBounds (0, juce::jmax ((H - h) / 2, textArea.getBottom() + 12), W, h);
    stageLabel.setBounds (0, H - 40, W, 40);
}

void LoginComponent::paint (juce::Graphics& g)
{
    g.fillAll (findColour (BaseLookAndFeel::loginBackgroundColourId));
    auto* look = dynamic_cast<RyLookAndFeel*> (&getLookAndFeel());

    // Under another look and feel only the background is painted, as the font below comes from
    // RyLookAndFeel.
    if (look == nullptr)
        return;

    auto path = AssistantArtwork::logoPath();

    if (! logoArea.isEmpty() && ! path.isEmpty())
        path.applyTransform (path.getTransformToScaleToFit (logoArea.toFloat(), true));

    {
        // The clip to the logo's shape must end with this block; the about text lies below the
        // logo and would otherwise be cut away.
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (path);
        const auto top = RyLookAndFeel::RyVintageGreen;
        // The gradient runs straight down, from the green to the same colour with each channel at
        // 62.5 %, alpha unchanged.
        const auto bottom = juce::Colour::fromFloatRGBA (top.getFloatRed() * 0.625f, top.getFloatGreen() * 0.625f,
                                                         top.getFloatBlue() * 0.625f, top.getFloatAlpha());
        g.setGradientFill (
            juce::ColourGradient (top, 0.0f, (float) logoArea.getY(), bottom, 0.0f, (float) logoArea.getBottom(), false));
        g.fillRect (logoArea);
    }

    g.setColour (RyLookAndFeel::RyVintageGreen.withAlpha ((juce::uint8) 0xcc));
    g.setFont (look->getFont().withHeight (12.0f));
    g.drawFittedText (aboutText, textArea, juce::Justification::centredTop, 10);
}
} // namespace ry
