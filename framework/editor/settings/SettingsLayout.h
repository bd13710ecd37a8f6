#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** Where the settings page's sections put their children: a title across the top,
    then rows of a label spanning a centred 400-unit column with its control at the
    column's right edge. All pure functions of the section size and the UI scale s;
    every scaled length is truncated to whole pixels and every row is clipped to the
    height left, so a short section squeezes its last rows to nothing. */
namespace SettingsLayout
{
struct Section
{
    juce::Rectangle<int> title;
    juce::Rectangle<int> logo;                  ///< Info section only
    std::vector<juce::Rectangle<int>> rows;     ///< label of each row, top to bottom
    std::vector<juce::Rectangle<int>> controls; ///< control of each row
    juce::Rectangle<int> note;                  ///< Graphics section only
};

/** Info: logo, then "Installed version:", status, "User Guide", "Tutorial". */
Section info (int width, int height, float scale);
/** Graphics: "Show meters", "Brightness" (22-unit knob), "OpenGL graphics rendering*",
    "Color scheme", then the note two gaps below. */
Section graphics (int width, int height, float scale);
/** Presets: "Presets folder", "Default settings". */
Section presets (int width, int height, float scale);

/** Unscaled height each section needs to show all its rows. */
inline constexpr float infoHeight = 20.0f + 10.0f + 40.0f + 4 * (10.0f + 20.0f) + 10.0f;
inline constexpr float graphicsHeight = 20.0f + 4 * (16.0f + 20.0f) + 2 * 16.0f + 20.0f + 10.0f;
inline constexpr float presetsHeight = 20.0f + 2 * (16.0f + 20.0f) + 10.0f;

struct NavStrip
{
    juce::Rectangle<int> title;
    juce::Rectangle<int> exit;
};

/** The settings page's navigation strip: the title across a centred 18-unit band,
    the exit button square at its right end. */
NavStrip navStrip (int width, int height, float scale);
} // namespace SettingsLayout
