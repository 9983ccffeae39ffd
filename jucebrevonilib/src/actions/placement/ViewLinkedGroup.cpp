#include "actions/placement/ViewLinkedGroup.h"

#include "DeclarativeUI/builder/ActionRegistry.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "actions/placement/ViewLinked.h"

#include <algorithm>

namespace Brevoni::JuceBrevoniLib
{
void ViewLinkedGroup::RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry)
{
    ioRegistry.Register("view_linked_group",
                        [](DeclarativeUI::ActionCreation& inCreation)
                        {
                            return static_cast<DeclarativeUI::ISmartComponentListener*>(
                                Create(inCreation.mElement, inCreation.mTitle, inCreation.mBuilder).release());
                        });
}

std::unique_ptr<ViewLinkedGroup> ViewLinkedGroup::Create(XMLNode& inElement, const std::string& inTitle,
                                                         DeclarativeUI::UIBuilder& ioBuilder)
{
    const ParamIds ids = ViewLinked::ReadLinkedIds(inElement, inTitle, ioBuilder);
    auto action = std::make_unique<ViewLinkedGroup>(inTitle, &ioBuilder, ids);
    const XMLAttribute* mode = inElement.first_attribute("mode");
    if (mode != nullptr && std::string(mode->value()) == "offset")
        action->SetMode(Mode::Offset);
    return action;
}

ViewLinkedGroup::ViewLinkedGroup(const std::string& inTitle,
                                 DeclarativeUI::IParameterControllerGenerator* inGenerator, const ParamIds& inIds)
    : ISmartComponentListener(inTitle)
    , IViewControlled(inGenerator, inIds, nullptr)
{
    for (const std::uint32_t id : inIds)
        mMembers.emplace_back(id, 0);
    RegisterSlot<void(int, int)>("ChangeGroupValue",
                                 [this](int inIndex, int inGroup) { ChangeGroupValue(inIndex, inGroup); });
}

void ViewLinkedGroup::SetMode(Mode inMode)
{
    mMode = inMode;
    if (mMode != Mode::Offset)
        return;
    // Appending would leave older snapshots in front, where the lookup finds them.
    mSnapshot.clear();
    for (const auto& [id, group] : mMembers)
        mSnapshot.emplace_back(id, GetNormalizedValue(id));
}

void ViewLinkedGroup::ChangeGroupValue(int inIndex, int inGroup)
{
    if (inIndex >= 0 && std::size_t(inIndex) < mMembers.size())
        mMembers[std::size_t(inIndex)].second = inGroup;
}

float* ViewLinkedGroup::FindSnapshot(std::uint32_t inId)
{
    const auto found = std::find_if(mSnapshot.begin(), mSnapshot.end(),
                                    [inId](const auto& inEntry) { return inEntry.first == inId; });
    return found != mSnapshot.end() ? &found->second : nullptr;
}

void ViewLinkedGroup::ParamChanged(std::uint32_t inId)
{
    const auto member = std::find_if(mMembers.begin(), mMembers.end(),
                                     [inId](const auto& inEntry) { return inEntry.first == inId; });
    if (member == mMembers.end())
        return;
    const std::int32_t group = member->second;
    if (mMode == Mode::Copy)
    {
        if (group != 0)
            CopyToGroup(group, GetNormalizedValue(inId));
        return;
    }
    // The snapshot follows every member, grouped or not.
    const float offset = TakeOffset(inId);
    if (group != 0 && offset != 0.0f)
        OffsetGroup(group, inId, offset);
}

float ViewLinkedGroup::TakeOffset(std::uint32_t inId)
{
    float* snapshot = FindSnapshot(inId);
    const float current = GetNormalizedValue(inId);
    if (snapshot == nullptr || *snapshot == current)
        return 0.0f;
    const float offset = *snapshot - current;
    *snapshot = current;
    return offset;
}

void ViewLinkedGroup::CopyToGroup(std::int32_t inGroup, float inValue)
{
    for (const auto& [id, group] : mMembers)
        if (group == inGroup && GetNormalizedValue(id) != inValue)
            SetNormalizedValue(id, inValue, true);
}

void ViewLinkedGroup::OffsetGroup(std::int32_t inGroup, std::uint32_t inMovedId, float inOffset)
{
    for (const auto& [id, group] : mMembers)
    {
        float* snapshot = group == inGroup && id != inMovedId ? FindSnapshot(id) : nullptr;
        if (snapshot == nullptr)
            continue;
        // Updated before the write, so that the write's own notification finds no move.
        *snapshot = std::clamp(*snapshot - inOffset, 0.0f, 1.0f);
        SetNormalizedValue(id, *snapshot, true);
    }
}
} // namespace Brevoni::JuceBrevoniLib
