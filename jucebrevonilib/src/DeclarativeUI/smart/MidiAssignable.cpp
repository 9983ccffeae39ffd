#include "DeclarativeUI/smart/MidiAssignable.h"

#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/smart/MidiCCLabel.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "MidiAssignment/IMidiLearnManager.h"

#include "basictools/CException.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr std::uint32_t kAssignedColour = 0x7FFF0000u;
constexpr std::uint32_t kUnassignedColour = 0x7F8A2BE2u;
constexpr std::uint32_t kMappableColour = 0xD9008B8Bu;
constexpr std::uint32_t kMacroColour = 0x7F008B8Bu;
} // namespace

void MidiAssignable::Init(DeclarativeUI::IViewControlled& ioBinding, WrapperLib::IMidiLearnManager* inManager,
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

void MidiAssignable::Attach(WrapperLib::IMidiLearnManager* inManager, DeclarativeUI::SmartComponent* inComponent)
{
    mManager = inManager;
    mComponent = inComponent;
}

void MidiAssignable::UpdateMidiLearnOverlay(const DeclarativeUI::IParameterController& inController)
{
    mMidiAssignable = mComponent != nullptr && inController.IsMidiAssignable();
    if (mMidiAssignable && mLabel == nullptr)
        CreateLabel();
    else if (mLabel != nullptr)
        mLabel->Show(mMidiAssignable && mLearnVisible);
    if (mLabel != nullptr && mManager != nullptr)
    {
        int controller = -1;
        int channel = -1;
        mManager->GetCCAssignedToParam(static_cast<std::int32_t>(inController.GetParamId()), controller, channel,
                                       false);
        UpdateCCLabel(controller, channel);
    }
    mMappable = inController.IsMappable();
    mAutomatable = inController.IsAutomatable();
    mMapTarget = false;
    mSelected = false;
}

// Hidden until MIDI-learn mode shows it; the component owns it like any child.
void MidiAssignable::CreateLabel()
{
    mLabel = new MidiCCLabel(*mComponent);
}

DeclarativeUI::SmartComponent* MidiAssignable::GetLabel() const
{
    return mLabel;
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
        mLabel->Show(inVisible);
}

void MidiAssignable::UpdateCCLabel(int inController, int inChannel)
{
    if (!mMidiAssignable)
        return;
    mController = inController;
    mChannel = inChannel;
    mLabelText = inController == -1 ? std::string()
                                    : std::to_string(inController) + "[" + std::to_string(inChannel + 1) + "]";
    if (mLabel != nullptr)
    {
        mLabel->SetText(mLabelText);
        mLabel->repaint();
    }
    if (mOwnerShowsText && mComponent != nullptr)
        mComponent->SetText(inController == -1 ? std::string("---") : "CC" + std::to_string(inController));
    RepaintComponent();
}

void MidiAssignable::RepaintComponent() const
{
    if (mComponent != nullptr)
        mComponent->repaint();
}

bool MidiAssignable::IsOwnerEnabled() const
{
    return mComponent != nullptr && mComponent->IsEnabledWithAncestors();
}

bool MidiAssignable::PaintOverlay(juce::Graphics& ioGraphics) const
{
    if (mManager == nullptr || mComponent == nullptr || mOwnerShowsText || !IsActive() || !IsOwnerEnabled())
        return false;
    if (mSelected)
    {
        ioGraphics.setColour(juce::Colour(kOutlineColour));
        ioGraphics.drawRoundedRectangle(1.0f, 1.0f, static_cast<float>(mComponent->getWidth() - 2),
                                        static_cast<float>(mComponent->getHeight() - 2), 1.0f, 2.0f);
    }
    ioGraphics.setColour(GetOverlayColour());
    return true;
}

juce::Colour MidiAssignable::GetOverlayColour() const
{
    return juce::Colour(GetOverlayArgb());
}

// Later rules win: MIDI learn shows over a map or macro assignment.
std::uint32_t MidiAssignable::GetOverlayArgb() const
{
    std::uint32_t colour = kNoColour;
    if (!IsActive() || (mComponent != nullptr && !IsOwnerEnabled()))
        return colour;
    if (mMappable && mMapAssignMode)
        colour = mSelected ? kAssignedColour : kMappableColour;
    else if (mAutomatable && (mMapAssignMode || mMacroAssign) && mMapHighlight)
        colour = mMapTarget ? kAssignedColour : kMacroColour;
    if (mMidiAssignable && mLearnVisible)
        colour = mController == -1 ? kUnassignedColour : kAssignedColour;
    return colour;
}
} // namespace Brevoni::JuceBrevoniLib
