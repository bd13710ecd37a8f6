// Runs the same measurement twice, each time with a newly loaded plug-in, first with the OpenGL
// parameter off and then on. Within a run an audio thread feeds noise to the plug-in while the
// main thread pumps messages inside measure(), which is both the event loop and the stopwatch. The
// CPU figure covers the whole process, audio thread and polling included, so the gap between shown
// and hidden says more about drawing than either number alone. The editor is closed and the audio
// thread joined before the plug-in is released.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
// What an open editor costs its host: a built plug-in's editor on a window of this
// host, audio running, the process's CPU time measured while the window is shown and
// while it is unmapped (minimised), in software and OpenGL drawing.
#include "hosting/PluginHost.h"

#include <sys/resource.h>

#include <atomic>
#include <cstdlib>
#include <iostream>
#include <thread>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
const char* usage = R"(usage: orvane-editor-cost --plugin <bundle> [--seconds <s>]

Opens the editor of the .vst3 bundle on a window of this host (an X display is
needed) with audio running on a thread of its own, once with "Use OpenGL" off and
once on, and prints the process's CPU use (percent of one core) while the window
is shown and while it is unmapped. Point HOME at a scratch folder. On a machine
whose OpenGL is a software rasteriser the editor draws in software unless
ORVANE_ALLOW_SOFTWARE_OPENGL=1 is set.
)";

double cpuSeconds()
{
    // Sums user and system time over all threads of the process, so work on several cores adds up
    // and the percentage can pass 100.
    rusage resources {};
    getrusage (RUSAGE_SELF, &resources);
    const auto seconds = [] (const timeval& t) { return (double) t.tv_sec + (double) t.tv_usec * 1.0e-6; };
    return seconds (resources.ru_utime) + seconds (resources.ru_stime);
}

/** Runs the host's messages for the time and returns the CPU use over it, in percent of one core. */
double measure (double seconds)
{
    const auto cpuStart = cpuSeconds();
    const auto start = juce::Time::getMillisecondCounterHiRes();
    while (juce::Time::getMillisecondCounterHiRes() - start < seconds * 1000.0)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    // The elapsed time is measured again because the last message may run past the deadline. For
    // example, 0.6 s of CPU over 5 s of wall time gives 12 %.
    const auto wall = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
    return 100.0 * (cpuSeconds() - cpuStart) / wall;
}

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    // Returns the first exact match on the name, or null if there is none, in which case main
    // leaves the plug-in's setting as it is.
    for (auto* p : plugin.getParameters())
        if (p->getName (100) == name)
            return p;
    return nullptr;
}
} // namespace

int main (int argc, char** argv)
{
    // Has to be set before the initialiser below, which is when JUCE looks at whether it runs as
    // an application.
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return nullptr; };
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    juce::File bundle;
    double seconds = 5.0;
    // Arguments are read in pairs: a last option without a value is ignored, and so is an unknown
    // pair. Seconds are clamped, so 0.1 or text that is not a number becomes 0.5.
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const juce::String arg (argv[i]), value (argv[i + 1]);
        if (arg == "--plugin")
            bundle = juce::File::getCurrentWorkingDirectory().getChildFile (value);
        else if (arg == "--seconds")
            seconds = juce::jlimit (0.5, 600.0, value.getDoubleValue());
    }
    if (bundle == juce::File())
    {
        std::cerr << usage;
        return 2;
    }

    for (const auto openGL : { false, true })
    {
        juce::String error;
        auto plugin = hosting::loadPlugin (bundle, 48000.0, 512, error);
        if (plugin == nullptr)
        {
            std::cerr << "orvane-editor-cost: " << error << "\n";
            return 1;
        }
        // Set before the editor is created, so that it opens with the drawing mode already chosen.
        if (auto* useOpenGL = findParameter (*plugin, "Use OpenGL"))
            useOpenGL->setValueNotifyingHost (openGL ? 1.0f : 0.0f);

        // Shared with the audio thread, which captures it and the plug-in by reference; both must
        // outlive that thread.
        std::atomic<bool> running { true };
        std::thread audio ([&] {
            juce::AudioBuffer<float> buffer (std::max (2, plugin->getTotalNumOutputChannels()), 512);
            juce::MidiBuffer midi;
            // The fixed seed gives both runs the same noise sequence.
            juce::Random random (1);
            while (running.load())
            {
                // Refilled for each block because processBlock writes its output over the input.
                // Samples lie from -0.5 up to just below 0.5.
                for (int c = 0; c < buffer.getNumChannels(); ++c)
                    for (int s = 0; s < buffer.getNumSamples(); ++s)
                        buffer.setSample (c, s, random.nextFloat() - 0.5f);
                plugin->processBlock (buffer, midi);
                // Real time: one block of 512 samples at 48 kHz.
                std::this_thread::sleep_for (std::chrono::microseconds (10667));
            }
        });

        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        juce::Component window ("Host window");
        window.setSize (editor->getWidth(), editor->getHeight());
        window.addAndMakeVisible (*editor);
        window.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        window.setVisible (true);
        measure (2.0); // the editor settles

        const auto shown = measure (seconds);
        auto* peer = window.getPeer();
        auto* display = juce::XWindowSystem::getInstance()->getDisplay();
        const auto handle = reinterpret_cast<::Window> (peer->getNativeHandle());
        // Unmaps the window at the X server instead of calling setVisible, so the JUCE component
        // still counts as visible and learns of the change only through X events, as it would when
        // a window manager minimises it.
        juce::X11Symbols::getInstance()->xUnmapWindow (display, handle);
        // Waits until the server has carried out the unmapping; False keeps the queued events for
        // the message loop to deliver.
        juce::X11Symbols::getInstance()->xSync (display, False);
        // The result is discarded: this half second lets the editor react to the events, so the
        // transition does not count as hidden time.
        measure (0.5);
        const auto hidden = measure (seconds);
        juce::X11Symbols::getInstance()->xMapWindow (display, handle);
        juce::X11Symbols::getInstance()->xSync (display, False);
        measure (0.5);

        std::cout << (openGL ? "OpenGL  " : "software") << ": shown " << juce::String (shown, 1) << " %, hidden "
                  << juce::String (hidden, 1) << " % of one core\n";

        // The order matters: the editor closes while the plug-in is alive, then the flag stops the
        // audio loop and join() waits for its last block. Leaving the loop body with the thread
        // unjoined would end the program.
        hosting::closeHostedEditor (*plugin, editor);
        running = false;
        audio.join();
        // Gives messages still queued after closing a chance to run before the plug-in is
        // destroyed at the end of this pass.
        measure (0.3);
    }
    return 0;
}
