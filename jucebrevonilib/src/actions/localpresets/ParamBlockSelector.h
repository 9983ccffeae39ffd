#pragma once

#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/signals/Signals.h"
#include "actions/localpresets/ParamBlockReader.h"

#include "basictools/XMLTools.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ActionRegistry;
class SmartComponent;
class UIBuilder;
} // namespace DeclarativeUI

// One page of the panel for several identical blocks of parameters
// ("param_block_selector"): a discrete selector parameter chooses the block, and
// every binding of the targets (components and actions) moves to the same
// parameters of the chosen block. Only bindings move, never values. "BlockUpdating"
// is emitted with 1 before and 0 after a move, then "BlockUpdated". An action of the
// UI description; message thread only.
class ParamBlockSelector : public DeclarativeUI::ISmartComponentListener,
                           public DeclarativeUI::IViewControlled,
                           public DeclarativeUI::Signals
{
public:
    // Throws CException for every fault of the element.
    static std::unique_ptr<ParamBlockSelector> Create(XMLNode& inElement, const std::string& inTitle,
                                                      DeclarativeUI::UIBuilder& ioBuilder);
    static void RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry);

    // Throws CException when a block times the selector's item count leaves the
    // 32-bit id offsets.
    ParamBlockSelector(const std::string& inTitle, DeclarativeUI::UIBuilder& ioBuilder, std::uint32_t inSelectorId,
                       std::vector<ParamBlock> inBlocks);

    // Throws CException when a parameter of the target lies in no block or in several.
    void AddTarget(const std::string& inName, DeclarativeUI::IViewControlled& ioTarget);
    // The children of the component and their subtrees, but the excluded ones.
    void AddChildrenTargets(DeclarativeUI::SmartComponent& inComponent, const std::vector<std::string>& inExcludes);
    // Above it, selector indices are ignored; -1 for none.
    void SetLastSelectableIndex(std::int32_t inIndex) { mLastSelectable = inIndex; }
    std::int32_t GetCurrentBlock() const { return mCurrentBlock; }

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void ParamChanged(std::uint32_t inId) override;
    // A panel opened on another block than the first shows that block.
    void InitAfterAllGUILoaded() override;

private:
    struct Target
    {
        DeclarativeUI::IViewControlled* mView;
        // The block of each of the target's parameters, by parameter index.
        std::vector<std::size_t> mBlocks;
    };

    void SetBlock(std::int32_t inBlock);
    std::string BadParameterText(const std::string& inTarget, std::uint32_t inId);
    std::string NameOf(std::uint32_t inId);

    boost::signals2::signal<void(int)> mBlockUpdating;
    boost::signals2::signal<void()> mBlockUpdated;
    DeclarativeUI::UIBuilder& mBuilder;
    std::uint32_t mSelectorId;
    std::vector<ParamBlock> mBlocks;
    std::int32_t mCurrentBlock = 0;
    std::int32_t mLastSelectable = -1;
    std::vector<Target> mTargets;
};
} // namespace Brevoni::JuceBrevoniLib
