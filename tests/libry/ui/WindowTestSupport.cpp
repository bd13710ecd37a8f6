#include "WindowTestSupport.h"

#include <dlfcn.h>

namespace rytest
{
juce::String compareWithReference (const juce::Image& snapshot, const juce::String& name, int tolerance)
{
    const auto folder = juce::File (RY_REFERENCE_IMAGES);
    const auto file = folder.getChildFile (name + ".png");

    if (juce::SystemStats::getEnvironmentVariable ("RY_UPDATE_REFERENCE_IMAGES", {}).isNotEmpty())
    {
        folder.createDirectory();
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (snapshot, out);
        return {};
    }

    const auto reference = juce::ImageFileFormat::loadFrom (file);

    if (! reference.isValid())
        return "no reference image " + file.getFullPathName();

    if (reference.getWidth() != snapshot.getWidth() || reference.getHeight() != snapshot.getHeight())
        return "size " + juce::String (snapshot.getWidth()) + "x" + juce::String (snapshot.getHeight()) + ", reference "
               + juce::String (reference.getWidth()) + "x" + juce::String (reference.getHeight());

    int off = 0;

    for (int y = 0; y < snapshot.getHeight(); ++y)
        for (int x = 0; x < snapshot.getWidth(); ++x)
        {
            const auto a = snapshot.getPixelAt (x, y), b = reference.getPixelAt (x, y);
            const auto d = juce::jmax (std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                                       std::abs (a.getBlue() - b.getBlue()));

            if (d > tolerance)
                ++off;
        }

    const auto allowed = snapshot.getWidth() * snapshot.getHeight() / 200;

    if (off > allowed)
    {
        const auto failed = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (name + "-actual.png");
        failed.deleteFile();
        juce::FileOutputStream out (failed);
        juce::PNGImageFormat().writeImageToStream (snapshot, out);
        return juce::String (off) + " pixels differ (" + juce::String (allowed) + " allowed); see " + failed.getFullPathName();
    }

    return {};
}

void holdWindowManagerAtoms()
{
    static void* display = [] () -> void* {
        auto* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);

        if (x11 == nullptr)
            return nullptr;

        using OpenDisplay = void* (*) (const char*);
        using InternAtom = unsigned long (*) (void*, const char*, int);
        auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (x11, "XOpenDisplay"));
        auto internAtom = reinterpret_cast<InternAtom> (dlsym (x11, "XInternAtom"));

        if (openDisplay == nullptr || internAtom == nullptr)
            return nullptr;

        auto* d = openDisplay (nullptr);

        if (d == nullptr)
            return nullptr;

        for (auto* name :
             { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_PING",
               "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_STATE",
               "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_SKIP_TASKBAR",
               "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_CLOSE",
               "_NET_WM_ACTION_FULLSCREEN", "_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_RESIZE", "_NET_FRAME_EXTENTS",
               "_NET_WORKAREA", "_MOTIF_WM_HINTS", "_WIN_HINTS", "KWM_WIN_DECORATION", "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE" })
            internAtom (d, name, 0);

        return d;
    }();

    juce::ignoreUnused (display);
}

void click (juce::Component& component, juce::Point<int> position)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto at = position.toFloat();
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent down (source, at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f,
                                 0.0f, &component, &component, now, at, now, 1, false);
    component.mouseDown (down);
    const juce::MouseEvent up (source, at, juce::ModifierKeys(), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now, at,
                               now, 1, false);
    component.mouseUp (up);
}
} // namespace rytest
