#pragma once

#include "core/MessagePump.h"
#include "support/ParameterAccess.h"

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
