#include "PresetBrowser/views/PresetMultiLoaderComponent.h"

#include "PresetBrowser/views/PresetLoaderComponent.h"
#include "PresetBrowser/toolbar/PresetPopupMenu.h"
#include "widgets/buttons/Button.h"

#include "basictools/CLog.h"

#include <algorithm>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
// A group suffix " (n)" is four characters long while groups stay below ten.
constexpr size_t kSuffixLength = 4;

void ShowGroupNumber(PresetMultiLoaderComponent::ChildGroup& ioChild)
{
    if (ioChild.mGroupComponent == nullptr)
        return;
    ioChild.mGroupComponent->SetText(std::to_string(ioChild.mGroup + 1));
    ioChild.mGroupComponent->repaint();
}

bool EndsWith(const std::string& inText, const std::string& inEnd)
{
    return inText.size() >= inEnd.size() && inText.compare(inText.size() - inEnd.size(), inEnd.size(), inEnd) == 0;
}
} // namespace

void PresetMultiLoaderComponent::RecomputeGroups()
{
    mCurrentGroup = -1;
    if (IsSingle())
    {
        for (ChildGroup& child : mChildren)
            child.mGroup = 0;
    }
    else
    {
        std::vector<const ChildGroup*> representatives;
        for (ChildGroup& child : mChildren)
        {
            std::int32_t group = -1;
            for (size_t found = 0; child.mGroupComponent != nullptr && found < representatives.size(); ++found)
                if (representatives[found]->mPreset.mName == child.mPreset.mName)
                {
                    group = representatives[found]->mGroup;
                    break;
                }
            if (group < 0)
            {
                group = static_cast<std::int32_t>(representatives.size());
                representatives.push_back(&child);
            }
            child.mGroup = group;
        }
    }
    for (ChildGroup& child : mChildren)
        ShowGroupNumber(child);
    if (!mChildren.empty())
        mCurrentGroup = mChildren.front().mGroup;
}

void PresetMultiLoaderComponent::SendSingleState()
{
    BREVONI_LOG("gui", CLog::kNotice, "PresetMultiLoaderComponent : send single state changed ");
    const bool single = IsSingle();
    for (const ChildGroup& child : mChildren)
    {
        const bool active = single ? child.mIndex == 0 : child.mGroup == mCurrentGroup;
        mChildrenStateChanged(child.mIndex, active ? 1 : 0);
    }
    for (const ChildGroup& child : mChildren)
    {
        if (child.mGroup != mCurrentGroup)
            continue;
        mCurrentGroupPresetName(child.mPreset.mName + mManager.GetModifiedMarker());
        mCurrentGroupId(std::to_string(mCurrentGroup + 1));
        break;
    }
}

void PresetMultiLoaderComponent::CopyPresetToGroup(const std::string& inLoaderName)
{
    const auto chosen = std::find_if(mChildren.begin(), mChildren.end(), [&](const ChildGroup& inChild) {
        return inChild.mLoader->getName().toStdString() == inLoaderName;
    });
    if (chosen == mChildren.end())
        return;
    const PresetDataId source = chosen->mLoader->GetMenu().GetCurrentPreset();
    const std::int32_t sourcePart = chosen->mLoader->GetMenu().GetCurrentPart();
    if (source.mMode == PresetPopupMenu::kMulti && sourcePart == PresetPopupMenu::kResultRowPart)
    {
        BREVONI_LOG("gui", CLog::kError, "Cannot copy a complete multi into a part of a multi");
        return;
    }
    const std::int32_t group = chosen->mGroup;
    for (ChildGroup& child : mChildren)
    {
        if (child.mGroup != group)
            continue;
        mManager.LoadPartFromPreset(source, sourcePart, child.mIndex);
        ShowPart(child, source);
    }
    WriteChildrenToPreset();
    SendSingleState();
}

void PresetMultiLoaderComponent::WriteChildrenToPreset()
{
    std::vector<PresetDataId>& parts = mManager.GetCurrentEditedPartIds();
    for (size_t part = 0; part < mChildren.size() && part < parts.size(); ++part)
        parts[part] = mChildren[part].mPreset;
    mManager.SetCurrentPresetModified(true);
    mManager.SetPresetToDisplay(CurrentId(), mManager.GetEditedSlot(), -1);
}

std::vector<PresetMultiLoaderComponent::ChildGroup> PresetMultiLoaderComponent::GetGroupList() const
{
    std::vector<ChildGroup> groups(static_cast<size_t>(mPartCount));
    for (const ChildGroup& child : mChildren)
        if (child.mGroup >= 0 && child.mGroup < mPartCount && groups[static_cast<size_t>(child.mGroup)].mIndex < 0)
            groups[static_cast<size_t>(child.mGroup)] = child;
    return groups;
}

juce::PopupMenu PresetMultiLoaderComponent::BuildGroupMenu() const
{
    juce::PopupMenu menu;
    menu.addSectionHeader("Assign To");
    const std::vector<ChildGroup> groups = GetGroupList();
    int freeId = 0;
    for (size_t group = 0; group < groups.size(); ++group)
    {
        const int id = static_cast<int>(group) + 1;
        if (groups[group].mIndex < 0)
        {
            if (freeId == 0)
                freeId = id;
            continue;
        }
        menu.addItem(id, juce::String::fromUTF8(("G" + std::to_string(id) + ": " + groups[group].mPreset.mName).c_str()));
    }
    menu.addSeparator();
    juce::PopupMenu::Item create("Create New group");
    create.itemID = freeId;
    create.isEnabled = freeId != 0;
    // Id 0 answers "nothing chosen": without a free number the entry is only a title.
    create.isSectionHeader = freeId == 0;
    menu.addItem(std::move(create));
    return menu;
}

void PresetMultiLoaderComponent::AssignToGroup(std::int32_t inChild, std::int32_t inGroup)
{
    if (!IsValidPart(inChild) || inGroup < 0 || inGroup >= mPartCount)
        return;
    const ChildGroup target = GetGroupList()[static_cast<size_t>(inGroup)];
    BREVONI_LOG("gui", CLog::kNotice, "Assign Voice to group " << target.mGroup << " not yet assigned");
    ChildGroup& child = mChildren[static_cast<size_t>(inChild)];
    child.mGroup = inGroup;
    ShowGroupNumber(child);
    if (target.mIndex < 0)
    {
        const bool nameTaken = std::any_of(mChildren.begin(), mChildren.end(), [&](const ChildGroup& inOther) {
            return inOther.mIndex != inChild && inOther.mGroup != inGroup && inOther.mPreset.mName == child.mPreset.mName;
        });
        if (!nameTaken)
            return;
        std::string name = child.mPreset.mName;
        if (child.mSuffixed)
            name.resize(name.size() >= kSuffixLength ? name.size() - kSuffixLength : name.size());
        name += " (" + std::to_string(inGroup) + ")";
        child.mSuffixed = true;
        BREVONI_LOG("gui", CLog::kNotice, "Update Preset Name on voice " << inChild << " to " << name);
        child.mPreset.mName = name;
        child.mLoader->SetPreset(child.mPreset, false);
        WriteChildrenToPreset();
        return;
    }
    BREVONI_LOG("gui", CLog::kNotice,
                "Copy voice " << target.mIndex << " to " << inChild << " onto group " << inGroup);
    ShowPart(child, target.mPreset);
    WriteChildrenToPreset();
    SendSingleState();
    mManager.CopyPresetPartToPart(target.mIndex, inChild);
}

void PresetMultiLoaderComponent::StepGroup(bool inNext)
{
    const std::vector<ChildGroup> groups = GetGroupList();
    const std::int32_t count = static_cast<std::int32_t>(groups.size());
    const std::int32_t start = mCurrentGroup < 0 ? 0 : mCurrentGroup;
    for (std::int32_t step = 1; step < count; ++step)
    {
        const std::int32_t candidate = ((start + (inNext ? step : -step)) % count + count) % count;
        const ChildGroup& entry = groups[static_cast<size_t>(candidate)];
        if (entry.mIndex < 0 || entry.mGroup == mCurrentGroup)
            continue;
        if (entry.mSingle != nullptr && !entry.mSingle->GetToggleState())
            continue;
        mCurrentGroup = candidate;
        SendSingleState();
        return;
    }
    BREVONI_LOG("gui", CLog::kNotice, "PresetMultiLoaderComponent : No free group - dont change the active one's");
}

void PresetMultiLoaderComponent::RefreshPartName(std::int32_t inPart)
{
    if (!IsValidPart(inPart))
        return;
    const ChildGroup& part = mChildren[static_cast<size_t>(inPart)];
    const std::string marker = mManager.GetModifiedMarker();
    const bool hadMarker = EndsWith(part.mLoader->GetText(), marker);
    for (const ChildGroup& child : mChildren)
        if (child.mIndex == inPart || child.mGroup == part.mGroup)
            child.mLoader->UpdateDisplayedName();
    if (!hadMarker && part.mGroup == mCurrentGroup)
        mCurrentGroupPresetName(part.mPreset.mName + marker);
}

void PresetMultiLoaderComponent::SetSingleName(const std::string& inName, std::int32_t inPart)
{
    if (!IsValidPart(inPart))
        return;
    const std::int32_t group = mChildren[static_cast<size_t>(inPart)].mGroup;
    for (ChildGroup& child : mChildren)
    {
        if (child.mGroup != group)
            continue;
        std::vector<PresetDataId>* parts = mManager.GetPartListOfSlot(mViewSlot);
        const size_t index = static_cast<size_t>(child.mIndex);
        if (parts == nullptr || index >= parts->size())
            continue;
        (*parts)[index].mName = inName;
        mManager.SetCurrentPresetModified(true);
        mManager.SetPresetToDisplay(mViewSlot == 0 ? (*parts)[index] : CurrentId(), mViewSlot, child.mIndex);
        // The display's notification may have changed the list: read it again.
        parts = mManager.GetPartListOfSlot(mViewSlot);
        if (parts == nullptr || index >= parts->size())
            continue;
        // The record follows, so that the next write keeps the new name.
        ShowPart(child, (*parts)[index]);
        child.mLoader->UpdateDisplayedName();
    }
}
} // namespace Brevoni::JuceBrevoniLib
