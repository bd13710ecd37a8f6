/*
 * Builds the bank tiles and places them in a scrolling panel. setBanks() replaces the tiles and
 * then calls resized(), which takes its rectangles from layoutTiles() and pairs them by index:
 * tile 0 is All Banks, and tile i takes grid entry i - 1. A mouse release on a tile goes out
 * through onBankClicked with that tile's bank. Selection is fixed when a tile is built, so showing
 * another one takes a new setBanks() call.
 */
#include "LibraryBanksSection.h"
#include "PresetBrowserText.h"
#include "PresetIcons.h"

#include <gui/WidgetDrawing.h>

namespace
{
constexpr int schemeBackground = 0x20000000, schemeAccent = 0x20000002, schemeForeground = 0x20000005;

/** A bank's own artwork image, clipped to slightly rounded corners. */
class RoundedImageComponent : public juce::ImageComponent
{
public:
    explicit RoundedImageComponent (const juce::Image& artworkImage)
    {
        setImage (artworkImage, juce::RectanglePlacement::centred);
    }
    void paint (juce::Graphics& g) override
    {
        juce::Path clip;
        clip.addRoundedRectangle (getLocalBounds().toFloat(), 2.0f);
        g.reduceClipRegion (clip);
        g.setOpacity (1.0f);
        g.drawImage (getImage(), getLocalBounds().toFloat(), juce::RectanglePlacement::centred);
    }
};
} // namespace

// The label text reads the member bank, because the parameter has been moved from by then. This
// relies on bank being declared before nameLabel.
LibraryBanksSection::BankComponent::BankComponent (LibraryBanksSection& section,
                                                   std::shared_ptr<OrvanePresetManager::Bank> tileBank, bool isSelected,
                                                   int presetCount, OrvaneParameterFloat* scale)
    : owner (section), bank (std::move (tileBank)), uiScale (scale),
      nameLabel ("name", bank == nullptr ? juce::String ("All Banks") : bank->name, nullptr), selected (isSelected),
      count (presetCount)
{
    // The names are tested before the bank's own image, so a bank called Factory or User gets the
    // built-in artwork even if it carries a valid image.
    if (bank == nullptr)
        artwork = PresetIcons::makeAllBanksArtwork();
    else if (bank->name == "Factory")
        artwork = PresetIcons::makeFactoryArtwork();
    else if (bank->name == "User")
        artwork = PresetIcons::makeUserArtwork();
    else if (bank->artwork.isValid())
        artwork = std::make_unique<RoundedImageComponent> (bank->artwork);
    else
        artwork = PresetIcons::makeGenericBankArtwork();

    artwork->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*artwork);
    nameLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (nameLabel);
    // Children take no clicks, so a release over the name label still reaches this tile's
    // mouseUp().
    setInterceptsMouseClicks (true, false);
}

void LibraryBanksSection::BankComponent::mouseUp (const juce::MouseEvent&)
{
    // Keep this call last: a handler that calls setBanks() deletes this tile while mouseUp() is
    // still running.
    if (owner.onBankClicked)
        owner.onBankClicked (bank);
}

void LibraryBanksSection::BankComponent::lookAndFeelChanged()
{
    // A selected tile's name lies on the accent strip filled in paint(), hence the background
    // colour for its text.
    nameLabel.setColour (juce::Label::textColourId, findColour (selected ? schemeBackground : schemeForeground));
    // A bank's own image is not a Drawable, so the cast gives null and its colours stay as they
    // are.
    if (auto* drawable = dynamic_cast<juce::Drawable*> (artwork.get()))
        drawable->replaceColour (juce::Colours::black, findColour (schemeForeground));
}

void LibraryBanksSection::BankComponent::resized()
{
    const auto s = WidgetDrawing::scaleOf (uiScale);
    auto area = getLocalBounds();
    nameLabel.setBounds (area.removeFromBottom (std::min (getHeight(), (int) (16.0f * s))));
    artwork->setBounds (area);
    if (auto* drawable = dynamic_cast<juce::Drawable*> (artwork.get()))
    {
        // A drawing 67 wide in a tile 134 wide is scaled by 2. The test on w avoids a division by
        // zero for an empty drawing.
        const auto w = drawable->getDrawableBounds().getWidth();
        if (w > 0)
            drawable->setTransform (juce::AffineTransform::scale ((float) getWidth() / w));
    }
}

void LibraryBanksSection::BankComponent::paint (juce::Graphics& g)
{
    if (! selected)
        return;
    g.setColour (findColour (schemeAccent));
    const auto strip = nameLabel.getBounds().toFloat();
    juce::Path p;
    p.addRoundedRectangle (strip.getX(), strip.getY(), strip.getWidth(), strip.getHeight(), 2.0f, 2.0f, false, false, true, true);
    g.fillPath (p);
}

void LibraryBanksSection::BankComponent::paintOverChildren (juce::Graphics& g)
{
    if (selected)
    {
        g.setColour (findColour (schemeAccent));
        g.drawRoundedRectangle (getLocalBounds().toFloat(), 2.0f, 1.0f);
    }
    const auto text = PresetBrowserText::formatPresetCount (count);
    const auto font = nameLabel.getFont();
    // The font height in points: the badge is as tall as the text it holds.
    const int hp = (int) font.getHeightInPoints();
    // The width is measured at the full font height while the text is drawn at 0.8 of it, which
    // leaves a margin at the sides. The lower limit hp keeps a one-digit badge at least square.
    const int badgeW = std::max ((int) std::ceil (font.getStringWidthFloat (text)), hp);
    const juce::Rectangle<int> badge (getWidth() - badgeW, 0, badgeW, hp);
    g.setColour (findColour (schemeAccent));
    g.fillRoundedRectangle (badge.toFloat(), 2.0f);
    g.setColour (findColour (schemeBackground));
    g.setFont (font.withHeight (font.getHeight() * 0.8f));
    g.drawText (text, badge, juce::Justification::centred, true);
}

// For 800 x 600, seven banks and scale 1: tileH 150, gap 37, rowGap 22, tileW 134, step 171, so
// (800 - 37) / 171 gives 4 columns. All Banks sits alone at x 333 in the top row; bank rows start
// at y 172 and 344.
LibraryBanksSection::TileGrid LibraryBanksSection::layoutTiles (int innerW, int innerH, int n, float s)
{
    TileGrid grid;
    grid.tileH = std::min ((int) (150.0f * s), (int) ((float) innerH * 0.46511626f));
    grid.gap = (int) (0.25f * (float) grid.tileH);
    grid.rowGap = (int) (0.15f * (float) grid.tileH);
    // Taking off the 16-unit name strip leaves a square for the artwork.
    grid.tileW = (int) ((float) grid.tileH - 16.0f * s);
    const int step = grid.tileW + grid.gap;
    // A panel too small for one tile and its gap still has one column.
    grid.columns = step > 0 ? std::max (1, (innerW - grid.gap) / step) : 1;
    grid.allBanks = { innerW / 2 - grid.tileW / 2, 0, grid.tileW, grid.tileH };
    const int r = std::min (grid.columns, n);
    // Centres the widest row: with 4 columns, (-111 + 800 - 536) / 2 = 76. Fewer banks than
    // columns are centred by their own number, and a shorter last row starts at the same left
    // edge.
    const int left = ((1 - r) * grid.gap + innerW - r * grid.tileW) / 2;
    for (int i = 0; i < n; ++i)
        grid.tiles.push_back (
            { left + (i % grid.columns) * step, (i / grid.columns + 1) * (grid.tileH + grid.rowGap), grid.tileW, grid.tileH });
    grid.contentHeight = (n / grid.columns + 2) * grid.tileH + (n / grid.columns + 1) * grid.rowGap;
    return grid;
}

LibraryBanksSection::LibraryBanksSection (OrvaneParameterFloat* scale) : uiScale (scale)
{
    addAndMakeVisible (viewport);
    viewport.setViewedComponent (&content, false);
    viewport.setScrollBarsShown (true, false);
    viewport.setScrollBarThickness (4);
    viewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::all);
}

void LibraryBanksSection::setBanks (const std::vector<std::shared_ptr<OrvanePresetManager::Bank>>& banks,
                                    const std::shared_ptr<OrvanePresetManager::Bank>& selectedBank, int numPresets)
{
    tiles.clear();
    const auto addTile = [this] (BankComponent* tile) {
        // JUCE finds a component's LookAndFeel through its parents, so the tile joins content
        // before it is told to read its colours.
        content.addAndMakeVisible (tile);
        tile->sendLookAndFeelChange();
        tiles.add (tile);
    };
    addTile (new BankComponent (*this, nullptr, selectedBank == nullptr, numPresets, uiScale));
    // Selection compares pointers, not names. Entries must not be null, since numPresets is read
    // from each.
    for (const auto& bank : banks)
        addTile (new BankComponent (*this, bank, bank == selectedBank, bank->numPresets, uiScale));
    resized();
}

void LibraryBanksSection::paint (juce::Graphics& g)
{
    g.fillAll (findColour (0x20000017));
}

void LibraryBanksSection::resized()
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;
    const auto s = WidgetDrawing::scaleOf (uiScale);
    const int m = (int) (16.0f * s);
    const int innerW = std::max (getWidth() - 2 * m, 0), innerH = std::max (getHeight() - 2 * m, 0);
    const auto grid = layoutTiles (innerW, innerH, std::max (0, tiles.size() - 1), s);
    if (! tiles.isEmpty())
        tiles[0]->setBounds (grid.allBanks);
    for (int i = 1; i < tiles.size(); ++i)
        tiles[i]->setBounds (grid.tiles[(size_t) i - 1]);
    content.setSize (innerW, grid.contentHeight);
    const int viewH = std::min (innerH, grid.contentHeight);
    // Content shorter than the panel is centred vertically: 494 high in 600 starts 53 below the
    // margin. Taller content fills the height and scrolls.
    viewport.setBounds (m, m + (innerH - viewH) / 2, innerW, viewH);
}
