#pragma once

#include "DeclarativeUI/smart/SmartComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Brevoni::JuceBrevoniLib
{
// The label that names the controller a widget's parameter is learnt to ("74[1]"),
// shown while MIDI learn is on. Its owner owns it as a child, but it lies just under
// the owner, in the owner's parent, where the widget's caption is: drawn along the
// owner's own bottom edge it would cover the knob it names. It follows the owner's
// moves, sizes and visibility. An owner without a parent gets it along its bottom edge.
class MidiCCLabel : public DeclarativeUI::SmartComponent, private juce::ComponentListener
{
public:
    static constexpr std::uint32_t kTextColour = 0xFF000000u;
    // A light plate, so that the black text reads over the dark panel.
    static constexpr std::uint32_t kPlateColour = 0xFFE0E4E8u;
    // At the size the panel's description gives; they grow with the panel.
    static constexpr int kHeight = 15;
    static constexpr float kFontHeight = 10.0f;

    explicit MidiCCLabel(DeclarativeUI::SmartComponent& ioOwner);
    ~MidiCCLabel() override;
    MidiCCLabel(const MidiCCLabel&) = delete;
    MidiCCLabel& operator=(const MidiCCLabel&) = delete;

    // Shown while MIDI learn is on and the owner is visible.
    void Show(bool inShown);
    void PaintComponent(juce::Graphics& inGraphics) override;

private:
    void Place();
    void componentMovedOrResized(juce::Component& inOwner, bool inMoved, bool inResized) override;
    void componentVisibilityChanged(juce::Component& inOwner) override;
    void componentParentHierarchyChanged(juce::Component& inOwner) override;

    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mOwner;
    bool mShown = false;
};
} // namespace Brevoni::JuceBrevoniLib
