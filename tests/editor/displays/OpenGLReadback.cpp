/*
 * Renders a display once on JUCE's OpenGL thread and hands the pixels to the message thread as an
 * image. The renderer fills its pixel buffer and size during the frame, then raises an atomic
 * flag. The caller pumps messages until it sees that flag, detaches the context, and only then
 * converts the buffer.
 */
#include "OpenGLReadback.h"

#include "core/MessagePump.h"

#include <atomic>
#include <vector>

namespace
{
class ReadbackRenderer : public juce::OpenGLRenderer
{
public:
    ReadbackRenderer (ManagedOpenGLComponent& shown, juce::Colour clear) : display (shown), background (clear) {}

    void newOpenGLContextCreated() override {}
    void openGLContextClosing() override {}

    void renderOpenGL() override
    {
        using namespace juce::gl;
        auto* context = juce::OpenGLContext::getCurrentContext();
        // JUCE starts the render thread inside attachTo, before the context has stored
        // its attachment: a first frame can come while the context names no target yet.
        // That frame is passed over and another asked for.
        auto* target = context->getTargetComponent();
        if (target == nullptr)
        {
            context->triggerRepaint();
            return;
        }
        // Component sizes are logical, the framebuffer is in physical pixels: 300 x 200 at scale
        // 1.5 is read as 450 x 300.
        const auto scale = context->getRenderingScale();
        width = juce::roundToInt (target->getWidth() * scale);
        height = juce::roundToInt (target->getHeight() * scale);
        glViewport (0, 0, width, height);
        glClearColor (background.getFloatRed(), background.getFloatGreen(), background.getFloatBlue(), 1.0f);
        glClear (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        display.renderOpenGL();
        pixels.resize (static_cast<size_t> (width * height * 4));
        glPixelStorei (GL_PACK_ALIGNMENT, 1);
        glReadPixels (0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // Set last, so that a thread seeing true also sees the finished pixels, width and height.
        done = true;
    }

    juce::Image toImage() const
    {
        juce::Image image (juce::Image::RGB, width, height, false);
        // With height 3, image row 0 is taken from buffer row 2.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                // OpenGL rows run from the bottom up.
                const auto* p = pixels.data() + 4 * ((height - 1 - y) * width + x);
                image.setPixelAt (x, y, juce::Colour (p[0], p[1], p[2]));
            }
        return image;
    }

    std::atomic<bool> done { false };

private:
    ManagedOpenGLComponent& display;
    const juce::Colour background;
    std::vector<juce::uint8> pixels;
    int width = 0, height = 0;
};
} // namespace

juce::Image readBackOpenGLFrame (juce::Component& window, ManagedOpenGLComponent& display, juce::Colour background, int timeoutMs)
{
    ReadbackRenderer renderer (display, background);
    juce::OpenGLContext context;
    context.setRenderer (&renderer);
    context.setComponentPaintingEnabled (false);
    // Frames come only on request, hence the explicit triggers here and in the renderer.
    context.setContinuousRepainting (false);
    context.attachTo (window);
    context.triggerRepaint();
    const auto answered = pumpMessagesUntil ([&] { return renderer.done.load(); }, timeoutMs);
    // Ends rendering before toImage reads the buffer, which a further frame would overwrite, and
    // before the renderer is destroyed.
    context.detach();
    return answered ? renderer.toImage() : juce::Image();
}
