#pragma once

#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/signals/Slots.h"

#include "basictools/XMLTools.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ActionRegistry;
class UIBuilder;
} // namespace DeclarativeUI

// Parameters placed in numbered groups at run time ("ChangeGroupValue"); the members
// of one group follow each other by copying the moved value, or in offset mode by
// moving as far as the moved one did, each within its range. Group 0 is no group.
// Unlike the linked views it keeps following during a preset load. An action of
// the UI description; message thread only.
class ViewLinkedGroup : public DeclarativeUI::ISmartComponentListener,
                        public DeclarativeUI::IViewControlled,
                        public DeclarativeUI::Slots
{
public:
    enum class Mode
    {
        Copy,
        Offset
    };

    // Throws CException for every fault of the element.
    static std::unique_ptr<ViewLinkedGroup> Create(XMLNode& inElement, const std::string& inTitle,
                                                   DeclarativeUI::UIBuilder& ioBuilder);
    static void RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry);

    ViewLinkedGroup(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                    const ParamIds& inIds);

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void ParamChanged(std::uint32_t inId) override;
    // Offset mode takes a fresh snapshot of every member's value.
    void SetMode(Mode inMode);
    void ChangeGroupValue(int inIndex, int inGroup);

private:
    float* FindSnapshot(std::uint32_t inId);
    // How far the member moved since its snapshot, which then follows it.
    float TakeOffset(std::uint32_t inId);
    void CopyToGroup(std::int32_t inGroup, float inValue);
    void OffsetGroup(std::int32_t inGroup, std::uint32_t inMovedId, float inOffset);

    Mode mMode = Mode::Copy;
    // (parameter id, group) in the order of the description.
    std::vector<std::pair<std::uint32_t, std::int32_t>> mMembers;
    std::vector<std::pair<std::uint32_t, float>> mSnapshot;
};
} // namespace Brevoni::JuceBrevoniLib
