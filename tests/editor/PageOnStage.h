#pragma once

#include "core/MessagePump.h"
#include "core/TestProcessors.h"

#include <gui/ManagedTimerSource.h>
#include <gui/OrvaneLookAndFeel.h>

#include <gtest/gtest.h>

#include <memory>

/** A page on a 1000 × 400 stage with the maker's look-and-feel, drawing in software, on a
    processor of its own under a test home; the page goes first, then the stage lets go of
    the look-and-feel, then the processor goes. */
template <typename Processor, typename Page> struct PageOnStage : ::testing::Test
{
    ScopedTestHome home;
    std::unique_ptr<Processor> processor = std::make_unique<Processor>();
    ManagedTimerSource timers;
    OrvaneLookAndFeel lookAndFeel { nullptr };
    juce::Component stage;
    std::unique_ptr<Page> page;

    /** Shows the stage and puts the page on it, filling it, in place of any page before. */
    void place (std::unique_ptr<Page> newPage)
    {
        stage.setLookAndFeel (&lookAndFeel);
        stage.setBounds (0, 0, 1000, 400);
        stage.setVisible (true);
        page = std::move (newPage);
        stage.addAndMakeVisible (*page);
        page->setBounds (stage.getLocalBounds());
    }

    ~PageOnStage() override
    {
        page.reset();
        stage.setLookAndFeel (nullptr);
        pumpMessages (10);
        processor.reset();
    }
};
