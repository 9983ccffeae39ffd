#include "widgets/cables/Stomps.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "widgets/buttons/Button.h"

#include "basictools/CException.h"
#include "basictools/XMLTools.h"
#include "basictools/description/IntAttribute.h"

#include <algorithm>
#include <cctype>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kSource = "jucebrevonilib/src/widgets/Stomps";

int ReadInt(const XMLNode& inElement, const char* inKey, bool inRequired, int inDefault)
{
    const XMLAttribute* given = inElement.first_attribute(inKey);
    if (inRequired)
        ThrowIfAttributeMissing(given, kSource, __LINE__, inKey, "");
    return given != nullptr ? ParseIntAttribute(*given, inElement.name()) : inDefault;
}
} // namespace

void Stomps::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("stomps", [](DeclarativeUI::ComponentCreation& ioCreation) -> DeclarativeUI::SmartComponent* {
        const int slots = ReadInt(ioCreation.mElement, "nb-effects", true, 0);
        const int empty = ReadInt(ioCreation.mElement, "empty-index", false, -1);
        const DeclarativeUI::ParametersAttributes parameters = DeclarativeUI::GetParametersAttributes(
            ioCreation.mElement, ioCreation.mTitle, ioCreation.mBuilder.GetContext());
        return new Stomps(ioCreation.mTitle, &ioCreation.mBuilder, DeclarativeUI::ListedParamIds(parameters), slots,
                          empty);
    });
}

Stomps::Stomps(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
               const ParamIds& inIds, int inSlotCount, int inEmptyIndex)
    : SmartComponent(inName), IViewControlled(inGenerator, inIds, this), mEmptyIndex(inEmptyIndex)
{
    if (inSlotCount < 0 || static_cast<std::size_t>(inSlotCount) > inIds.size())
        throw CException("Stomps - " + inName + " has " + std::to_string(inIds.size()) + " parameters for "
                             + std::to_string(inSlotCount) + " slots",
                         kSource, __LINE__);
    mSlotIds.assign(inIds.begin(), inIds.begin() + inSlotCount);
    mGroups.resize(static_cast<std::size_t>(inSlotCount));
    for (const std::uint32_t id : inIds)
    {
        const std::string name = GetDescriptorName(id);
        if (name == kStartLoading)
            mStartLoadingId = id;
        else if (name == kStopLoading)
            mStopLoadingId = id;
    }
}

void Stomps::UpdateAfterChildrenLoading()
{
    for (const ChildEntry& entry : GetChildren())
    {
        const std::string& name = entry.mName;
        if (name.rfind("Effect", 0) != 0)
            continue;
        if (!std::isdigit(static_cast<unsigned char>(name.back())))
            throw CException("Stomps - The effect " + name + " of " + getName().toStdString()
                                 + " does not end with its slot number",
                             kSource, __LINE__);
        const int slot = name.back() - '0';
        if (slot < 1 || static_cast<std::size_t>(slot) > mGroups.size())
            continue;
        mGroups[std::size_t(slot - 1)].push_back(entry.mChild.get());
        entry.mChild->setVisible(false);
        entry.mChild->setAlwaysOnTop(true);
    }
    for (const std::uint32_t id : mSlotIds)
        mSavedValues[id] = GetParameter(id).GetNormalizedValue();
    mSetUp = true;
    // The rack shows its slots from the start, not only after the first change.
    UpdateVisibility();
}

int Stomps::GetIndex(std::size_t inSlot)
{
    return GetParameter(mSlotIds[inSlot]).GetDiscreteIndex();
}

bool Stomps::IsUsed(int inIndex)
{
    for (std::size_t slot = 0; slot < mSlotIds.size(); ++slot)
        if (GetIndex(slot) == inIndex)
            return true;
    return false;
}

void Stomps::ParamChanged(std::uint32_t inId)
{
    if (!mSetUp || inId == DeclarativeUI::kNoParamId)
        return;
    if (inId == mStartLoadingId)
    {
        mLoading = true;
        return;
    }
    if (inId == mStopLoadingId)
    {
        mLoading = false;
        FinishLoading();
        UpdateVisibility();
        return;
    }
    const auto found = std::find(mSlotIds.begin(), mSlotIds.end(), inId);
    if (found == mSlotIds.end())
        return;
    const auto slot = static_cast<std::size_t>(found - mSlotIds.begin());
    const int index = GetIndex(slot);
    SwitchOnButtonOf(slot, index);
    if (index != mEmptyIndex)
        SwapWithSlotsShowing(slot, index);
    mSavedValues[inId] = GetParameter(inId).GetNormalizedValue();
    UpdateVisibility();
}

// An effect chosen by the user lights its panel's button; one chosen by a load does not.
void Stomps::SwitchOnButtonOf(std::size_t inSlot, int inIndex)
{
    const std::vector<DeclarativeUI::SmartComponent*>& group = mGroups[inSlot];
    if (mLoading || inIndex < 0 || static_cast<std::size_t>(inIndex) >= group.size())
        return;
    const std::vector<ChildEntry>& children = group[std::size_t(inIndex)]->GetChildren();
    if (children.empty())
        return;
    if (auto* button = dynamic_cast<Button*>(children.back().mChild.get()))
        button->SetToggleState(true);
}

// The other slot takes the changed slot's previous choice: the two exchange effects.
void Stomps::SwapWithSlotsShowing(std::size_t inSlot, int inIndex)
{
    const float previous = mSavedValues[mSlotIds[inSlot]];
    for (std::size_t other = 0; other < mSlotIds.size(); ++other)
        if (other != inSlot && GetIndex(other) == inIndex)
            WriteSlot(other, previous);
}

void Stomps::WriteSlot(std::size_t inSlot, float inValue)
{
    mSavedValues[mSlotIds[inSlot]] = inValue;
    SetNormalizedValue(mSlotIds[inSlot], inValue, false);
}

void Stomps::FinishLoading()
{
    for (std::size_t slot = 0; slot < mSlotIds.size(); ++slot)
        if (GetIndex(slot) == mEmptyIndex)
            FillEmptySlot(slot);
    if (mSlotIds.empty())
        return;
    // The panels of effects no slot shows send their values again, so that the engine
    // holds what they show.
    const int values = GetParameter(mSlotIds.front()).GetItemCount();
    for (int index = 0; index < values; ++index)
        if (index != mEmptyIndex && !IsUsed(index))
            for (DeclarativeUI::IViewControlled* bound : BoundChildrenOf(index))
                bound->ResendAllValues(true);
}

void Stomps::FillEmptySlot(std::size_t inSlot)
{
    const int values = GetParameter(mSlotIds[inSlot]).GetItemCount();
    for (int index = 0; index < values; ++index)
    {
        if (index == mEmptyIndex || IsUsed(index))
            continue;
        WriteSlot(inSlot, values > 1 ? static_cast<float>(index) / static_cast<float>(values - 1) : 0.0f);
        // The effect arrives fresh in its new slot, each control as its own reset leaves
        // it (a pad resets what it holds too).
        for (DeclarativeUI::IViewControlled* bound : BoundChildrenOf(index))
            bound->ResetParameters(true);
        return;
    }
}

std::vector<DeclarativeUI::IViewControlled*> Stomps::BoundChildrenOf(int inMember)
{
    std::vector<DeclarativeUI::IViewControlled*> bound;
    if (mGroups.empty() || inMember < 0 || static_cast<std::size_t>(inMember) >= mGroups.front().size())
        return bound;
    for (const ChildEntry& entry : mGroups.front()[std::size_t(inMember)]->GetChildren())
        if (auto* binding = dynamic_cast<DeclarativeUI::IViewControlled*>(entry.mChild.get()))
            bound.push_back(binding);
    return bound;
}

void Stomps::UpdateVisibility()
{
    for (const auto& group : mGroups)
        for (DeclarativeUI::SmartComponent* member : group)
            member->setVisible(false);
    for (std::size_t slot = 0; slot < mGroups.size(); ++slot)
    {
        const int index = GetIndex(slot);
        if (index >= 0 && static_cast<std::size_t>(index) < mGroups[slot].size())
            mGroups[slot][std::size_t(index)]->setVisible(true);
    }
}
} // namespace Brevoni::JuceBrevoniLib
