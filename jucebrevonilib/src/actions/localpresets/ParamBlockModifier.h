#pragma once

#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/signals/Slots.h"
#include "actions/localpresets/ParamBlockReader.h"

#include "basictools/XMLTools.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ActionRegistry;
class UIBuilder;
} // namespace DeclarativeUI

// Edits whole blocks of repeated parameter families ("param_block_modifier"): the
// slots "ResetBlock" (block), "CutPasteBlock" and "CopyPasteBlock" (source,
// destination: the source is copied over the destination, then reset) and
// "SwapBlock" (left, right). Parameters listed by "copy_ignore" or "swap_ignore" keep
// their values in copies or swaps. A refused call changes nothing and is logged. An
// action of the UI description; message thread only.
class ParamBlockModifier : public DeclarativeUI::ISmartComponentListener,
                           public DeclarativeUI::IViewControlled,
                           public DeclarativeUI::Slots
{
public:
    struct Family
    {
        ParamBlock mBlock;
        // Ids of block 0, ascending.
        std::vector<std::uint32_t> mCopyIgnore;
        std::vector<std::uint32_t> mSwapIgnore;
    };

    // Throws CException for every fault of the element.
    static std::unique_ptr<ParamBlockModifier> Create(XMLNode& inElement, const std::string& inTitle,
                                                      DeclarativeUI::UIBuilder& ioBuilder);
    static void RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry);

    // Blocks 0 to inMaxBlock - 1 of every family are bound.
    ParamBlockModifier(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                       std::vector<Family> inFamilies, std::int32_t inMaxBlock);

    // Each throws CException for a refused call, before changing anything.
    void ResetBlock(int inBlock);
    void CutPasteBlock(int inSource, int inDestination);
    void SwapBlock(int inLeft, int inRight);

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void ParamChanged(std::uint32_t /*inId*/) override {}

private:
    static ParamIds BoundIds(const std::vector<Family>& inFamilies, std::int32_t inMaxBlock);
    void CheckIndex(int inBlock) const;
    void Reset(std::uint32_t inId);
    void Copy(std::uint32_t inSource, std::uint32_t inDestination);
    void SwapFamily(const Family& inFamily, std::uint32_t inLeft, std::uint32_t inRight);
    // Slot calls come from the event handlers of the panel: a refusal stops there.
    void Guarded(const char* inSlot, const std::function<void()>& inCall);

    std::vector<Family> mFamilies;
    std::int32_t mMaxIndex;
};
} // namespace Brevoni::JuceBrevoniLib
