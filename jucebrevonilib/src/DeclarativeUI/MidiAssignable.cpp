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
    mMidiAssignable = inController.IsMidiAssignable();
    mMappable = inController.IsMappable();
    mAutomatable = inController.IsAutomatable();
    if (mComponent == nullptr || mLabel != nullptr || !mMidiAssignable)
        return;
    // Hidden until MIDI-learn mode shows it; the component owns it like any child.
    mLabel = new DeclarativeUI::SmartComponent("MidiCCLabel");
    mComponent->AddChild(mLabel);
    mComponent->addChildComponent(mLabel);
    mLabel->setVisible(false);
    if (!mLabelText.empty())
        mLabel->SetText(mLabelText);
}

void MidiAssignable::SetSelected(bool inSelected)
{
    if (!mMidiAssignable && !mMappable)
        return;
    mSelected = inSelected;
    RepaintComponent();
}

void MidiAssignable::SetLearnVisible(bool inVisible)
{
    mLearnVisible = inVisible;
    if (mLabel != nullptr)
        mLabel->setVisible(inVisible);
}

void MidiAssignable::UpdateCCLabel(int inController, int inChannel)
{
    mLabelText = inController < 0 ? std::string("---")
                                  : "CC" + std::to_string(inController) + " Ch" + std::to_string(inChannel);
    if (mLabel != nullptr)
        mLabel->SetText(mLabelText);
}

void MidiAssignable::RepaintComponent() const
{
    if (mComponent != nullptr)
        mComponent->repaint();
}

std::uint32_t MidiAssignable::GetOverlayArgb() const
{
    constexpr std::uint32_t kNone = 0x00FFFFFFu;
    if (!IsActive())
        return kNone;
    if (mMappable && mMapAssignMode)
        return mSelected ? 0x7FFF0000u : 0xD9008B8Bu;
    if (!mMidiAssignable || !mLearnVisible)
        return kNone;
    // Red marks a parameter some controller already drives.
    const bool unassigned = mLabelText.empty() || mLabelText == "---";
    return unassigned ? 0x7F8A2BE2u : 0x7FFF0000u;
}
} // namespace Brevoni::JuceBrevoniLib
