#pragma once

#include <cstdint>
#include <string>

namespace juce
{
class Colour;
class Graphics;
} // namespace juce

namespace Brevoni::WrapperLib
{
class IMidiLearnManager;
}

namespace Brevoni::JuceBrevoniLib
{
class MidiCCLabel;
}

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
class IParameterController;
class IViewControlled;
class SmartComponent;
}

namespace Brevoni::JuceBrevoniLib
{
// The MIDI-learn overlay of one bound parameter of a widget: the label that shows
// the parameter's controller assignment under the widget, the tint the
// widget lays over its drawing in the learn and hardware-map modes, and the outline
// of the learn target. The parameter's controller drives its mode flags.
class MidiAssignable
{
public:
    static constexpr std::uint32_t kNoColour = 0x00FFFFFFu;
    static constexpr std::uint32_t kOutlineColour = 0xFF000000u;

    // Attaches the overlays of every entry of the binding to the component. Throws
    // CException for a null component.
    static void Init(DeclarativeUI::IViewControlled& ioBinding, WrapperLib::IMidiLearnManager* inManager,
                     DeclarativeUI::SmartComponent* inComponent);

    // Takes the parameter's kind (MIDI-assignable, mappable, automatable), creates the
    // label on first use for a MIDI-assignable parameter of an attached overlay, and
    // shows the parameter's current assignment.
    void UpdateMidiLearnOverlay(const DeclarativeUI::IParameterController& inController);

    // Only a MIDI-assignable or mappable overlay can be selected.
    void SetSelected(bool inSelected);
    // Shows or hides the label with MIDI-learn mode.
    void SetLearnVisible(bool inVisible);
    // "74[1]" for controller 74 on channel 0, empty for a parameter no controller
    // drives; a widget that shows the text itself reads "CC74", or "---".
    void UpdateCCLabel(int inController, int inChannel);
    void SetOwnerShowsText(bool inShows) { mOwnerShowsText = inShows; }
    void SetMapHighlight(bool inOn) { mMapHighlight = inOn; }
    void SetMapTarget(bool inOn) { mMapTarget = inOn; }
    void SetMapAssignMode(bool inOn) { mMapAssignMode = inOn; }
    void SetMacroAssign(bool inOn) { mMacroAssign = inOn; }
    void RepaintComponent() const;

    // For the end of a widget's paint: outlines the learn target and sets the tint as
    // the context's colour. True when the widget is to fill its area (or its image's
    // shape) with it; false, drawing nothing, outside the learn and assignment modes,
    // for a disabled widget and for one that shows the text itself.
    bool PaintOverlay(juce::Graphics& ioGraphics) const;
    // The tint of the current learn or assignment mode; transparent outside them and
    // for a disabled widget.
    juce::Colour GetOverlayColour() const;
    std::uint32_t GetOverlayArgb() const;

    bool IsMidiAssignable() const { return mMidiAssignable; }
    bool IsMappable() const { return mMappable; }
    bool IsAutomatable() const { return mAutomatable; }
    bool IsSelected() const { return mSelected; }
    bool IsLearnVisible() const { return mLearnVisible; }
    bool IsMapHighlighted() const { return mMapHighlight; }
    bool IsMapTarget() const { return mMapTarget; }
    bool IsMapAssignMode() const { return mMapAssignMode; }
    bool IsMacroAssign() const { return mMacroAssign; }
    bool OwnerShowsText() const { return mOwnerShowsText; }
    // In one of the learn or assignment modes.
    bool IsActive() const { return mLearnVisible || mMapAssignMode || mMacroAssign; }
    int GetController() const { return mController; }
    int GetChannel() const { return mChannel; }
    const std::string& GetLabelText() const { return mLabelText; }

    void Attach(WrapperLib::IMidiLearnManager* inManager, DeclarativeUI::SmartComponent* inComponent);
    DeclarativeUI::SmartComponent* GetComponent() const { return mComponent; }
    WrapperLib::IMidiLearnManager* GetManager() const { return mManager; }
    DeclarativeUI::SmartComponent* GetLabel() const;

private:
    void CreateLabel();
    bool IsOwnerEnabled() const;

    bool mOwnerShowsText = false;
    bool mMidiAssignable = false;
    bool mMappable = false;
    bool mAutomatable = false;
    bool mMapHighlight = false;
    bool mMapTarget = false;
    WrapperLib::IMidiLearnManager* mManager = nullptr;
    DeclarativeUI::SmartComponent* mComponent = nullptr;
    bool mSelected = false;
    bool mLearnVisible = false;
    bool mMapAssignMode = false;
    bool mMacroAssign = false;
    // Owned by the component, as every child is.
    MidiCCLabel* mLabel = nullptr;
    int mController = -1;
    int mChannel = -1;
    std::string mLabelText;
};
} // namespace Brevoni::JuceBrevoniLib
