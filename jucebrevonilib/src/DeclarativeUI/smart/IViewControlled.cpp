#include "DeclarativeUI/smart/IViewControlled.h"

#include "DeclarativeUI/smart/BoundValueWatch.h"

#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/smart/IParameterControllerGenerator.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <cstdio>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
IViewControlled::IViewControlled(IParameterControllerGenerator* inGenerator, const ParamIds& inIds,
                                 SmartComponent* inOwner)
    : mGenerator(inGenerator), mOwner(inOwner)
{
    Init(inIds);
    if (mOwner != nullptr)
        mOwner->SetSignalSlotDelegate(this);
}

IViewControlled::IViewControlled(IParameterControllerGenerator* inGenerator, std::uint32_t inId,
                                 SmartComponent* inOwner)
    : IViewControlled(inGenerator, ParamIds{inId}, inOwner)
{
}

IViewControlled::IViewControlled(IParameterControllerGenerator* inGenerator, const ParamIds& inIds,
                                 SmartComponent* inOwner, AllowNoParam)
    : mGenerator(inGenerator), mOwner(inOwner)
{
    if (!inIds.empty())
        Init(inIds);
    else if (mGenerator == nullptr)
        BREVONI_THROW("Init failed, ParameterController Generator is null for component " + GetOwnerTitle(""));
    if (mOwner != nullptr)
        mOwner->SetSignalSlotDelegate(this);
}

IViewControlled::~IViewControlled()
{
    // Cleared first, so that the component never hands names to a dead binding.
    if (mOwner != nullptr)
        mOwner->SetSignalSlotDelegate(nullptr);
}

std::string IViewControlled::GetOwnerTitle(const char* inWithoutOwner) const
{
    return mOwner != nullptr ? mOwner->getName().toStdString() : std::string(inWithoutOwner);
}

void IViewControlled::Init(const ParamIds& inIds)
{
    const std::string title = GetOwnerTitle("");
    if (mGenerator == nullptr)
        BREVONI_THROW("Init failed, ParameterController Generator is null for component " + title);
    if (inIds.empty())
        BREVONI_THROW("Init failed, no param id defined for component" + title);
    for (const std::uint32_t id : inIds)
    {
        ParameterEntry entry;
        entry.mActive = mEntries.empty();
        entry.mId = id;
        entry.mController.reset(mGenerator->CreateParameterController(id, mOwner, this));
        mEntries.push_back(std::move(entry));
    }
}

// Signals and slots

namespace
{
// The registry keeps pointing at the first signal made under a name, so a signal
// once made is never replaced.
template <typename Signature>
bool MakeSignal(SmartComponent& ioOwner, const std::string& inName,
                std::unique_ptr<boost::signals2::signal<Signature>>& ioSignal)
{
    if (ioSignal == nullptr)
        ioSignal = std::make_unique<boost::signals2::signal<Signature>>();
    ioOwner.RegisterSignal(inName, ioSignal.get());
    return true;
}
} // namespace

bool IViewControlled::RegisterSignalByName(SmartComponent& inOwner, const std::string& inName)
{
    if (mOwner == nullptr)
        return false;
    if (inName == "ParameterValueChanged")
        return MakeSignal(inOwner, inName, mValueChanged);
    if (inName == "ParameterValueChangedWithParamId")
        return MakeSignal(inOwner, inName, mValueChangedWithId);
    if (inName == "DiscreteParameterValueChanged")
        return MakeSignal(inOwner, inName, mDiscreteValueChanged);
    return false;
}

void IViewControlled::ActivateAll(bool inAll)
{
    for (ParameterEntry& entry : mEntries)
        entry.mActive = inAll || &entry == &mEntries.front();
}

bool IViewControlled::RegisterSlotByName(SmartComponent& inOwner, const std::string& inName)
{
    if (mOwner == nullptr)
        return false;
    if (inName == "SwitchParam")
        return inOwner.RegisterSlot<void(int)>(inName, [this](int inIndex) { SelectParameterIndex(inIndex); });
    if (inName == "ResetParam")
        return inOwner.RegisterSlot<void(const std::string&)>(
            inName, [this](const std::string&) { SetActiveNormalizedValue(GetNormalizedValue(kNoParamId), true); });
    if (inName == "SetParamValue")
        return inOwner.RegisterSlot<void(double)>(
            inName, [this](double inValue) { SetActiveNormalizedValue(static_cast<float>(inValue), true); });
    if (inName == "Parameter_NotifyAll")
        return inOwner.RegisterSlot<void()>(inName, [this] { ActivateAll(true); });
    if (inName == "Parameter_NotifyFirst")
        return inOwner.RegisterSlot<void()>(inName, [this] { ActivateAll(false); });
    if (inName == "Parameter_NotifyIdx")
        return inOwner.RegisterSlot<void(int, int)>(
            inName, [this](int inIndex, int inActive) { SetParameterIndexActive(inIndex, inActive); });
    if (inName == "SetParamIdForIndex")
        return inOwner.RegisterSlot<void(int, int)>(inName, [this](int inIndex, int inId) {
            if (inIndex >= 0)
                SetParamIdForIndexAndNotify(static_cast<std::size_t>(inIndex), static_cast<std::uint32_t>(inId));
        });
    if (inName == "UnselectControllerForAssignment" || inName == "SelectControllerForAssignment")
    {
        const bool unassign = inName == "UnselectControllerForAssignment";
        return inOwner.RegisterSlot<void()>(inName, [this, unassign] {
            for (ParameterEntry& entry : mEntries)
                if (entry.mController != nullptr)
                    entry.mController->SelectForMidiLearn(unassign, true);
        });
    }
    return false;
}

// Questions

IParameterController& IViewControlled::GetParameter(std::uint32_t inId)
{
    const std::uint32_t id = mCurrentIndex != -1 ? GetParamIdFromIdx(mCurrentIndex) : inId;
    const auto found = std::find_if(mEntries.begin(), mEntries.end(),
                                    [id](const ParameterEntry& inEntry) { return inEntry.mId == id; });
    ParameterEntry& entry = found != mEntries.end() ? *found : mEntries.front();
    if (entry.mController == nullptr)
        BREVONI_THROW("An IViewControlled does not have its IParameterController param_id " + std::to_string(id));
    return *entry.mController;
}

std::int32_t IViewControlled::GetEngineParamIndex(std::uint32_t inId)
{
    return GetParameter(inId).GetEngineParamIndex();
}

std::string IViewControlled::GetDescriptorName(std::uint32_t inId)
{
    return GetParameter(inId).GetDescriptorName();
}

std::string IViewControlled::GetParamName(std::uint32_t inId)
{
    return GetParameter(inId).GetParamName();
}

std::string IViewControlled::GetValueText(std::uint32_t inId)
{
    return GetParameter(inId).GetValueText();
}

std::string IViewControlled::GetDescriptionText(std::uint32_t inId)
{
    return GetParameter(inId).GetDescriptionText();
}

std::string IViewControlled::GetValueString(std::uint32_t inId)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%f", static_cast<double>(GetParameter(inId).GetValue()));
    return text;
}

float IViewControlled::GetNormalizedValue(std::uint32_t inId)
{
    return GetParameter(inId).GetNormalizedValue();
}

bool IViewControlled::IsDiscrete(std::uint32_t inId)
{
    return GetParameter(inId).IsDiscrete();
}

std::int32_t IViewControlled::GetItemCount(std::uint32_t inId)
{
    return GetParameter(inId).GetItemCount();
}

std::vector<std::string> IViewControlled::GetActiveDescriptorNames()
{
    std::vector<std::string> names;
    for (const ParameterEntry& entry : mEntries)
        if (entry.mActive)
            names.push_back(GetDescriptorName(entry.mId));
    return names;
}

std::vector<std::string> IViewControlled::GetActiveValueTexts()
{
    std::vector<std::string> texts;
    for (const ParameterEntry& entry : mEntries)
        if (entry.mActive)
            texts.push_back(GetValueText(entry.mId));
    return texts;
}

std::vector<float> IViewControlled::GetActiveValues()
{
    std::vector<float> values;
    for (const ParameterEntry& entry : mEntries)
        if (entry.mActive && entry.mController != nullptr)
            values.push_back(entry.mController->GetValue());
    return values;
}

std::string IViewControlled::GetTooltipName(std::uint32_t inId)
{
    return mTooltipName.empty() ? GetParamName(inId) : mTooltipName;
}

std::uint32_t IViewControlled::GetCurrentParamId() const
{
    if (mCurrentIndex >= 0 && static_cast<std::size_t>(mCurrentIndex) < mEntries.size())
        return mEntries[static_cast<std::size_t>(mCurrentIndex)].mId;
    return mEntries.empty() ? kNoParamId : mEntries.front().mId;
}

void IViewControlled::AppendParamDisplayInfo(ParamDisplayInfos& outList)
{
    outList.clear();
    outList.push_back({static_cast<std::int32_t>(GetCurrentParamId()), GetTooltipName(kNoParamId),
                       GetValueText(kNoParamId)});
}

void IViewControlled::AppendParamDescriptionInfo(ParamDisplayInfos& outList)
{
    outList.clear();
    outList.push_back({static_cast<std::int32_t>(GetCurrentParamId()), GetTooltipName(kNoParamId),
                       GetDescriptionText(kNoParamId)});
}

// Writers

void IViewControlled::SetActiveDataValue(const void* inData, std::size_t inSize, bool inNotify)
{
    for (ParameterEntry& entry : mEntries)
        if (entry.mActive && entry.mController != nullptr)
            entry.mController->SetDataValue(inData, inSize, inNotify);
}

void IViewControlled::SetActiveNormalizedValue(float inValue, bool inNotify)
{
    for (ParameterEntry& entry : mEntries)
        if (entry.mActive && entry.mController != nullptr)
            entry.mController->SetNormalizedValue(inValue, inNotify);
}

void IViewControlled::SetDataValue(std::uint32_t inId, const void* inData, std::size_t inSize, bool inNotify)
{
    GetParameter(inId).SetDataValue(inData, inSize, inNotify);
}

void IViewControlled::SetNormalizedValue(std::uint32_t inId, float inValue, bool inNotify)
{
    GetParameter(inId).SetNormalizedValue(inValue, inNotify);
}

void IViewControlled::SetDiscreteValue(std::uint32_t inId, std::int32_t inStep, bool inNotify)
{
    const std::int32_t last = GetParameter(inId).GetItemCount() - 1;
    const float value = last != 0 ? static_cast<float>(inStep) / static_cast<float>(last) : 0.0f;
    SetNormalizedValue(inId, value, inNotify);
}

void IViewControlled::ResendAllValues(bool inNotify)
{
    for (ParameterEntry& entry : mEntries)
        if (entry.mController != nullptr)
            entry.mController->SetNormalizedValue(entry.mController->GetNormalizedValue(), inNotify);
}

void IViewControlled::ResetParameters(bool inNotify)
{
    for (ParameterEntry& entry : mEntries)
        if (entry.mController != nullptr)
            entry.mController->SetNormalizedValue(entry.mController->GetResetValue(), inNotify);
}

// Entries

std::uint32_t IViewControlled::GetParamIdFromIdx(std::int32_t inIndex) const
{
    if (inIndex >= 0 && static_cast<std::size_t>(inIndex) < mEntries.size())
        return mEntries[static_cast<std::size_t>(inIndex)].mId;
    BREVONI_LOG("gui", CLog::kError,
                "Cannot find index " << inIndex << " on the parameter controller list (size:" << mEntries.size()
                                     << ")");
    return kNoParamId;
}

std::uint32_t IViewControlled::GetParamIdFromIdx(std::uint32_t inIndex) const
{
    if (inIndex < mEntries.size())
        return mEntries[inIndex].mId;
    BREVONI_LOG("gui", CLog::kError,
                "Cannot find index " << inIndex << " on the parameter controller list (size:" << mEntries.size()
                                     << ")");
    return kNoParamId;
}

std::int32_t IViewControlled::GetParamIdxFromId(std::uint32_t inId) const
{
    for (std::size_t index = 0; index < mEntries.size(); ++index)
        if (mEntries[index].mId == inId)
            return static_cast<std::int32_t>(index);
    BREVONI_LOG("gui", CLog::kError,
                "Cannot find param id " << inId << " on the parameter controller list (size:" << mEntries.size()
                                        << ")");
    return -1;
}

void IViewControlled::SelectParameterIndex(std::int32_t inIndex)
{
    for (ParameterEntry& entry : mEntries)
        entry.mActive = false;
    SetParameterIndexActive(inIndex, 1);
    // An index past the list selects nothing: questions then fall back to the first
    // entry, and the widget is told about the missing id.
    mCurrentIndex = inIndex < 0 ? 0 : std::min(inIndex, static_cast<std::int32_t>(mEntries.size()));
    ParamChanged(GetParamIdFromIdx(mCurrentIndex));
    BoundValueWatch::Changed(*this);
}

void IViewControlled::SetParameterIndexActive(std::int32_t inIndex, std::int32_t inActive)
{
    if (inIndex >= 0 && static_cast<std::size_t>(inIndex) < mEntries.size())
        mEntries[static_cast<std::size_t>(inIndex)].mActive = inActive > 0;
    if (mCurrentIndex == -1)
        return;
    const auto active
        = std::find_if(mEntries.begin(), mEntries.end(), [](const ParameterEntry& inEntry) { return inEntry.mActive; });
    if (active == mEntries.end())
        return;
    mCurrentIndex = GetParamIdxFromId(active->mId);
    ParamChanged(active->mId);
    BoundValueWatch::Changed(*this);
}

bool IViewControlled::IsParameterActive(std::int32_t inIndex) const
{
    return inIndex >= 0 && static_cast<std::size_t>(inIndex) < mEntries.size()
           && mEntries[static_cast<std::size_t>(inIndex)].mActive;
}

std::int32_t IViewControlled::GetDiscreteStepsCount(std::uint32_t inId)
{
    const std::int32_t count = GetParameter(inId).GetItemCount();
    if (count > 0)
        return count;
    BREVONI_THROW("IViewControlled - The parameter " + GetDescriptorName(inId) + "(attached to "
                  + GetOwnerTitle("None")
                  + ") should be discrete but isn't, maybe you forgot to assign an item list for this parameter.");
}

void IViewControlled::CheckDiscreteStepsCount(std::uint32_t inId, std::int32_t inExpected)
{
    const std::int32_t count = GetDiscreteStepsCount(inId);
    if (count != inExpected)
        BREVONI_THROW("IViewControlled - The parameter " + GetDescriptorName(inId) + "(attached to "
                      + GetOwnerTitle("None") + ") have " + std::to_string(count)
                      + " discrete values but this not match to the component nb values ("
                      + std::to_string(inExpected) + ")");
}

void IViewControlled::ChangeEntryId(ParameterEntry& ioEntry, std::uint32_t inId)
{
    ioEntry.mId = inId;
    if (ioEntry.mController == nullptr)
        return;
    mGenerator->ChangeParameterId(ioEntry.mController.get(), inId);
    ioEntry.mOverlay.UpdateMidiLearnOverlay(*ioEntry.mController);
}

void IViewControlled::SetParamIdForIndex(std::size_t inIndex, std::uint32_t inId)
{
    if (inIndex < mEntries.size())
        ChangeEntryId(mEntries[inIndex], inId);
}

void IViewControlled::SetParamIdForIndexAndNotify(std::size_t inIndex, std::uint32_t inId)
{
    SetParamIdForIndex(inIndex, inId);
    OnParamIdForIndexChanged(static_cast<std::int32_t>(inIndex), inId);
    ParamChanged(inId);
    BoundValueWatch::Changed(*this);
}

void IViewControlled::OffsetParamIds(const std::function<std::int32_t(std::size_t)>& inOffset)
{
    for (std::size_t index = 0; index < mEntries.size(); ++index)
        ChangeEntryId(mEntries[index], mEntries[index].mId + static_cast<std::uint32_t>(inOffset(index)));
    NotifyParamIdsChanged();
}

void IViewControlled::NotifyParamIdsChanged()
{
    ParamIds ids;
    for (std::size_t index = 0; index < mEntries.size(); ++index)
    {
        OnParamIdForIndexChanged(static_cast<std::int32_t>(index), mEntries[index].mId);
        ids.push_back(mEntries[index].mId);
    }
    std::sort(ids.begin(), ids.end());
    for (const std::uint32_t id : ids)
        ParamChanged(id);
    BoundValueWatch::Changed(*this);
}

void IViewControlled::SetMacroController(std::uint32_t inId)
{
    mMacroController.reset(mGenerator->CreateParameterController(inId, mOwner, this));
}

void IViewControlled::GetViewControlledAttribute(const XMLNode& inElement, const std::string& inTitle,
                                                 UIBuildContext& ioContext, const ParametersAttributes& inRecord,
                                                 IViewControlled& ioBinding, bool inUseList)
{
    if (inUseList && !inRecord.mIds.empty())
    {
        const std::uint32_t first = ioBinding.mEntries.empty() ? 0 : ioBinding.mEntries.front().mId;
        ioBinding.mEntries.clear();
        ioBinding.Init(inRecord.mIds);
        ioBinding.SelectParameterIndex(std::max(ioBinding.GetParamIdxFromId(first), 0));
    }
    const XMLNode* style = GetPredefinedStyleNode(inElement.first_attribute("predefined-style"),
                                                  ioContext.mPredefinedStyles, ioContext.mStringConstants);
    if (const XMLAttribute* macro = inElement.first_attribute("macro-param-id"))
    {
        bool internal = false;
        const std::string name(macro->value(), macro->value_size());
        const std::int32_t id = ioContext.mParameterResolver ? ioContext.mParameterResolver(inTitle, name, internal) : -1;
        ioBinding.SetMacroController(static_cast<std::uint32_t>(id));
    }
    if (const XMLAttribute* tooltip = GetAttributeNode("param-tooltip-name", &inElement, style))
        ioBinding.mTooltipName
            = ExpandConstants(std::string(tooltip->value(), tooltip->value_size()), ioContext.mStringConstants);
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
