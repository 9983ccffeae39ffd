#pragma once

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
// the parameter's controller assignment on top of the widget.
class MidiAssignable
{
public:
    // Attaches the overlays of every entry of the binding to the component. Throws
    // CException for a null component.
    static void Init(DeclarativeUI::IViewControlled& ioBinding, WrapperLib::IMidiAssignmentManager* inManager,
                     DeclarativeUI::SmartComponent* inComponent);

    // Creates the label on first use for a MIDI-assignable parameter of an attached
    // overlay; later calls keep it.
    void UpdateMidiLearnOverlay(const DeclarativeUI::IParameterController& inController);

    void Attach(WrapperLib::IMidiAssignmentManager* inManager, DeclarativeUI::SmartComponent* inComponent);
    DeclarativeUI::SmartComponent* GetComponent() const { return mComponent; }
    WrapperLib::IMidiAssignmentManager* GetManager() const { return mManager; }
    DeclarativeUI::SmartComponent* GetLabel() const { return mLabel; }

private:
    WrapperLib::IMidiAssignmentManager* mManager = nullptr;
    DeclarativeUI::SmartComponent* mComponent = nullptr;
    // Owned by the component, as every child is.
    DeclarativeUI::SmartComponent* mLabel = nullptr;
};
} // namespace Brevoni::JuceBrevoniLib
