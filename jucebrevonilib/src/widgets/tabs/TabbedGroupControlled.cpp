#include "widgets/tabs/TabbedGroupControlled.h"

#include "DeclarativeUI/smart/IParameterController.h"
#include "widgets/buttons/Button.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"

namespace Brevoni::JuceBrevoniLib
{
TabbedGroupControlled::TabbedGroupControlled(const std::string& inTitle,
                                             DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                             std::uint32_t inParamId)
    : TabbedGroup(inTitle), IViewControlled(inGenerator, inParamId, nullptr), mParamId(inParamId)
{
    RegisterSlot<void(int)>("ActivateParameter", [this](int inIndex) { ActivateParameter(inIndex); });
    const std::int32_t count = GetParameter(mParamId).GetItemCount();
    for (std::int32_t index = 0; index < count; ++index)
        RegisterSlot<void()>("ActivateParameterIdx_" + std::to_string(index), [this, index] { ActivateParameter(index); });
    RegisterSlot<void()>("ResetParameter", [this] { ResetParameter(); });
    RegisterSlot<void()>("RefreshParameter", [this] { RefreshParameter(); });
}

void TabbedGroupControlled::ReadAttributes(const XMLNode& inElement, const UIBuildContext& inContext)
{
    TabbedGroup::ReadAttributes(inElement, inContext);
    if (const XMLAttribute* frozen = inElement.first_attribute("no-change-after-init"))
        mNoChangeAfterInit = GetBoolAttribute(frozen, inElement.name());
}

std::int32_t TabbedGroupControlled::GetParameterTabIndex()
{
    const DeclarativeUI::IParameterController& parameter = GetParameter(mParamId);
    return parameter.GetItemCount() < 1 ? 0 : parameter.GetDiscreteIndex();
}

float TabbedGroupControlled::IndexToValue(std::int32_t inIndex)
{
    const std::int32_t count = GetParameter(mParamId).GetItemCount();
    return count > 1 ? float(inIndex) / float(count - 1) : 0.0f;
}

void TabbedGroupControlled::WriteInGesture(float inValue)
{
    DeclarativeUI::IParameterController& parameter = GetParameter(mParamId);
    parameter.BeginGesture();
    SetActiveNormalizedValue(inValue, true);
    parameter.EndGesture();
}

void TabbedGroupControlled::InitAfterAllGUILoaded()
{
    mSwitchVisible(GetParameterTabIndex());
    mInitialised = true;
}

void TabbedGroupControlled::ParamChanged(std::uint32_t /*inId*/)
{
    if (!IsFrozen())
        TabSetActiveOrLog(GetParameterTabIndex());
}

void TabbedGroupControlled::SetActive(std::int32_t /*inIndex*/, bool /*inByClick*/)
{
    if (!IsFrozen())
        TabbedGroup::SetActive(GetParameterTabIndex(), false);
}

void TabbedGroupControlled::OnTabButtonActivated(DeclarativeUI::SmartComponent* inComponent)
{
    TabbedGroup::OnTabButtonActivated(inComponent);
    if (GetTabCount() == 1)
    {
        if (Button* button = GetButton(0))
            WriteInGesture(button->GetToggleState() ? 1.0f : 0.0f);
        return;
    }
    for (std::size_t index = 0; index < GetTabCount(); ++index)
        if (GetButton(index) != nullptr && GetButton(index)->GetToggleState())
            WriteInGesture(IndexToValue(std::int32_t(index)));
}

void TabbedGroupControlled::ActivateParameter(std::int32_t inIndex)
{
    if (inIndex < 0 || inIndex >= GetParameter(mParamId).GetItemCount())
    {
        BREVONI_LOG("gui", CLog::kError,
                    "Idx " << inIndex << " not valid for the parameter of tabbed group " << GetListenerName());
        return;
    }
    WriteInGesture(IndexToValue(inIndex));
    TabSetActiveOrLog(inIndex);
}

void TabbedGroupControlled::ResetParameter()
{
    WriteInGesture(GetParameter(mParamId).GetDefaultNormalizedValue());
    TabSetActiveOrLog(GetParameterTabIndex());
}

void TabbedGroupControlled::RefreshParameter()
{
    TabSetActiveOrLog(GetParameterTabIndex());
}

void TabbedGroupControlled::CheckParameterBinding()
{
    const std::int32_t items = GetParameter(mParamId).GetItemCount();
    if (GetTabCount() == 1)
    {
        if (items != 2)
            BREVONI_THROW("Parameter used for tabbed group '" + GetListenerName()
                          + "' with 2 elements should have 2 items instead of " + std::to_string(items));
        return;
    }
    if (std::int32_t(GetTabCount()) != items)
        BREVONI_THROW("There is not as many parameter id as buttons in the tabbed group '" + GetListenerName()
                      + "'. comp: " + std::to_string(GetTabCount()) + " param: " + std::to_string(items));
}
} // namespace Brevoni::JuceBrevoniLib
