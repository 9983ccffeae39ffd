#include "actions/placement/ViewLinked.h"

#include "DeclarativeUI/builder/ActionRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "Preset/IPresetManager.h"
#include "DeclarativeUI/signals/ScopedFlag.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/StringTools.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
// The number the text starts with, digits only: "2;" is 2, "x" and "-1" are 0.
std::size_t LeadingDigits(const std::string& inText)
{
    std::size_t value = 0;
    for (const char digit : inText)
    {
        if (std::isdigit(static_cast<unsigned char>(digit)) == 0)
            break;
        // Any index this large is refused anyway; stop before it wraps.
        value = std::min<std::size_t>(value * 10 + std::size_t(digit - '0'), 1u << 30);
    }
    return value;
}

ViewLinked::Affinity ReadAffinity(const XMLNode& inElement)
{
    const XMLAttribute* attribute = inElement.first_attribute("link-affinity");
    if (attribute == nullptr)
        return ViewLinked::Affinity::None;
    const std::string text = attribute->value();
    if (text == "min")
        return ViewLinked::Affinity::Min;
    if (text == "max")
        return ViewLinked::Affinity::Max;
    if (text == "reset")
        return ViewLinked::Affinity::Reset;
    BREVONI_THROW("Unknown affinity " + text + " for ViewLinked");
}
} // namespace

void ViewLinked::RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry)
{
    ioRegistry.Register("view_linked",
                        [](DeclarativeUI::ActionCreation& inCreation)
                        {
                            return static_cast<DeclarativeUI::ISmartComponentListener*>(
                                Create(inCreation.mElement, inCreation.mTitle, inCreation.mBuilder).release());
                        });
}

ViewLinked::Mode ViewLinked::GetSynchronousModeFromXml(const XMLNode& inElement)
{
    const XMLAttribute* attribute = inElement.first_attribute("mode");
    const std::string text = attribute != nullptr ? attribute->value() : "notified";
    if (text == "notified")
        return Mode::Notified;
    if (text == "increasing")
        return Mode::Increasing;
    if (text == "discrete-increasing")
        return Mode::DiscreteIncreasing;
    BREVONI_THROW("Unknown mode " + text + " for ViewLinked");
}

ViewLinked::ParamIds ViewLinked::ReadLinkedIds(XMLNode& inElement, const std::string& inTitle,
                                               DeclarativeUI::UIBuilder& ioBuilder)
{
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(inElement, inTitle, ioBuilder.GetContext());
    ParamIds ids = parameters.mIds;
    if (ids.empty() && parameters.mId != DeclarativeUI::kNoParamId)
        ids.push_back(parameters.mId);
    return ids;
}

std::unique_ptr<ViewLinked> ViewLinked::Create(XMLNode& inElement, const std::string& inTitle,
                                               DeclarativeUI::UIBuilder& ioBuilder)
{
    const ParamIds ids = ReadLinkedIds(inElement, inTitle, ioBuilder);
    auto action = std::make_unique<ViewLinked>(inTitle, ioBuilder.GetPresetManager(), &ioBuilder, ids, ids.size(),
                                               GetSynchronousModeFromXml(inElement));
    action->Configure(inElement);
    return action;
}

ViewLinked::ViewLinked(const std::string& inTitle, IPresetManager* inPresetManager,
                       DeclarativeUI::IParameterControllerGenerator* inGenerator, const ParamIds& inBoundIds,
                       std::size_t inLinkedCount, Mode inMode)
    : ISmartComponentListener(inTitle)
    , IViewControlled(inGenerator, inBoundIds, nullptr)
    , mLinkedIds(inBoundIds.begin(), inBoundIds.begin() + std::ptrdiff_t(std::min(inLinkedCount, inBoundIds.size())))
    , mPresetManager(inPresetManager)
    , mMode(inMode)
{
    RegisterSignal("IsLinkedAlready", &mIsLinkedAlready);
    RegisterSlot<void(int, int)>("CheckLink",
                                 [this](int inIndex, int inValue)
                                 {
                                     if (mConditionEnabled && inIndex == mConditionIndex)
                                         mIgnoreUpdates = inValue != 0;
                                 });
    RegisterSlot<void(int, int)>("Parameter_NotifyIdx",
                                 [this](int inIndex, int inActive) { SetParameterIndexActive(inIndex, inActive); });
    RegisterSlot<void(int)>("ToggleLinkedViewActive", [this](int inOn) { ToggleLinkedViewActive(inOn); });
    for (std::size_t index = 0; index < GetEntryCount(); ++index)
        SetParameterIndexActive(std::int32_t(index), 1);
}

void ViewLinked::Configure(const XMLNode& inElement)
{
    const XMLAttribute* unlinked = inElement.first_attribute("start-as-unlinked");
    ToggleLinkedViewActive(unlinked != nullptr && GetBoolAttribute(unlinked, inElement.name()) ? 0 : 1);
    mAffinity = ReadAffinity(inElement);
    if (mMode == Mode::DiscreteIncreasing)
        for (std::size_t index = 0; index < GetEntryCount(); ++index)
            if (!IsDiscrete(GetParamIdFromIdx(std::uint32_t(index))))
                BREVONI_THROW("Trying to use the discrete inscreasing mode with non discrete parameters");
    if (const XMLAttribute* resets = inElement.first_attribute("rst-on-unlink"))
        ReadResets(resets->value());
    if (const XMLAttribute* condition = inElement.first_attribute("ignore-updates-condition"))
    {
        const XMLAttribute* index = inElement.first_attribute("idx");
        if (index == nullptr)
            BREVONI_THROW("[ViewLinked] " + GetListenerName()
                          + " have ignore-updates-condition attribute set to 1 but no idx is set. ");
        mConditionEnabled = std::atoi(condition->value()) == 1;
        mConditionIndex = std::atoi(index->value());
    }
}

void ViewLinked::ReadResets(const std::string& inText)
{
    mResetOnUnlink.assign(GetEntryCount(), false);
    for (const std::string& piece : SplitString(inText, ";", true))
    {
        const std::size_t index = LeadingDigits(piece);
        if (index >= mResetOnUnlink.size())
            BREVONI_THROW("[ViewLinked] Resettable idx bigger than param list size.");
        mResetOnUnlink[index] = true;
    }
}

void ViewLinked::ParamChanged(std::uint32_t inId)
{
    if (!mLinked || (mConditionEnabled && mIgnoreUpdates) || mUpdating)
        return;
    // A preset sets every parameter to what it stores: partners must not overwrite them.
    if (mPresetManager != nullptr && mPresetManager->IsLoading())
        return;
    const ScopedFlag updating(mUpdating);
    const std::int32_t moved = GetParamIdxFromId(inId);
    BREVONI_LOG("gui", CLog::kInfo,
                "Update view for param " << inId << ", (idx:" << moved << ") on component " << GetListenerName());
    if (IsParameterActive(moved))
        Propagate(moved, inId);
}

void ViewLinked::Propagate(std::int32_t inMovedIndex, std::uint32_t inMovedId)
{
    const float value = GetNormalizedValue(inMovedId);
    const std::int32_t step = GetParameter(inMovedId).GetDiscreteIndex();
    for (std::size_t index = 0; index < mLinkedIds.size(); ++index)
    {
        const std::uint32_t id = mLinkedIds[index];
        const auto position = std::int32_t(index);
        const float current = GetNormalizedValue(id);
        switch (mMode)
        {
        case Mode::Notified:
            if (position != inMovedIndex && IsParameterActive(position) && current != value)
                SetNormalizedValue(id, value, true);
            break;
        case Mode::Increasing:
            if ((position > inMovedIndex && current < value) || (position < inMovedIndex && current > value))
                SetNormalizedValue(id, value, true);
            break;
        case Mode::DiscreteIncreasing:
            PropagateDiscrete(index, inMovedIndex, step);
            break;
        }
    }
}

void ViewLinked::PropagateDiscrete(std::size_t inIndex, std::int32_t inMovedIndex, std::int32_t inMovedStep)
{
    const std::uint32_t id = mLinkedIds[inIndex];
    const auto position = std::int32_t(inIndex);
    DeclarativeUI::IParameterController& parameter = GetParameter(id);
    const std::int32_t step = parameter.GetDiscreteIndex();
    const float target
        = std::clamp(float(inMovedStep) / float(std::max(parameter.GetItemCount(), 1)), 0.0f, 1.0f);
    if ((position > inMovedIndex && step < inMovedStep) || (position < inMovedIndex && step > inMovedStep))
        SetNormalizedValue(id, target, true);
}

void ViewLinked::ToggleLinkedViewActive(int inOn)
{
    const bool wasLinked = mLinked;
    mLinked = inOn > 0;
    if (mLinked == wasLinked)
        return;
    if (!mLinked)
        ResetFlaggedParameters();
    AlignByAffinity();
    if (mConditionEnabled)
        mIsLinkedAlready(mConditionIndex);
}

void ViewLinked::ResetFlaggedParameters()
{
    // Flags run over every bound parameter, a controlling one included: only the
    // positions of linked parameters are reset.
    for (std::size_t index = 0; index < mLinkedIds.size() && index < mResetOnUnlink.size(); ++index)
        if (mResetOnUnlink[index])
            SetNormalizedValue(mLinkedIds[index], GetParameter(mLinkedIds[index]).GetDefaultNormalizedValue(), false);
}

void ViewLinked::AlignByAffinity()
{
    if (mAffinity == Affinity::Reset)
    {
        for (const std::uint32_t id : mLinkedIds)
            SetNormalizedValue(id, GetParameter(id).GetDefaultNormalizedValue(), true);
        return;
    }
    std::vector<std::pair<std::uint32_t, float>> values;
    for (const std::uint32_t id : mLinkedIds)
        values.emplace_back(id, GetNormalizedValue(id));
    if (mAffinity == Affinity::Min)
        std::stable_sort(values.begin(), values.end(),
                         [](const auto& inLeft, const auto& inRight) { return inLeft.second < inRight.second; });
    else if (mAffinity == Affinity::Max)
        std::stable_sort(values.begin(), values.end(),
                         [](const auto& inLeft, const auto& inRight) { return inLeft.second > inRight.second; });
    for (const auto& [id, value] : values)
        ParamChanged(id);
}
} // namespace Brevoni::JuceBrevoniLib
