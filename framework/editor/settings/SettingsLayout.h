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
    juce::Rectangle<int> note;                  ///< Graphics section only: room for two lines
};

/** Info: logo, then "Installed version:", status, "User Guide", "Tutorial". */
Section info (int width, int height, float scale);
/** Graphics: "Show meters", "Brightness" (22-unit knob), "OpenGL graphics rendering*",
    "Color scheme", then one gap below the note: 36 units high, ending where a 20-unit
    row two gaps below would end. */
Section graphics (int width, int height, float scale);
/** Presets: "Presets folder", "Default settings". */
Section presets (int width, int height, float scale);
/** A product's own section: title, then rowCount rows 16 units apart, each control
    130 x 20 units at the row's right end and centred on the row's height (centred on
    the row instead when the row is narrower than the control). */
Section productRows (int width, int height, float scale, int rowCount);

/** Unscaled height each section needs to show all its rows. */
inline constexpr float infoHeight = 20.0f + 10.0f + 40.0f + 4 * (10.0f + 20.0f) + 10.0f;
inline constexpr float graphicsHeight = 20.0f + 4 * (16.0f + 20.0f) + 2 * 16.0f + 20.0f + 10.0f;
inline constexpr float presetsHeight = 20.0f + 2 * (16.0f + 20.0f) + 10.0f;

/** How a settings page stacks its sections: an unscaled top margin, a scaled gap
    before the first section and between sections, and the heights of the Info,
    Graphics and Presets sections at UI scale 1. The defaults stack the sections edge
    to edge at the heights their rows need. */
struct ColumnSpacing
{
    int topPixels = 0;
    float firstGap = 0.0f;
    float sectionGap = 0.0f;
    float infoBaseHeight = infoHeight;
    float graphicsBaseHeight = graphicsHeight;
    float presetsBaseHeight = presetsHeight;
};

/** The spacing the products' settings pages use: 16 pixels and 12 units down to the
    Info section (230 units), then Graphics (216) and Presets (108), 24 units apart. */
inline constexpr ColumnSpacing productColumn { 16, 12.0f, 24.0f, 230.0f, 216.0f, 108.0f };

/** The bounds of a page's sections, top to bottom, across the page's full width: each
    base height and gap scaled and truncated, each cut to the height left, below a top
    margin of topPixels at scales from 1 up (scaled below 1). Empty when the page has
    no area (the sections then keep their bounds). */
std::vector<juce::Rectangle<int>> column (int width, int height, float scale, const std::vector<float>& baseHeights,
                                          const ColumnSpacing& spacing);

struct NavStrip
{
    juce::Rectangle<int> title;
    juce::Rectangle<int> exit;
};

/** The settings page's navigation strip: the title across a centred 18-unit band,
    the exit button square at its right end. */
NavStrip navStrip (int width, int height, float scale);
} // namespace SettingsLayout
