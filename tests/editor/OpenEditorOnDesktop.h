#pragma once

#include "core/MessagePump.h"
#include "support/ParameterAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

/** A product's editor on the X display as a host opens it: with "Use OpenGL" set as
    asked, on the desktop, once its pages exist (the OpenGL test has decided) and a
    few ticks have run. Message thread. */
template <typename Editor, typename Processor> std::unique_ptr<Editor> openEditorOnDesktop (Processor& processor, bool openGL)
{
    parameter_access::set (processor, "useOGL", openGL ? 1.0f : 0.0f);
    auto editor = std::make_unique<Editor> (processor);
    editor->setVisible (true);
    editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    pumpMessagesUntil ([&] { return editor->getMainPage() != nullptr; });
    pumpMessages (60);
    return editor;
}

/** The UI scale the editor shows for the one asked: that scale, or the largest the
    editor's display holds when that is smaller (85 % of the user area's height in whole
    pixels, and all of its width). */
inline float shownScale (const juce::Component& editor, float designWidth, float designHeight, float scale)
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (editor.getScreenBounds());
    if (display == nullptr)
        return scale;
    const auto area = display->userArea;
    const auto fitting = std::min (std::floor (0.85f * static_cast<float> (area.getHeight())) / designHeight,
                                   static_cast<float> (area.getWidth()) / designWidth);
    return std::min (scale, fitting);
}

/** The editor has exactly the design size times the UI scale it shows (shownScale), in
    whole pixels with the fractions cut. A window opened a step too small or too large
    fails. */
inline void expectSizedForScale (const juce::Component& editor, float designWidth, float designHeight, float scale)
{
    ASSERT_NE (juce::Desktop::getInstance().getDisplays().getDisplayForRect (editor.getScreenBounds()), nullptr);
    const auto shown = shownScale (editor, designWidth, designHeight, scale);
    EXPECT_EQ (editor.getWidth(), static_cast<int> (std::floor (designWidth * shown + 0.001f)));
    const auto height = static_cast<int> (std::floor (designHeight * shown + 0.001f));
    if (shown < scale)
    {
        // Held by the display, the fixed aspect ratio takes the height from the cut width.
        EXPECT_NEAR (editor.getHeight(), height, 1);
    }
    else
    {
        EXPECT_EQ (editor.getHeight(), height);
    }
}
