/*
 * Works out where a component lies on its OpenGL surface, at which scale and in which colours it
 * draws, and prepares the GL state for it. Placement carries the result between threads: update
 * stores a logical area on the message thread, and physicalArea converts it while the context is
 * current. The converted rectangle has the form beginLegacyDrawing takes.
 */
#include "DisplaySurface.h"

#include "editor/ManagedOpenGLComponent.h"
#include "editor/ManagedOpenGLRenderer.h"

#include <gui/WidgetDrawing.h>
#include <juce_opengl/juce_opengl.h>

namespace DisplaySurface
{
float desktopScaleFor (const juce::Component& component)
{
    // Without a connection to a display server there is no display list at all.
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    if (displays.displays.isEmpty())
        return 1.0f;
    const auto* display = displays.getDisplayForPoint (component.getScreenPosition());
    if (display == nullptr)
        display = displays.getPrimaryDisplay();
    return display != nullptr ? juce::jmax (1.0f, static_cast<float> (display->scale)) : 1.0f;
}

juce::Colour mixedTextColour (const juce::Component& component, float mix)
{
    const auto text = component.findColour (0x20000001);
    const auto background = component.findColour (0x20000000);
    // Mixed no further than small letters still read: thin strokes drawn antialiased
    // never reach their full colour, so the colour as set keeps a margin over the
    // 4.5 : 1 a reader needs.
    return WidgetDrawing::secondaryTextColour (text, background, mix, WidgetDrawing::minimumSetContrast);
}

void toClearColour (juce::Colour colour, float (&rgba)[4]) noexcept
{
    // Over 255, so that white stays white and an opaque scheme colour stays opaque.
    rgba[0] = colour.getRed() / 255.0f;
    rgba[1] = colour.getGreen() / 255.0f;
    rgba[2] = colour.getBlue() / 255.0f;
    rgba[3] = colour.getAlpha() / 255.0f;
}

juce::Rectangle<int> openGLArea (const juce::Component& component, const ManagedOpenGLComponent& display)
{
    const auto* renderer = display.getRenderer();
    const auto* context = renderer != nullptr ? renderer->getOpenGLContext() : nullptr;
    const auto* surface = context != nullptr ? context->getTargetComponent() : nullptr;
    // The surface may be the component itself or one of its ancestors. With another surface, or
    // none, there is no common origin to convert to, so the local bounds are returned unflipped.
    if (surface == nullptr || ! (surface == &component || surface->isParentOf (&component)))
        return component.getLocalBounds();
    const auto area = surface->getLocalArea (&component, component.getLocalBounds());
    // OpenGL counts y upward. On a surface 400 high, a component at y 50 with height 100 has its
    // bottom at 150 and so gets y 250.
    return area.withY (surface->getHeight() - area.getBottom());
}

float currentRenderingScale()
{
    const auto* context = juce::OpenGLContext::getCurrentContext();
    return context != nullptr ? static_cast<float> (context->getRenderingScale()) : 1.0f;
}

void beginLegacyDrawing (juce::Rectangle<int> area)
{
    using namespace juce::gl;
    // Program 0 selects the fixed-function pipeline. With buffer 0 bound, vertex pointers are read
    // as client memory addresses rather than as offsets into a buffer left bound.
    glUseProgram (0);
    glBindBuffer (GL_ARRAY_BUFFER, 0);
    glBindBuffer (GL_ELEMENT_ARRAY_BUFFER, 0);
    glDisable (GL_TEXTURE_2D);
    glShadeModel (GL_SMOOTH);
    glDisable (GL_DEPTH_TEST);
    glEnable (GL_BLEND);
    glBlendFunc (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glMatrixMode (GL_PROJECTION);
    glLoadIdentity();
    // Projection and viewport span the same rectangle, so one unit is one physical pixel and
    // vertices take surface coordinates: with area x 100, the left edge is x = 100, not 0. The
    // area must not be empty, as glOrtho rejects equal edges.
    glOrtho (area.getX(), area.getRight(), area.getY(), area.getBottom(), 0.0, 0.1);
    glMatrixMode (GL_MODELVIEW);
    glLoadIdentity();
    glViewport (area.getX(), area.getY(), area.getWidth(), area.getHeight());
}
void redraw (juce::Component& component, ManagedOpenGLComponent& display, bool openGLMode)
{
    if (! openGLMode)
        component.repaint();
    else if (auto* renderer = display.getRenderer())
        renderer->requestFrame();
}

bool Placement::update (const juce::Component& component, const ManagedOpenGLComponent& display)
{
    const auto newArea = openGLArea (component, display);
    const auto nowShowing = component.isShowing();
    const auto moved = newArea != area || nowShowing != showing;
    area = newArea;
    showing = nowShowing;
    return moved;
}

juce::Rectangle<int> Placement::physicalArea() const
{
    // Scaled here and not in update, because the scale comes from the context current on the
    // calling thread. At 1.5, (10, 20, 100, 50) becomes (15, 30, 150, 75).
    return (area.toFloat() * currentRenderingScale()).toNearestInt();
}
} // namespace DisplaySurface
