/*
 * Shows one page at a time under the navigation bar and keeps the window size and the UI scale
 * parameter in step. The constructor only sizes the window; initialiseUI builds the pages and the
 * bar, and every page change then goes through showPage. A tick takes the processor's notices,
 * updates whether the window can be seen, runs the managed timers and draws last. A scale change
 * is noted in parameterResize and becomes a setSize on a tick, while a size set from outside
 * reaches resized, which writes the scale back to the parameter.
 */
#include "ScalableMultiPageOpenGLEditor.h"

#include "NavigationBarHeight.h"
#include "PlainPresetBar.h"
#include "SyncErrorOverlay.h"
#include "WindowVisibility.h"

#include <core/processor/OrvaneAudioProcessor.h>
#include <gui/OrvaneComboBox.h>
#include <gui/OrvaneLookAndFeel.h>
#include <gui/ParameterRadioButton.h>
#include <gui/ParameterSlider.h>
#include <gui/ParameterToggleButton.h>
#include <gui/WidgetDrawing.h>
#include <presets/OrvanePresetManager.h>

namespace
{
/** The one tooltip window all open editors of the process share. */
std::shared_ptr<juce::TooltipWindow> acquireSharedTooltipWindow()
{
    static juce::SpinLock lock;
    // Held weakly, so the window goes with the last editor that owns it and the next editor makes
    // a new one.
    static std::weak_ptr<juce::TooltipWindow> shared;
    const juce::SpinLock::ScopedLockType scope (lock);
    if (auto existing = shared.lock())
        return existing;
    auto created = std::make_shared<juce::TooltipWindow> (nullptr);
    shared = created;
    return created;
}

juce::NormalisableRange<float> uiScaleRange (const OrvaneAudioProcessor& processor)
{
    if (processor.uiScaleParameter != nullptr)
        return processor.uiScaleParameter->getNormalisableRange();
    // Without a scale parameter this range still gives the size limits their lowest scale.
    return { 0.5f, 4.0f };
}

// Tries the four widget types that are bound to a parameter. Null means the component is something
// else, such as a label or a container.
const OrvaneParameter* parameterOfControl (juce::Component& control)
{
    if (auto* slider = dynamic_cast<ParameterSlider*> (&control))
        return &slider->getParameter();
    if (auto* toggle = dynamic_cast<ParameterToggleButton*> (&control))
        return &toggle->getParameter();
    if (auto* radio = dynamic_cast<ParameterRadioButton*> (&control))
        return &radio->getParameter();
    if (auto* combo = dynamic_cast<OrvaneComboBox*> (&control))
        return &combo->getParameter();
    return nullptr;
}
} // namespace

ScalableMultiPageOpenGLEditor::ScalableMultiPageOpenGLEditor (OrvaneAudioProcessor& p, float width, float height)
    : juce::AudioProcessorEditor (p), ManagedOpenGLRenderer (this, p.isOpenGLEnabled()), ManagedTimer (this), orvaneProcessor (p),
      openGLRequested (p.isOpenGLEnabled()), baseWidth (width), baseHeight (height)
{
    // Parameter resizes are held until the first size is set on the constructor's last lines.
    parameterResize.hold (true);
    startTicking();
    lookAndFeel = std::make_unique<OrvaneLookAndFeel> (p.uiScaleParameter);
    tooltipWindow = acquireSharedTooltipWindow();
    resizeCorner = std::make_unique<OrvaneResizableCornerComponent> (this, &constrainer);
    // What was posted before the editor existed is in what it reads now.
    (void) orvaneProcessor.editorNotices.takeAll();
    // Needs lookAndFeel to exist, and runs before setLookAndFeel so that the editor takes on a
    // look that already has its colours.
    applyColourScheme();
    setLookAndFeel (lookAndFeel.get());

    const auto range = uiScaleRange (orvaneProcessor);
    const auto* display = findEditorDisplay();
    const auto largest = largestScaleFor (display, baseWidth, baseHeight);
    setSizeLimitsForScales (range.start, largest);
    constrainer.setFixedAspectRatio (static_cast<double> (baseWidth) / static_cast<double> (baseHeight));
    // Cleared before setSize, because the resized call that follows must set the limits and write
    // the opening scale, which the display may have lowered, to the parameter.
    constructing = false;

    addAndMakeVisible (*resizeCorner);
    resizeCorner->sendLookAndFeelChange();

    const auto uiScale = WidgetDrawing::scaleOf (orvaneProcessor.uiScaleParameter);
    // The lowest scale is 0 here, so at opening only the display limits the size: a saved scale
    // above largest opens at largest.
    const auto size = sizeForScale (uiScale, 0.0f, largest, baseWidth, baseHeight);
    setSize (size.x, size.y);
    parameterResize.hold (false);
}

ScalableMultiPageOpenGLEditor::~ScalableMultiPageOpenGLEditor()
{
    // Nothing may resize the window while the host takes it down.
    parameterResize.hold (true);
    // No frame may draw a display whose page is going: stop the OpenGL thread first.
    detachOpenGL();
    stopTimer();

    // The look is destroyed in this destructor, before the component base is, so the editor must
    // let go of it first.
    setLookAndFeel (nullptr);
    shownSyncKey = {};
    syncOverlay.reset();
    resizeCorner.reset();
    // This pointer owns nothing: the page belongs to mainPage or to the preset bar inside navBar,
    // both destroyed next.
    currentPage = nullptr;
    mainPage.reset();
    navBar.reset();
    // Other editors may keep the shared window alive after this one, so it must not go on pointing
    // at this editor's look.
    if (tooltipWindow != nullptr)
        tooltipWindow->setLookAndFeel (nullptr);
    tooltipWindow.reset();
    lookAndFeel.reset();
}

std::unique_ptr<PresetBarSlot> ScalableMultiPageOpenGLEditor::createPresetBar (std::unique_ptr<OrvanePage> settingsPage,
                                                                               std::unique_ptr<OrvanePage> libraryPreview,
                                                                               std::unique_ptr<OrvanePage> savePreview)
{
    return std::make_unique<PlainPresetBar> (std::move (settingsPage), std::move (libraryPreview), std::move (savePreview));
}

// A point inside a display takes the first such display; a point outside them all, as in a gap
// between screens, falls back to the nearest centre. The result points into the list passed in, so
// it must not be kept once that list changes.
const juce::Displays::Display*
ScalableMultiPageOpenGLEditor::findDisplayFor (const juce::Array<juce::Displays::Display>& displays, juce::Point<int> point)
{
    for (const auto& d : displays)
        if (d.totalArea.contains (point))
            return &d;

    const juce::Displays::Display* nearest = nullptr;
    double best = 0.0;
    for (const auto& d : displays)
    {
        const auto distance = d.totalArea.getCentre().toDouble().getDistanceFrom (point.toDouble());
        // best starts at 0, so the null test is what lets the first display in; after that "<="
        // lets a later display win a tie.
        if (nearest == nullptr || distance <= best)
        {
            nearest = &d;
            best = distance;
        }
    }
    return nearest;
}

// The smaller of the two fits wins. For a 1000 x 500 design on a 1920 x 1030 user area, the height
// allows floor (875.5) / 500 = 1.75 and the width 1.92, so the answer is 1.75.
float ScalableMultiPageOpenGLEditor::largestScaleFor (const juce::Displays::Display* display, float width, float height)
{
    if (display == nullptr)
        return 1.0f;
    const auto area = display->userArea;
    return juce::jmin (std::floor (0.85f * static_cast<float> (area.getHeight())) / height,
                       static_cast<float> (area.getWidth()) / width);
}

juce::Point<int> ScalableMultiPageOpenGLEditor::sizeForScale (float scale, float lowest, float highest, float width, float height)
{
    // On a display too small for the lowest scale, highest falls below lowest; jmax then lets
    // lowest win and keeps the range valid for jlimit. Limits of 0.5 and 0.4 give 0.5.
    const auto limited = juce::jlimit (lowest, juce::jmax (lowest, highest), scale);
    // Truncated, as the editor is sized when it opens (767 x 0.5 is 383 either way), with
    // a thousandth of a pixel of slack: a scale read back from a width (753 / 940) gives
    // that width again, not one pixel less.
    const auto whole = [limited] (float side) { return static_cast<int> (std::floor (side * limited + 0.001f)); };
    return { whole (width), whole (height) };
}

void ScalableMultiPageOpenGLEditor::setSizeLimitsForScales (float lowest, float highest)
{
    // The limits are whole sizes at those scales, cut as every size of the editor is, so
    // the largest limit is the size the largest scale asks for and not a pixel less.
    const auto smallest = sizeForScale (lowest, lowest, lowest, baseWidth, baseHeight);
    const auto biggest = sizeForScale (highest, highest, highest, baseWidth, baseHeight);
    constrainer.setSizeLimits (smallest.x, smallest.y, biggest.x, biggest.y);
}

float ScalableMultiPageOpenGLEditor::maximumScale() const
{
    const auto range = uiScaleRange (orvaneProcessor);
    if (const auto* display = findEditorDisplay())
        return juce::jmin (range.end, largestScaleFor (display, baseWidth, baseHeight));
    // Without a display the parameter's own end is the limit, not the 1 that largestScaleFor
    // returns for null.
    return range.end;
}

const juce::Displays::Display* ScalableMultiPageOpenGLEditor::findEditorDisplay() const
{
    // Until the editor is on screen its bounds say nothing about the display it will use, so the
    // origin stands in for its centre.
    const auto centre = constructing || ! isShowing() ? juce::Point<int>() : getScreenBounds().getCentre();
    return findDisplayFor (juce::Desktop::getInstance().getDisplays().displays, centre);
}

void ScalableMultiPageOpenGLEditor::resized()
{
    const auto w = getWidth(), h = getHeight();
    if (resizeCorner != nullptr)
        resizeCorner->setBounds (w - 26, h - 26, 26, 26);
    if (syncOverlay != nullptr)
        syncOverlay->setBounds (0, 0, w, h);

    // Runs on each resize, since the window may have moved to another display and its largest
    // scale with it.
    if (! constructing)
    {
        const auto range = uiScaleRange (orvaneProcessor);
        // One scale bounds both sides, so the fixed aspect ratio never pushes the other
        // side past the display.
        const auto largest = maximumScale();
        setSizeLimitsForScales (range.start, largest);
        constrainer.setFixedAspectRatio (static_cast<double> (baseWidth) / static_cast<double> (baseHeight));

        // The width alone gives the scale, as the fixed ratio ties the height to it: with a base
        // width of 940, a width of 1410 is scale 1.5.
        auto scale = static_cast<float> (w) / baseWidth;
        scale = scale < range.start ? range.start : juce::jmin (range.end, scale);
        if (orvaneProcessor.uiScaleParameter != nullptr && ! resizingToScale)
            orvaneProcessor.uiScaleParameter->setPlainValueNotifyingHost (scale);
    }

    const auto barHeight = navigationBarHeight (w, h, baseWidth, baseHeight);
    if (navBar != nullptr)
        navBar->setBounds (0, 0, w, barHeight);
    if (currentPage != nullptr)
        currentPage->setBounds (0, barHeight, w, h - barHeight);
}

void ScalableMultiPageOpenGLEditor::initialiseUI (bool openGL)
{
    // createMainPage takes no role; mainPageSetup reads this member when the page asks for its
    // setup. It must therefore be set before each build, and is put back to live after the
    // previews.
    roleOfNextMainPage = MainPageRole::live;
    mainPage = createMainPage (openGL);
    auto settingsPage = createSettingsPage();
    roleOfNextMainPage = MainPageRole::preview;
    auto libraryPreview = createMainPage (false);
    auto savePreview = createMainPage (false);
    roleOfNextMainPage = MainPageRole::live;

    if (navBar != nullptr)
        navBar->removeListener (this);
    navBar = std::make_unique<OrvaneNavBar> (
        &orvaneProcessor, createPresetBar (std::move (settingsPage), std::move (libraryPreview), std::move (savePreview)));
    addAndMakeVisible (*navBar);
    // JUCE sends no look change when a child is added, so the bar is told once it can find the
    // editor's look through its parent.
    navBar->sendLookAndFeelChange();
    navBar->addListener (this);

    showMainPage();
    resized();

    tooltipWindow->setMillisecondsBeforeTipAppears (1400);
    tooltipWindow->setLookAndFeel (lookAndFeel.get());
}

MainPageSetup ScalableMultiPageOpenGLEditor::mainPageSetup (bool openGLPage)
{
    // A page is offered OpenGL only together with a renderer: without an attached context, asking
    // for true still yields a null renderer and false.
    auto* renderer = getOpenGLContext() != nullptr ? static_cast<ManagedOpenGLRenderer*> (this) : nullptr;
    return { *this, roleOfNextMainPage, renderer, openGLPage && renderer != nullptr, &pageNotices };
}

// The order matters: the old page is detached before it loses its navigator, and the new one gets
// its navigator last, when it is attached, laid out and known to the bar. Showing the current page
// again runs the whole sequence, so its hide and show work runs too.
void ScalableMultiPageOpenGLEditor::showPage (OrvanePage* page)
{
    if (page == nullptr)
        return;
    if (currentPage != nullptr)
    {
        removeChildComponent (currentPage);
        currentPage->clearNavigator();
    }
    // Set before resized, which lays out whatever currentPage points at.
    currentPage = page;
    page->setVisible (true);
    addChildComponent (page);
    // Pages go behind the navigation bar's neighbours: the overlay and the corner stay in front.
    page->toBack();
    // While detached, the page was not a child of the editor and missed any look change sent in
    // that time.
    page->sendLookAndFeelChange();
    resized();
    if (navBar != nullptr)
        navBar->setCurrentPage (page, page == mainPage.get());
    page->setNavigator (this);
}

void ScalableMultiPageOpenGLEditor::showMainPage()
{
    if (mainPage != nullptr)
        showPage (mainPage.get());
}

void ScalableMultiPageOpenGLEditor::setControlHighlight (juce::AudioProcessorEditor::ParameterControlHighlightInfo info)
{
    const auto& parameters = orvaneProcessor.getParameters();
    if (! juce::isPositiveAndBelow (info.parameterIndex, parameters.size()))
        return;
    auto* parameter = dynamic_cast<OrvaneParameter*> (parameters[info.parameterIndex]);
    if (parameter == nullptr)
        return;
    parameter->highlighted = info.isHighlighted;
    parameter->highlightColour = info.suggestedColour;
    if (currentPage != nullptr)
        currentPage->repaint();
    // Buffered controls keep a cached image until they themselves are repainted.
    repaintControlsOf (*this, info.parameterIndex);
}

// Walks the whole tree below parent, so several controls bound to one parameter are all repainted,
// those in the navigation bar included.
void ScalableMultiPageOpenGLEditor::repaintControlsOf (juce::Component& parent, int parameterIndex)
{
    for (auto* child : parent.getChildren())
    {
        if (const auto* parameter = parameterOfControl (*child);
            parameter != nullptr && parameter->getParameterIndex() == parameterIndex)
            child->repaint();
        repaintControlsOf (*child, parameterIndex);
    }
}

int ScalableMultiPageOpenGLEditor::getControlParameterIndex (juce::Component& control)
{
    if (const auto* parameter = parameterOfControl (control))
        return parameter->getParameterIndex();
    return -1;
}

void ScalableMultiPageOpenGLEditor::applyColourScheme()
{
    if (orvaneProcessor.colourSchemeParameter != nullptr)
        lookAndFeel->setColourScheme (orvaneProcessor.colourSchemeParameter->getIndex());
}

void ScalableMultiPageOpenGLEditor::applyScale()
{
    // Only notes the wish; applyRequestedSize reads the parameter when the resize is due, so a run
    // of changes ends at the latest value.
    parameterResize.request();
}

void ScalableMultiPageOpenGLEditor::applyRequestedSize()
{
    // A resize draws: a hidden editor keeps the request for when it is shown.
    if (! parameterResize.isPending() || ! isShownOnScreen())
        return;
    const auto scale = WidgetDrawing::scaleOf (orvaneProcessor.uiScaleParameter);
    const auto lowest = uiScaleRange (orvaneProcessor).start, highest = maximumScale();
    const auto wanted = sizeForScale (scale, lowest, highest, baseWidth, baseHeight);
    if (! parameterResize.takeDue ({ getWidth(), getHeight() }, wanted))
        return;
    // A size the scale asked for leaves the scale as it is (writing back the rounded
    // size would move it and ask for another pixel); a limited one writes the limit back.
    const juce::ScopedValueSetter<bool> fromScale (resizingToScale, scale >= lowest && scale <= highest);
    // setSize calls resized before it returns, while the flag still holds. With a base width of
    // 767, scale 0.5 gives 383 pixels; writing 383 / 767 back would move the parameter to about
    // 0.4993.
    setSize (wanted.x, wanted.y);
}

void ScalableMultiPageOpenGLEditor::applyEditorNotices()
{
    const auto notices = orvaneProcessor.editorNotices.takeAll();
    if (notices.isEmpty())
        return;
    // An applied state may carry another scheme and scale, whichever parameters it moved.
    const auto restored = notices.contains (EditorNotice::stateRestored);
    if (restored || notices.contains (EditorNotice::colourScheme))
    {
        applyColourScheme();
        sendLookAndFeelChange();
    }
    if (restored || notices.contains (EditorNotice::uiScale))
        applyScale();
    // Pages hear of the notices last, when the new colours are already in place.
    pageNotices.deliver (notices);
}

void ScalableMultiPageOpenGLEditor::timerCallback()
{
    // Comes before the managed timers, so a resize noted here is already pending when
    // applyRequestedSize runs.
    applyEditorNotices();
    updateShownState();
    ManagedTimerSource::timerCallback();
    // The displays that found something new during this tick share one frame, the
    // frame the tick's last repaints ask for when there were any.
    drawRequestedFrame (didLastTickRepaint());
}

void ScalableMultiPageOpenGLEditor::updateShownState()
{
    const auto onScreen = ! WindowVisibility::isHiddenWindow (*this);
    // Acts only on a change, so the full repaint comes once per return to the screen and not on
    // every tick.
    if (onScreen == areTicksShown())
        return;
    setTicksShown (onScreen);
    setDrawingPaused (! onScreen);
    if (onScreen)
        repaint();
}

void ScalableMultiPageOpenGLEditor::managedTimerCallback()
{
    applyRequestedSize();
    checkSyncResult();
}

// Runs on every tick, so the key of code and payload version keeps one failure from opening the
// overlay again; a failure with another key shows anew.
void ScalableMultiPageOpenGLEditor::checkSyncResult()
{
    if (orvaneProcessor.presetManager == nullptr)
        return;
    const auto result = orvaneProcessor.presetManager->getSyncResult();
    if (result.kind != FactorySyncResult::failed)
        return;
    const auto key = SyncErrorOverlay::makeSyncKey (result.code, result.payloadVersion);
    if (key == shownSyncKey)
        return;
    // An acknowledgement is kept in the settings file, so a new editor does not show the same
    // failure either.
    if (orvaneProcessor.settingsFile.getValue (SyncErrorOverlay::acknowledgedKey) == key)
        return;
    shownSyncKey = key;

    if (syncOverlay == nullptr)
    {
        syncOverlay = std::make_unique<SyncErrorOverlay> (orvaneProcessor.uiScaleParameter);
        // The overlay is reused for later failures, so the handler reads shownSyncKey when it is
        // called and stores the key on show then, not the one from when the overlay was built.
        syncOverlay->onAcknowledge = [this] {
            orvaneProcessor.settingsFile.setValue (SyncErrorOverlay::acknowledgedKey, shownSyncKey);
        };
        // Added hidden, and made visible only once it has its bounds and result.
        addChildComponent (*syncOverlay);
        syncOverlay->sendLookAndFeelChange();
    }
    syncOverlay->setBounds (getLocalBounds());
    syncOverlay->setResult (result);
    syncOverlay->setVisible (true);
    syncOverlay->toFront (false);
    // setBounds calls resized only when the size changes, so an overlay of unchanged size needs
    // this call to lay out the new result.
    syncOverlay->resized();
}
