#pragma once

#include "core/processor/OrvaneAudioProcessor.h"

#include <type_traits>

/** A product processor as a host gets it from createPluginFilter. Its destructor runs
    before the product's own, so the message thread is held still from the very first
    step of the instance's destruction (OrvaneAudioProcessor::beginDestruction): no
    timer, action message or posted call of the product can run while the product's
    members go, whatever the product's destructor does. Every product's
    createPluginFilter is generated with this wrapper (orvane_add_plugin's PROCESSOR). */
template <typename Product> class HostedProcessor final : public Product
{
public:
    static_assert (std::is_base_of_v<OrvaneAudioProcessor, Product>, "a product derives from OrvaneAudioProcessor");

    using Product::Product;

    /** Whichever thread the host destroys its instances on; never with the product's
        state lock held. */
    ~HostedProcessor() override { this->beginDestruction(); }
};
