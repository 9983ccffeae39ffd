#include "widgets/keyboards/KeyboardKey.h"

#include "DeclarativeUI/smart/IParameterController.h"
#include "widgets/keyboards/IKeyboard.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"

namespace Brevoni::JuceBrevoniLib
{
KeyboardKey::KeyboardKey(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                         std::uint32_t inParamId, std::int32_t inNote)
    : ButtonControlled(inName, true, inGenerator, inParamId), mNote(inNote)
{
    SetHoverColour(juce::Colour(kUnsetColour));
    mClickOnMouseDown = true;
    if (IsDiscrete(DeclarativeUI::kNoParamId))
        throw CException("Do not use a discrete parameter for Keyboard keys - it makes the top part of the keys "
                         "inactive due to a velocity < 0.5",
                         "Brevoni::JuceBrevoniLib::KeyboardKey::KeyboardKey", __LINE__);
}

void KeyboardKey::mouseDown(const juce::MouseEvent& inEvent)
{
    DeclarativeUI::SmartComponent::mouseDown(inEvent);
}

void KeyboardKey::mouseUp(const juce::MouseEvent& inEvent)
{
    DeclarativeUI::SmartComponent::mouseUp(inEvent);
}

void KeyboardKey::SetVelocity(std::int32_t inVelocity)
{
    const float value = static_cast<float>(inVelocity) * IKeyboard::kVelocityStep;
    BREVONI_LOG("gui_event", CLog::kNotice,
                "Keyboard key clicked, param:" << GetParamName(DeclarativeUI::kNoParamId) << " velocity:" << value);
    DeclarativeUI::IParameterController& controller = GetParameter(DeclarativeUI::kNoParamId);
    controller.BeginGesture();
    SetActiveNormalizedValue(value, true);
    controller.EndGesture();
}
} // namespace Brevoni::JuceBrevoniLib
