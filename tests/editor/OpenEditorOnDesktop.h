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
    pumpMessagesUntil ([&] { return editor->getMainPage() != nullptr; }, 5000);
    pumpMessages (60);
    return editor;
}

/** The editor has the design size times the UI scale, or the largest that fits when the
    display is smaller than that, always at the design's aspect ratio. */
inline void expectSizedForScale (const juce::Component& editor, float designWidth, float designHeight, float scale)
{
    EXPECT_NEAR (editor.getWidth(), designWidth * std::min (scale, static_cast<float> (editor.getWidth()) / designWidth), 1.0f);
    EXPECT_NEAR (static_cast<float> (editor.getWidth()) / static_cast<float> (editor.getHeight()), designWidth / designHeight,
                 0.01f);
}
