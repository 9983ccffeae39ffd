#pragma once

#include <cstdint>
#include <string>

namespace Brevoni::WrapperLib
{
class IMidiAssignmentManager;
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
// the parameter's controller assignment on top of the widget, and the learn and
// hardware-map states that the parameter's controller drives.
class MidiAssignable
{
public:
    // Attaches the overlays of every entry of the binding to the component. Throws
    // CException for a null component.
    static void Init(DeclarativeUI::IViewControlled& ioBinding, WrapperLib::IMidiAssignmentManager* inManager,
                     DeclarativeUI::SmartComponent* inComponent);

    // Takes the parameter's kind (MIDI-assignable, mappable, automatable) and creates
    // the label on first use for a MIDI-assignable parameter of an attached overlay;
    // later calls keep the label.
    void UpdateMidiLearnOverlay(const DeclarativeUI::IParameterController& inController);

    // Only a MIDI-assignable or mappable overlay can be selected.
    void SetSelected(bool inSelected);
    // Shows or hides the label with MIDI-learn mode.
    void SetLearnVisible(bool inVisible);
    // "CC<controller> Ch<channel>", or "---" for a parameter no controller drives.
    void UpdateCCLabel(int inController, int inChannel);
    void SetMapHighlight(bool inOn) { mMapHighlight = inOn; }
    void SetMapTarget(bool inOn) { mMapTarget = inOn; }
    void SetMapAssignMode(bool inOn) { mMapAssignMode = inOn; }
    void SetMacroAssign(bool inOn) { mMacroAssign = inOn; }
    void RepaintComponent() const;

    bool IsMidiAssignable() const { return mMidiAssignable; }
    bool IsMappable() const { return mMappable; }
    bool IsAutomatable() const { return mAutomatable; }
    bool IsSelected() const { return mSelected; }
    bool IsLearnVisible() const { return mLearnVisible; }
    bool IsMapHighlighted() const { return mMapHighlight; }
    bool IsMapTarget() const { return mMapTarget; }
    bool IsMapAssignMode() const { return mMapAssignMode; }
    bool IsMacroAssign() const { return mMacroAssign; }
    // In one of the learn or assignment modes.
    bool IsActive() const { return mLearnVisible || mMapAssignMode || mMacroAssign; }
    // The ARGB fill a widget lays over itself in the current learn or assignment mode;
    // 0x00FFFFFF (no colour) outside them.
    std::uint32_t GetOverlayArgb() const;
    const std::string& GetLabelText() const { return mLabelText; }

    void Attach(WrapperLib::IMidiAssignmentManager* inManager, DeclarativeUI::SmartComponent* inComponent);
    DeclarativeUI::SmartComponent* GetComponent() const { return mComponent; }
    WrapperLib::IMidiAssignmentManager* GetManager() const { return mManager; }
    DeclarativeUI::SmartComponent* GetLabel() const { return mLabel; }

private:
    WrapperLib::IMidiAssignmentManager* mManager = nullptr;
    bool mMidiAssignable = false;
    bool mMappable = false;
    bool mAutomatable = false;
    bool mMapHighlight = false;
    bool mMapTarget = false;
    bool mSelected = false;
    bool mLearnVisible = false;
    bool mMapAssignMode = false;
    bool mMacroAssign = false;
    std::string mLabelText;
    DeclarativeUI::SmartComponent* mComponent = nullptr;
    // Owned by the component, as every child is.
    DeclarativeUI::SmartComponent* mLabel = nullptr;
};
} // namespace Brevoni::JuceBrevoniLib
