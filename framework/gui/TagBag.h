#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class OrvaneParameterFloat;

/** Tags shown as rectangular chips that flow in justified rows inside a vertically
    scrolling viewport. Chips report clicks to the listeners; the bag never
    changes tags by itself. Message thread. */
class TagBag : public juce::Component
{
public:
    struct Tag
    {
        enum Flags
        {
            selected = 1,
            enabled = 4,
            removable = 8,
            addChip = 16
        };

        juce::String text;
        int flags = enabled;
        int sortKey = 0;
        /** Shown after the text when not -1. */
        int count = -1;
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void tagClicked (TagBag*, const juce::String& text) = 0;
        virtual void tagRemoveClicked (TagBag*, const juce::String& text) = 0;
        virtual void addTagClicked (TagBag*) = 0;
    };

    class TagComponent : public juce::Component
    {
    public:
        TagComponent (TagBag& owner, const Tag& tag, OrvaneParameterFloat* uiScale);

        /** Natural width in unscaled pixels. */
        int getPreferredWidth();
        const Tag& getTag() const noexcept { return tag; }

        void mouseMove (const juce::MouseEvent&) override;
        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;

    private:
        juce::String getLabelText() const;
        void updateHover (juce::Point<float> position);

        TagBag& owner;
        Tag tag;
        OrvaneParameterFloat* uiScale;
        bool hovered = false;
    };

    TagBag (OrvaneParameterFloat* uiScale, bool withAddChip);
    ~TagBag() override;

    /** Adds a chip unless one with exactly this text exists; lays out again. */
    void addTag (const Tag& tag, bool sortAndLayout);
    /** Removes every chip but the "+" chip. */
    void clearTags();
    /** Sorts the chips: larger key first, then text ascending (case-sensitive). */
    void sortChips();
    /** Places the chips in justified rows; the last row is centred. */
    void layoutWrapped();

    int getNumChips() const noexcept { return chips.size(); }
    TagComponent* getChip (int index) const noexcept { return chips[index]; }
    TagComponent* getAddChip() const noexcept { return addChip.get(); }
    juce::Component& getContent() noexcept { return content; }

    void addListener (Listener* l) { listeners.add (l); }
    void removeListener (Listener* l) { listeners.remove (l); }

    void resized() override;

private:
    OrvaneParameterFloat* uiScale;
    juce::Viewport viewport;
    juce::Component content;
    std::unique_ptr<TagComponent> addChip;
    juce::OwnedArray<TagComponent> chips;
    juce::ListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TagBag)
};
