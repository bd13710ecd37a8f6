#pragma once

#include <editor/mainpage/MainPageMessages.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

/** Turns parameter changes into messages for a page: a row names a parameter and the
    message its change sets off. Parameter listeners run on whichever thread sets the
    parameter, the audio thread included (hosts deliver automation inside their process
    call), so the listener only looks the parameter up and sets the message's bit in an
    atomic set: it never locks, allocates or posts. A timer on the message thread takes
    the set every deliveryIntervalMs and hands each message to the page once, however
    many changes set it since.

    The rows are fixed at construction, before the table starts listening, and never
    change, so the lookup needs no lock. The first row that names a parameter wins.

    The table listens to each parameter of its rows, not to the processor: JUCE walks a
    processor's own listeners without a lock when a value arrives, so adding one while
    the audio thread delivers automation (an editor opening during playback) would race
    it; a parameter's listeners are guarded by the parameter's lock. */
class ParameterMessageTable : private juce::AudioProcessorParameter::Listener, private juce::Timer
{
public:
    static constexpr int deliveryIntervalMs = 10;

    struct Row
    {
        const juce::AudioProcessorParameter* parameter = nullptr; // rows without one never match
        MainPageMessage message = MainPageMessage::count;
    };

    /** Where the messages go, on the message thread. */
    struct Receiver
    {
        virtual ~Receiver() = default;
        virtual void parameterMessage (MainPageMessage message) = 0;
    };

    /** Starts listening to the rows' parameters (of processor); delivers to receiver.
        Both outlive the table. Message thread. */
    ParameterMessageTable (juce::AudioProcessor& processor, Receiver& receiver, std::vector<Row> rows);
    /** Stops listening; nothing is delivered after it returns. Message thread. */
    ~ParameterMessageTable() override;

    /** The message of the first row naming the parameter with this host index, if any.
        Any thread. */
    std::optional<MainPageMessage> messageFor (int parameterIndex) const noexcept;

    /** Hands every message set since the last delivery to the receiver, in the order of
        MainPageMessage. Message thread; the timer calls it. */
    void deliverPending();

    /** One row per parameter, all with message; null parameters are left out. */
    template <typename Parameters>
    static void addRows (std::vector<Row>& rows, const Parameters& parameters, MainPageMessage message)
    {
        for (const auto* parameter : parameters)
            if (parameter != nullptr)
                rows.push_back ({ parameter, message });
    }

private:
    void parameterValueChanged (int parameterIndex, float) override;
    void parameterGestureChanged (int, bool) override {}
    void timerCallback() override { deliverPending(); }

    static_assert ((unsigned) MainPageMessage::count <= 32, "one bit per message");

    Receiver& receiver;
    /** The distinct parameters listened to. */
    std::vector<juce::AudioProcessorParameter*> listenedTo;
    /** Host index of each row's parameter (-1 without one), taken once at construction. */
    std::vector<std::pair<int, MainPageMessage>> indexedRows;
    std::atomic<std::uint32_t> pending { 0 };

    JUCE_DECLARE_NON_COPYABLE (ParameterMessageTable)
};
