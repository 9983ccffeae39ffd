#include "actions/dispatch/DiscreteParamConverter.h"

#include "DeclarativeUI/smart/IParameterController.h"

#include "basictools/StringTools.h"

namespace Brevoni::JuceBrevoniLib
{
DiscreteParamConverter::DiscreteParamConverter(const std::string& inTitle,
                                               DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                               std::uint32_t inParamId, Type inType, std::vector<Item> inItems,
                                               bool inSignalOnParamChanged)
    : IViewControlled(inGenerator, inParamId, nullptr)
    , DiscreteSignalConverter(inTitle, inType, std::move(inItems))
    , mParamId(inParamId)
    , mSignalOnParamChanged(inSignalOnParamChanged)
{
    const std::int32_t count = GetDiscreteStepsCount(mParamId);
    if (GetItems().empty())
        AddDefaultItems(count);
    CheckDiscreteStepsCount(mParamId, std::int32_t(GetItems().size()));
    RegisterSlot<void(int)>("SetParamValue", [this](int inIndex) { SetParamValue(inIndex); });
    for (std::int32_t index = 0; index < count; ++index)
        RegisterSlot<void()>("SetParamValue_" + std::to_string(index), [this, index] { SetParamValue(index); });
    RegisterSlot<void()>("ConvertAndSignalParam", [this] { ConvertAndSignalParam(); });
}

void DiscreteParamConverter::AddDefaultItems(std::int32_t inCount)
{
    std::vector<Item> items;
    if (GetType() == kInt)
        for (std::int32_t index = 0; index < inCount; ++index)
            items.push_back({{}, index, 0, false});
    else if (GetType() == kString)
        for (const std::string& name : GetParameter(mParamId).GetItemNames())
            items.push_back({name, 0, 0, false});
    SetItems(std::move(items));
}

void DiscreteParamConverter::ParamChanged(std::uint32_t /*inId*/)
{
    if (mSignalOnParamChanged)
        ConvertAndSignalParam();
}

void DiscreteParamConverter::InitAfterAllGUILoaded()
{
    // The destinations get the value the parameter had before the panel was built.
    ParamChanged(mParamId);
}

void DiscreteParamConverter::SetParamValue(int inIndex)
{
    const std::int32_t count = GetParameter(mParamId).GetItemCount();
    if (inIndex < 0 || inIndex >= count)
        return;
    SetActiveNormalizedValue(count > 1 ? float(inIndex) / float(count - 1) : 0.0f, true);
}

void DiscreteParamConverter::ConvertAndSignalParam()
{
    const DeclarativeUI::IParameterController& parameter = GetParameter(mParamId);
    Convert(NormalizedToDiscreteIndex(parameter.GetNormalizedValue(), parameter.GetItemCount()));
}
} // namespace Brevoni::JuceBrevoniLib
