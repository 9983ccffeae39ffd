#include "DeclarativeUI/MidiAssignable.h"

#include "DeclarativeUI/IParameterController.h"
#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"

#include "basictools/CException.h"

namespace Brevoni::JuceBrevoniLib
{
void MidiAssignable::Init(DeclarativeUI::IViewControlled& ioBinding, WrapperLib::IMidiAssignmentManager* inManager,
                          DeclarativeUI::SmartComponent* inComponent)
{
    for (std::size_t index = 0; index < ioBinding.GetEntryCount(); ++index)
    {
        if (inComponent == nullptr)
            throw CException("Cannot have a parent null", "Brevoni::JuceBrevoniLib::MidiAssignable::Init", 27);
        MidiAssignable& overlay = ioBinding.GetOverlay(index);
        overlay.Attach(inManager, inComponent);
        if (const DeclarativeUI::IParameterController* controller = ioBinding.GetController(index))
            overlay.UpdateMidiLearnOverlay(*controller);
    }
}

void MidiAssignable::Attach(WrapperLib::IMidiAssignmentManager* inManager, DeclarativeUI::SmartComponent* inComponent)
{
    mManager = inManager;
    mComponent = inComponent;
}

void MidiAssignable::UpdateMidiLearnOverlay(const DeclarativeUI::IParameterController& inController)
{
    if (mComponent == nullptr || mLabel != nullptr || !inController.IsMidiAssignable())
        return;
    // Hidden until MIDI-learn mode shows it; the component owns it like any child.
    mLabel = new DeclarativeUI::SmartComponent("MidiCCLabel");
    mComponent->AddChild(mLabel);
    mComponent->addChildComponent(mLabel);
    mLabel->setVisible(false);
}
} // namespace Brevoni::JuceBrevoniLib
