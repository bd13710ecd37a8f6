/*
 * Connects the library page's sections to the preset manager. Clicks, typing and keys arrive in
 * listener methods, which change the filters, the sort order or the current preset through the
 * model or the manager. The manager's callbacks then lead to the update methods, which read the
 * state afresh and push it into the sections, so the sections are not changed from two sides.
 * Preview, banks and filters share one area, and panelMode decides which of them is visible.
 * Column widths and favourites are saved when the page is detached and again when it is destroyed.
 */
#include "PresetLibraryPage.h"
#include "PresetBrowserText.h"

#include "PresetPageParts.h"

#include <core/processor/OrvaneAudioProcessor.h>
#include <gui/WidgetDrawing.h>

PresetLibraryPage::NavComponent::NavComponent (OrvaneParameterFloat* scale, OrvaneParameterBool* active,
                                               ManagedTimerSource& timers)
    : uiScale (scale), importButton ("IMPORT", scale), rescanButton ("RESCAN", scale),
      progressLabel ("scanning", "scanning", scale), exitButton (2, scale)
{
    importButton.backgroundAlpha = 0.0f;
    rescanButton.backgroundAlpha = 0.0f;
    progressLabel.setJustificationType (juce::Justification::right);
    addAndMakeVisible (importButton);
    addAndMakeVisible (rescanButton);
    addAndMakeVisible (progressLabel);
    activeButton = PresetPageParts::makeActiveSwitch (active, timers, scale);
    // The switch can be absent, in which case resized() leaves out its space as well.
    if (activeButton != nullptr)
        addAndMakeVisible (*activeButton);
    addAndMakeVisible (exitButton);
}

// Places the controls from the right edge inwards; x is the right end of the space still free. At
// scale 1 and a width of 300, the exit button takes 278 to 296, the switch 220 to 270, and the
// rest ends at 212.
void PresetLibraryPage::NavComponent::resized()
{
    const auto s = WidgetDrawing::scaleOf (uiScale);
    const int W = getWidth(), H = getHeight();
    // Never shorter than a face that keeps the smallest text clear of its brackets.
    const auto faceHeight = std::max (18.0f * s, (float) std::min (H, WidgetDrawing::minimumFramedFaceHeight));
    // With a face of 18 and a height of 24 the margin is 3, so the controls fill 3 to 21. In a bar
    // lower than the face the margin is negative, and the controls keep their height and reach
    // past both edges.
    const int margin = (int) (((float) H - faceHeight) * 0.5f);
    const int y = std::min (H, margin);
    const int height = H - y - std::min (H - y, margin);
    int x = W - std::min (W, (int) (4.0f * s));
    const auto takeLeft = [&x, y, height] (juce::Component& c, int w) {
        // Widths and gaps are cut to what is left, so in a narrow bar the last controls shrink to
        // nothing and x does not drop below 0.
        w = std::min (w, std::max (0, x));
        x -= w;
        c.setBounds (x, y, w, height);
    };
    const auto gap = [&x] (int g) { x -= std::min (g, std::max (0, x)); };
    takeLeft (exitButton, (int) (18.0f * s));
    gap ((int) (8.0f * s));
    if (activeButton != nullptr)
    {
        takeLeft (*activeButton, (int) (50.0f * s));
        gap ((int) (8.0f * s));
    }
    // The label gets all the remaining space, including that of the two buttons placed next. This
    // works because showScanState shows either the label or the buttons.
    progressLabel.setBounds (0, y, x, height);
    takeLeft (rescanButton, std::max ((int) (50.0f * s), rescanButton.getNaturalTextWidth()));
    gap ((int) (8.0f * s));
    takeLeft (importButton, std::max ((int) (50.0f * s), importButton.getNaturalTextWidth()));
}

// Reads the format written by saveColumnWidths. Missing or non-numeric entries become 0 and
// entries after the fifth are ignored: "80,200" gives 80, 200, 0, 0, 0.
OrvanePresetComponent::ColumnWidths PresetLibraryPage::parseColumnWidths (const juce::String& text)
{
    juce::StringArray tokens;
    tokens.addTokens (text, ",", "\"");
    OrvanePresetComponent::ColumnWidths widths {};
    for (int i = 0; i < 5; ++i)
        widths[(size_t) i] = tokens[i].getIntValue();
    return widths;
}

namespace
{
OrvanePresetComponent::ColumnWidths storedOrDefaultWidths (juce::PropertySet& properties, bool& stored)
{
    stored = properties.containsKey ("library_column_widths");
    if (stored)
        return PresetLibraryPage::parseColumnWidths (properties.getValue ("library_column_widths"));
    const auto* d = LibraryResultsSection::defaultWidths;
    return { d[0], d[1], d[2], d[3], d[4] };
}

bool storedWidthsPresent (juce::PropertySet& properties)
{
    return properties.containsKey ("library_column_widths");
}
} // namespace

// The manager reference is taken from the model, and members are initialised in the order in which
// the class declares them, so model has to be declared before manager. The file dialog starts at
// the preset root until a first file has been chosen.
PresetLibraryPage::PresetLibraryPage (OrvaneAudioProcessor& p, std::unique_ptr<OrvanePage> previewPage,
                                      OrvaneParameterBool* activeParameter, OrvaneParameterFloat* scale,
                                      ManagedTimerSource& timerSource, DelayedCallScheduler& scheduler)
    : processor (p), model (p), manager (model.getManager()), uiScale (scale), navigation (scale, activeParameter, timerSource),
      search (scale, scheduler), preview (std::move (previewPage), scale),
      results (
          scale,
          [&p] {
              bool stored = false;
              return storedOrDefaultWidths (p.instanceProperties, stored);
          }(),
          storedWidthsPresent (p.instanceProperties)),
      filters (scale), banks (scale), scanOverlay ("Preset scan in progress", "Preset scan in progress", scale), alert (scale),
      importFolder (p.presetManager->getPresetRoot()), fileChooser (PresetFileChooser::createSystemChooser())
{
    addKeyListener (this);
    setWantsKeyboardFocus (true);
    manager.addListener (this);

    addAndMakeVisible (search);
    addAndMakeVisible (preview);
    addChildComponent (filters);
    addChildComponent (banks);
    addChildComponent (scanOverlay);
    // Opaque: the results under it are out of date while the scan runs, and their texts
    // showing through would run into the overlay's own.
    scanOverlay.setOpaque (true);
    scanOverlay.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (results);
    addChildComponent (alert);

    search.searchBar.addListener (this);
    search.banksButton.addListener (this);
    search.filtersButton.addListener (this);
    for (auto* bag : { &filters.categoryBag, &filters.authorBag, &filters.tagBag })
        bag->addListener (this);
    results.header.addListener (this);
    // A new row starts with the selection and favourite state of the moment. Later changes reach
    // existing rows through currentPresetChanged and presetsChanged. This has to be set before
    // updateResults below hands over the first list.
    results.makeRow = [this] (const std::shared_ptr<Preset>& preset) {
        auto row = std::make_unique<OrvanePresetComponent> (preset, manager.getBankName (preset->file), uiScale);
        row->addListener (this);
        row->setSelected (preset == currentPreset());
        row->setFavorite (manager.isFavorite (preset->hash));
        return row;
    };
    banks.onBankClicked = [this] (std::shared_ptr<OrvanePresetManager::Bank> bank) {
        const auto prefix = model.nameOfKnownBank (bank);
        changeFilters ([&prefix] (OrvanePresetManager::PresetFilters& f) {
            // Returning false reports that nothing changed, here when the clicked bank is already
            // the chosen one. In that case the filters are not saved.
            if (f.prefix == prefix && f.includeSubfolders)
                return false;
            f.prefix = prefix;
            f.includeSubfolders = true;
            return true;
        });
    };

    // The manager's callbacks only tell of later changes, so the page fetches the present state
    // once itself. updatePanels is called directly because setPanelMode does nothing when the mode
    // stays the same.
    updateScanState();
    updatePreview();
    updateSearchFilters();
    updateResults();
    updateFacets();
    updateBanks();
    updatePanels();

    navigation.importButton.addListener (this);
    navigation.rescanButton.addListener (this);
    navigation.exitButton.addListener (this);
}

PresetLibraryPage::~PresetLibraryPage()
{
    // The manager holds a pointer to this page as its listener, so it must be told before the page
    // goes away.
    manager.removeListener (this);
    manager.writeFavorites();
    saveColumnWidths();
    removeKeyListener (this);
}

std::shared_ptr<Preset> PresetLibraryPage::currentPreset() const
{
    return model.currentPreset();
}

// Applies a change to the filters and saves them only if the model reports a real change. The
// callback returns true when it altered something. No view is refreshed here; that is the job of
// filteredPresetsChanged.
void PresetLibraryPage::changeFilters (const std::function<bool (OrvanePresetManager::PresetFilters&)>& change)
{
    if (model.changeFilters (change))
        manager.saveFilters();
}

void PresetLibraryPage::lookAndFeelChanged()
{
    // The overlay keeps its own copy of the colour that paint() fills the page with, so it has to
    // be set again after each change of look.
    scanOverlay.setColour (juce::Label::backgroundColourId, findColour (0x20000000));
    updatePreview();
}

void PresetLibraryPage::paint (juce::Graphics& g)
{
    g.fillAll (findColour (0x20000000));
}

// The search bar is on top, the panels fill the rest of the upper half and the results take the
// lower half. At scale 1 and 800 x 600 the search bar is 76 high, the panels 224 and the results
// 300. With an odd height the extra pixel goes to the results.
void PresetLibraryPage::resized()
{
    const int W = getWidth(), H = getHeight();
    if (W <= 0 || H <= 0)
        return;
    const auto s = WidgetDrawing::scaleOf (uiScale);
    const int h = (int) (76.0f * s);
    search.setBounds (0, 0, W, h);
    preview.setBounds (0, h, W, H / 2 - h);
    preview.referenceWidth = W;
    preview.referenceHeight = H;
    // setBounds may already have laid out the preview with the old reference size, or not at all
    // if its bounds stayed the same, so the layout is run again with the new values.
    preview.resized();
    filters.setBounds (0, h, W, H / 2 - h);
    banks.setBounds (filters.getBounds());
    results.setBounds (0, H / 2, W, H - H / 2);
    scanOverlay.setBounds (0, 0, W, H);
    alert.setBounds (0, 0, W, H);
}

void PresetLibraryPage::setNavigator (PageNavigator* editor)
{
    OrvanePage::setNavigator (editor);
    // A page that is shown starts with the filters panel open.
    setPanelMode (filtersPanel);
}

void PresetLibraryPage::clearNavigator()
{
    OrvanePage::clearNavigator();
    manager.writeFavorites();
    saveColumnWidths();
}

void PresetLibraryPage::saveColumnWidths()
{
    // Without a change by the user nothing is written, so the property stays absent and the
    // default widths keep applying.
    if (! results.widthsFromUser)
        return;
    juce::StringArray parts;
    for (auto w : results.header.getColumnWidths())
        parts.add (juce::String (w));
    processor.instanceProperties.setValue ("library_column_widths", parts.joinIntoString (","));
}

bool PresetLibraryPage::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    const auto code = key.getKeyCode();
    if (code != juce::KeyPress::upKey && code != juce::KeyPress::downKey)
        return false; // other keys stay with the host (its transport and shortcuts)

    // True stands for the up key. The key counts as used whether or not there was a neighbour to
    // load.
    model.loadNeighbourInResults (code == juce::KeyPress::upKey);
    return true;
}

// Refreshes only the favourite marks of the existing rows, without rebuilding the list.
void PresetLibraryPage::presetsChanged (OrvanePresetManager&)
{
    results.forEachRow ([this] (OrvanePresetComponent& row) {
        row.setFavorite (row.getPreset() != nullptr && manager.isFavorite (row.getPreset()->hash));
    });
}

// Renews everything that depends on the filters or the result list. The open panel stays as it is,
// so choosing a tag or a bank does not close the panel it was chosen in.
void PresetLibraryPage::filteredPresetsChanged (OrvanePresetManager&)
{
    updatePreview();
    updateSearchFilters();
    updateResults();
    updateFacets();
    updateBanks();
}

void PresetLibraryPage::currentPresetChanged (OrvanePresetManager&)
{
    const auto current = currentPreset();
    // Rows are matched by comparing the preset pointers, not the names or files.
    results.forEachRow ([&current] (OrvanePresetComponent& row) { row.setSelected (row.getPreset() == current); });

    results.scrollToShow (model.indexInResults (current));
    setPanelMode (previewPanel);
    // Needed in addition to setPanelMode, which only switches visibility and returns early when
    // the preview is already open.
    updatePreview();
}

void PresetLibraryPage::setPanelMode (int mode)
{
    if (panelMode == mode)
        return;
    panelMode = mode;
    updatePanels();
}

// Shows the one panel that matches panelMode and brings the search bar's buttons, its shown flags
// and the connectors into line with it.
void PresetLibraryPage::updatePanels()
{
    preview.setVisible (panelMode == previewPanel);
    banks.setVisible (panelMode == banksPanel);
    filters.setVisible (panelMode == filtersPanel);
    search.banksButton.setSelected (panelMode == banksPanel);
    search.filtersButton.setSelected (panelMode == filtersPanel);
    auto& bar = search.searchBar;
    // The bar is repainted only if one of its flags really changes.
    if (bar.banksShown != (panelMode == banksPanel) || bar.filtersShown != (panelMode == filtersPanel))
    {
        bar.banksShown = panelMode == banksPanel;
        bar.filtersShown = panelMode == filtersPanel;
        bar.updateOpacity();
        bar.repaint();
    }
    // The order matters: the alert is raised last, so it lies above the scan overlay. Passing
    // false leaves the keyboard focus where it is.
    scanOverlay.toFront (false);
    alert.toFront (false);
    updateConnectors();
}

// A connector is invisible while its side has nothing selected, and half transparent while the
// opposite panel is open. With a bank selected, the left one has an alpha of 0.5 in the filters
// panel and 1 in the other two modes. The search phrase and the favourites filter do not count
// here.
void PresetLibraryPage::updateConnectors()
{
    const auto f = manager.getFilters();
    const bool bankSelected = manager.getSelectedBank() != nullptr;
    const bool filterSet = f.category.isNotEmpty() || f.author.isNotEmpty() || ! f.tags.isEmpty();
    search.leftConnector.setAlpha (! bankSelected ? 0.0f : (panelMode == filtersPanel ? 0.5f : 1.0f));
    search.rightConnector.setAlpha (! filterSet ? 0.0f : (panelMode == banksPanel ? 0.5f : 1.0f));
}

void PresetLibraryPage::updateScanState()
{
    showScanState (manager.isScanning(), manager.getScanner().getNumFound(), manager.getScanner().getProgress());
}

// Swaps the import and rescan buttons for the progress text while a scan runs, and covers the page
// with the overlay. Progress is a fraction from 0 to 1 and is cut to whole percent: 0.426 shows as
// 42%.
void PresetLibraryPage::showScanState (bool scanning, int numFound, float progress)
{
    navigation.importButton.setVisible (! scanning);
    navigation.rescanButton.setVisible (! scanning);
    navigation.progressLabel.setVisible (scanning);
    navigation.progressLabel.setText ("scanning " + juce::String ((int) (progress * 100.0f)) + "%", juce::dontSendNotification);
    scanOverlay.setVisible (scanning);
    scanOverlay.setText ("Preset scan in progress\n" + juce::String (numFound) + " presets found so far",
                         juce::dontSendNotification);
}

void PresetLibraryPage::updateSearchFilters()
{
    auto& bar = search.searchBar;
    const auto f = manager.getFilters();
    const auto bank = manager.getSelectedBank();
    bar.bankName = bank != nullptr ? bank->name : juce::String();
    bar.category = f.category;
    bar.author = f.author;
    bar.tags = f.tags;
    // The phrase is left out on purpose of this condition's list, as it has a clear button of its
    // own below.
    bar.clearFiltersButton.setVisible (f.category.isNotEmpty() || f.author.isNotEmpty() || ! f.tags.isEmpty());
    bar.updateFilters();
    // Text that already matches is not set again, so the caret is left alone while the user types.
    // The false keeps the field from announcing the change, which would lead back into
    // searchTextChanged.
    if (bar.searchField.getText() != f.phrase)
        bar.searchField.setText (f.phrase, false);
    bar.clearSearchButton.setVisible (f.phrase.isNotEmpty());
    updateConnectors();
}

void PresetLibraryPage::updatePreview()
{
    LibraryPreviewSection::Facts facts;
    const auto [current, defaultPreset] = model.currentAndDefaultPreset();
    facts.preset = current;
    // The null check is needed because two empty pointers would compare as equal.
    facts.isDefault = current != nullptr && current == defaultPreset;
    facts.modified = manager.getNavigator().isPresetModified();
    if (facts.preset != nullptr)
        facts.bankName = manager.getBankName (facts.preset->file);
    else
        facts.fallbackName = manager.getCurrentPresetName();
    preview.show (facts);
}

void PresetLibraryPage::updateResults()
{
    auto list = model.results();
    const auto f = manager.getFilters();
    // Leaving out subfolders narrows the list too, so it counts as a filter even when no other is
    // set.
    const bool anyFilter = f.prefix.isNotEmpty() || ! f.includeSubfolders || f.phrase.isNotEmpty() || f.category.isNotEmpty()
                           || f.author.isNotEmpty() || ! f.tags.isEmpty() || f.favoritesOnly;
    // The caption needs the list's size, so it is made before the list is moved away.
    const auto caption = PresetBrowserText::resultsCaption ((int) list.size(), anyFilter);
    results.setResults (std::move (list), caption);

    auto& titles = results.header.titles;
    const auto setState = [] (OrvaneSortLabel& title, int state) {
        if (title.sortState != state)
        {
            title.sortState = state;
            title.repaint();
        }
    };
    const auto order = manager.getLibrary().getSortOrder();
    // States are 0 for unsorted, 1 for ascending and 2 for descending. Title 0 shows the
    // favourites switch, which can be on together with a sort column.
    setState (*titles[0], order.favoritesFirst ? 1 : 0);
    // Titles 1 to 4 stand for the sort fields 0 to 3: field 2 in descending order puts title 3
    // into state 2 and the other three into state 0.
    for (int k = 1; k <= 4; ++k)
        setState (*titles[k], (int) order.field == k - 1 ? (order.descending ? 2 : 1) : 0);
}

void PresetLibraryPage::updateFacets()
{
    const auto f = manager.getFilters();
    LibraryFiltersSection::fillBag (filters.categoryBag, manager.getCategories (false),
                                    [&f] (const juce::String& v) { return v.equalsIgnoreCase (f.category); });
    LibraryFiltersSection::fillBag (filters.authorBag, model.authors(),
                                    [&f] (const juce::String& v) { return v.equalsIgnoreCase (f.author); });
    LibraryFiltersSection::fillBag (filters.tagBag, manager.getTags(),
                                    [&f] (const juce::String& v) { return f.tags.contains (v); });
    // New contents can change the height of the bags while the section's bounds stay the same, so
    // the layout has to be asked for.
    filters.resized();
}

void PresetLibraryPage::updateBanks()
{
    banks.setBanks (model.banks(), manager.getSelectedBank(), model.numPresets());
}

// A second press closes the panel and returns to the preview. The argument is not used, which is
// why buttonClicked can pass null.
void PresetLibraryPage::banksButtonClicked (PresetSearchBar*)
{
    setPanelMode (panelMode == banksPanel ? previewPanel : banksPanel);
}

void PresetLibraryPage::filtersButtonClicked (PresetSearchBar*)
{
    setPanelMode (panelMode == filtersPanel ? previewPanel : filtersPanel);
}

void PresetLibraryPage::searchTextChanged (PresetSearchBar* bar)
{
    const auto text = bar->searchField.getText();
    changeFilters ([&text] (OrvanePresetManager::PresetFilters& f) {
        // The comparison counts case, so changing only the case of the phrase is a change as well.
        if (f.phrase == text)
            return false;
        f.phrase = text;
        return true;
    });
}

void PresetLibraryPage::clearFiltersClicked (PresetSearchBar*)
{
    manager.clearFilters();
}

void PresetLibraryPage::tagClicked (TagBag* bag, const juce::String& text)
{
    if (bag == &filters.tagBag)
    {
        changeFilters ([&text] (OrvanePresetManager::PresetFilters& f) {
            if (f.tags.contains (text, true))
            {
                for (int i = f.tags.size(); --i >= 0;)
                    if (f.tags[i] == text)
                        f.tags.remove (i);
            }
            else
                f.tags.add (text);
            return true;
        });
        return;
    }

    // Unlike tags, category and author hold a single value. A bag that is none of the three is
    // ignored.
    const bool isCategory = bag == &filters.categoryBag;
    if (! isCategory && bag != &filters.authorBag)
        return;
    changeFilters ([&text, isCategory] (OrvanePresetManager::PresetFilters& f) {
        auto& field = isCategory ? f.category : f.author;
        // Clicking the chosen value again clears it, whatever its case: with "bass" set, a click
        // on "Bass" gives an empty field. An empty text on an empty field ends as no change.
        const auto next = field.equalsIgnoreCase (text) ? juce::String() : text;
        if (next.equalsIgnoreCase (field))
            return false;
        field = next;
        return true;
    });
}

void PresetLibraryPage::buttonClicked (juce::Button* button)
{
    if (button == &navigation.exitButton)
        goBack();
    else if (button == &navigation.importButton)
        importPreset();
    else if (button == &navigation.rescanButton)
        manager.rescan();
    else if (button == &search.banksButton)
        banksButtonClicked (nullptr);
    else if (button == &search.filtersButton)
        filtersButtonClicked (nullptr);
}

void PresetLibraryPage::presetClicked (OrvanePresetComponent* row)
{
    // Navigation moves to the filtered list only if the preset was accepted; otherwise the earlier
    // list stays in use.
    if (manager.setCurrentPreset (row->getPreset(), true, true))
        manager.setNavigationList (&manager.getLibrary().getMenuLists().filtered);
}

void PresetLibraryPage::favoriteClicked (OrvanePresetComponent* row)
{
    // Favourites are kept by hash and not by file, so presets with the same hash are marked
    // together.
    manager.toggleFavorite (row->getPreset()->hash);
}

void PresetLibraryPage::tableHeaderWidthsChanged (AdjustableTableHeader*)
{
    // This flag is what allows saveColumnWidths to store the widths later.
    results.widthsFromUser = true;
    results.applyWidthsToRows();
}

// Column 0 switches the favourites-first rule and leaves the sort field alone. Another column
// becomes the sort field in ascending order, or reverses the direction if it already was. From
// field 0, a click on column 2 sorts ascending by field 1, and a second click sorts it descending.
// Columns outside 0 to 4 sort by name.
void PresetLibraryPage::tableHeaderColumnClicked (AdjustableTableHeader*, int column)
{
    model.changeSortOrder ([column] (PresetBrowserModel::SortOrder& order) {
        if (column == 0)
            order.favoritesFirst = ! order.favoritesFirst;
        else
        {
            const auto key =
                column >= 1 && column <= 4 ? (OrvanePresetManager::SortField) (column - 1) : OrvanePresetManager::SortField::name;
            // Has to come before the field is assigned, because it compares the clicked column
            // with the previous one.
            order.descending = key == order.field ? ! order.descending : false;
            order.field = key;
        }
    });
    manager.sortResults();
}

void PresetLibraryPage::tableHeaderIconClicked (AdjustableTableHeader*, int column)
{
    if (column == 4)
        setPanelMode (banksPanel);
    else if (column == 2 || column == 3)
    {
        // The panel is opened first, then scrolled so that the heading sits 10 pixels below the
        // top edge, as far as the scroll range allows.
        setPanelMode (filtersPanel);
        const auto& title = column == 2 ? filters.categoryTitle : filters.authorTitle;
        filters.viewport.setViewPosition (0, title.getY() - 10);
    }
}
