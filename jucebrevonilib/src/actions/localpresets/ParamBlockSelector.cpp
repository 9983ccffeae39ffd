#include "actions/localpresets/ParamBlockSelector.h"

#include "DeclarativeUI/builder/ActionRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/description/UIBuilderUtils.h"
#include "basictools/CException.h"
#include "basictools/StringTools.h"

#include <algorithm>
#include <limits>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
std::string RequiredTitle(const XMLNode& inChild, const std::string& inTitle, const UIBuildContext& inContext)
{
    const XMLAttribute* title = inChild.first_attribute("title");
    ThrowIfAttributeMissing(title, __FILE__, __LINE__, "title", inTitle);
    return ExpandConstants(title->value(), inContext.mStringConstants);
}

std::vector<std::string> Excludes(const XMLNode& inChild, const UIBuildContext& inContext)
{
    std::vector<std::string> excludes;
    for (const XMLAttribute* exclude = inChild.first_attribute("exclude"); exclude != nullptr;
         exclude = exclude->next_attribute("exclude"))
        excludes.push_back(ExpandConstants(exclude->value(), inContext.mStringConstants));
    return excludes;
}

void AddComponentTarget(XMLNode& inChild, const std::string& inTitle, DeclarativeUI::UIBuilder& ioBuilder,
                        ParamBlockSelector& ioSelector)
{
    UIBuildContext& context = ioBuilder.GetContext();
    const std::string title = RequiredTitle(inChild, inTitle, context);
    DeclarativeUI::SmartComponent* component = ioBuilder.GetComponent(title);
    if (component == nullptr)
        BREVONI_THROW(inTitle + ": smartcomponent " + title + " not found.");
    const XMLAttribute* include = inChild.first_attribute("include-children");
    const bool withChildren
        = include != nullptr && GetBoolAttributeWithConstants(include, inChild.name(), context.mNumericConstants);
    auto* view = dynamic_cast<DeclarativeUI::IViewControlled*>(component);
    const std::vector<std::string> excludes = Excludes(inChild, context);
    if (withChildren)
    {
        if (view != nullptr)
            ioSelector.AddTarget(title, *view);
        ioSelector.AddChildrenTargets(*component, excludes);
        return;
    }
    if (view == nullptr)
        BREVONI_THROW(inTitle + ": if include-children is false, smartcomponent \"" + title
                      + "\" must be a IViewControlled.");
    ioSelector.AddTarget(title, *view);
    if (!excludes.empty())
        BREVONI_THROW(inTitle + ": exclude is accepted only if include-children is true");
}

void AddActionTarget(XMLNode& inChild, const std::string& inTitle, DeclarativeUI::UIBuilder& ioBuilder,
                     ParamBlockSelector& ioSelector)
{
    const std::string title = RequiredTitle(inChild, inTitle, ioBuilder.GetContext());
    DeclarativeUI::ISmartComponentListener* action = ioBuilder.GetAction(title);
    if (action == nullptr)
        BREVONI_THROW(inTitle + ": action " + title + " not found.");
    auto* view = dynamic_cast<DeclarativeUI::IViewControlled*>(action);
    if (view == nullptr)
        BREVONI_THROW(inTitle + ": action \"" + title + "\" is not a IViewControlled.");
    if (inChild.first_attribute("include-children") != nullptr)
        BREVONI_THROW(inTitle + ": include-children is not accepted on actions.");
    ioSelector.AddTarget(title, *view);
}
} // namespace

void ParamBlockSelector::RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry)
{
    ioRegistry.Register("param_block_selector",
                        [](DeclarativeUI::ActionCreation& inCreation)
                        {
                            return static_cast<DeclarativeUI::ISmartComponentListener*>(
                                Create(inCreation.mElement, inCreation.mTitle, inCreation.mBuilder).release());
                        });
}

std::unique_ptr<ParamBlockSelector> ParamBlockSelector::Create(XMLNode& inElement, const std::string& inTitle,
                                                               DeclarativeUI::UIBuilder& ioBuilder)
{
    UIBuildContext& context = ioBuilder.GetContext();
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(inElement, inTitle, context);
    if (parameters.mId == DeclarativeUI::kNoParamId)
        BREVONI_THROW(inTitle + ": Attribute (param) required not defined");
    const ParamBlockReader reader(inElement, inTitle, context);
    std::vector<ParamBlock> blocks = reader.ReadBlocks();
    reader.CheckHasBlocks(blocks);
    auto selector = std::make_unique<ParamBlockSelector>(inTitle, ioBuilder, parameters.mId, std::move(blocks));
    const std::int32_t maxBlock
        = GetIntAttribute("max-block", &inElement, nullptr, 0, context, std::numeric_limits<std::int32_t>::max());
    if (maxBlock > 0)
        selector->SetLastSelectableIndex(maxBlock - 1);
    for (XMLNode* child = inElement.first_node("smartcomponent"); child != nullptr;
         child = child->next_sibling("smartcomponent"))
        AddComponentTarget(*child, inTitle, ioBuilder, *selector);
    for (XMLNode* child = inElement.first_node("action"); child != nullptr; child = child->next_sibling("action"))
        AddActionTarget(*child, inTitle, ioBuilder, *selector);
    return selector;
}

ParamBlockSelector::ParamBlockSelector(const std::string& inTitle, DeclarativeUI::UIBuilder& ioBuilder,
                                       std::uint32_t inSelectorId, std::vector<ParamBlock> inBlocks)
    : ISmartComponentListener(inTitle)
    , IViewControlled(&ioBuilder, inSelectorId, nullptr)
    , mBuilder(ioBuilder)
    , mSelectorId(inSelectorId)
    , mBlocks(std::move(inBlocks))
{
    RegisterSignal("BlockUpdated", &mBlockUpdated);
    RegisterSignal("BlockUpdating", &mBlockUpdating);
    // Every offset a move can make must stay a 32-bit id offset.
    const std::int64_t items = GetParameter(inSelectorId).GetItemCount();
    for (const ParamBlock& block : mBlocks)
        if (items * std::int64_t(block.mSize) > std::numeric_limits<std::int32_t>::max())
            BREVONI_THROW(inTitle + ": Block size is way too big, there must be a problem in the parameters you gave.");
}

std::string ParamBlockSelector::NameOf(std::uint32_t inId)
{
    try
    {
        const std::unique_ptr<DeclarativeUI::IParameterController> parameter(
            mBuilder.CreateParameterController(inId, nullptr, nullptr));
        return parameter != nullptr ? parameter->GetDescriptorName() : std::string();
    }
    catch (const CException&)
    {
        // The end of the last block may lie past the last parameter.
        return {};
    }
}

std::string ParamBlockSelector::BadParameterText(const std::string& inTarget, std::uint32_t inId)
{
    std::string ranges;
    for (const ParamBlock& block : mBlocks)
    {
        const std::uint32_t end = block.mStart + block.mSize;
        if (!ranges.empty())
            ranges += "  or ";
        ranges += "between " + NameOf(block.mStart) + " (id " + std::to_string(block.mStart) + ") and " + NameOf(end)
                  + " (id " + std::to_string(end) + ").\n";
    }
    const std::string target = "\"" + inTarget + "\"";
    return "ParamBlockSelector '" + GetListenerName() + "': Bad parameter in target " + target + ":\n  Got param "
           + NameOf(inId) + " (id " + std::to_string(inId) + ").\n  But expected a param " + ranges
           + "  You might want to add " + target + " to the exclude list, or check the block-start-param attributes.\n";
}

void ParamBlockSelector::AddTarget(const std::string& inName, DeclarativeUI::IViewControlled& ioTarget)
{
    Target target{&ioTarget, {}};
    for (std::size_t index = 0; index < ioTarget.GetEntryCount(); ++index)
    {
        const std::uint32_t id = ioTarget.GetParamIdFromIdx(std::uint32_t(index));
        std::vector<std::size_t> found;
        for (std::size_t block = 0; block < mBlocks.size(); ++block)
            if (mBlocks[block].Contains(id))
                found.push_back(block);
        if (found.size() > 1)
            BREVONI_THROW(GetListenerName() + ": blocks managed by the same param_block_selector can't overlap !");
        if (found.empty())
            BREVONI_THROW(BadParameterText(inName, id));
        target.mBlocks.push_back(found.front());
    }
    mTargets.push_back(std::move(target));
}

void ParamBlockSelector::AddChildrenTargets(DeclarativeUI::SmartComponent& inComponent,
                                            const std::vector<std::string>& inExcludes)
{
    for (const DeclarativeUI::SmartComponent::ChildEntry& child : inComponent.GetChildren())
    {
        if (child.mChild == nullptr
            || std::find(inExcludes.begin(), inExcludes.end(), child.mName) != inExcludes.end())
            continue;
        if (auto* view = dynamic_cast<DeclarativeUI::IViewControlled*>(child.mChild.get()))
            AddTarget(child.mName, *view);
        AddChildrenTargets(*child.mChild, inExcludes);
    }
}

void ParamBlockSelector::ParamChanged(std::uint32_t inId)
{
    if (inId != mSelectorId)
        return;
    const std::int32_t block = GetParameter(mSelectorId).GetDiscreteIndex();
    if (block == mCurrentBlock || (mLastSelectable >= 0 && block > mLastSelectable))
        return;
    SetBlock(block);
}

void ParamBlockSelector::InitAfterAllGUILoaded()
{
    ParamChanged(mSelectorId);
}

void ParamBlockSelector::SetBlock(std::int32_t inBlock)
{
    mBlockUpdating(1);
    const std::int64_t steps = std::int64_t(inBlock) - mCurrentBlock;
    for (const Target& target : mTargets)
        target.mView->OffsetParamIds([&](std::size_t inIndex)
                                     { return std::int32_t(steps * mBlocks[target.mBlocks[inIndex]].mSize); });
    mCurrentBlock = inBlock;
    mBlockUpdating(0);
    mBlockUpdated();
}
} // namespace Brevoni::JuceBrevoniLib
