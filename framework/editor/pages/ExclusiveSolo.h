#pragma once

#include <gui/FilledToggleButton.h>

#include <array>
#include <memory>

class FilterbankAudioProcessor;

/** The band pages' solo rule: a plain press (no shift or command) on one of the solo
    buttons switches every other band's solo off first, each change as one host gesture,
    so the button's own click leaves that band alone soloed. Returns
    true when the press was on a solo button and the rule applied. Message thread. */
bool switchOffOtherSolos (const juce::MouseEvent& press, const std::array<std::unique_ptr<FilledToggleButton>, 26>& soloButtons,
                          FilterbankAudioProcessor& processor);
