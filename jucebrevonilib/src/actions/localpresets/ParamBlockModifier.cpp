#include "actions/localpresets/ParamBlockModifier.h"

#include "DeclarativeUI/builder/ActionRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/description/UIBuilderUtils.h"
#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/StringTools.h"

#include <algorithm>
#include <limits>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
using Bytes = std::vector<std::uint8_t>;

bool IsIgnored(const std::vector<std::uint32_t>& inIgnored, std::uint32_t inBlockZeroId)
{
    return std::binary_search(inIgnored.begin(), inIgnored.end(), inBlockZeroId);
}

// The family an ignore list names, by the text of its "block-start-param".
std::size_t IgnoredFamily(const XMLNode& inList, const std::string& inTitle, const UIBuildContext& inContext,
                          const std::vector<std::string>& inStartTexts)
{
    const XMLAttribute* start = inList.first_attribute(ParamBlockReader::kStartAttribute);
    ThrowIfAttributeMissing(start, __FILE__, __LINE__, ParamBlockReader::kStartAttribute, inTitle);
    const std::string text = ExpandConstants(start->value(), inContext.mStringConstants);
    for (std::size_t family = 0; family < inStartTexts.size(); ++family)
    {
        const std::string& written = inStartTexts[family];
        if (text == written || text == ExpandConstants(written, inContext.mStringConstants))
            return family;
    }
    BREVONI_THROW(text + " is not a valid param name");
}

std::vector<std::uint32_t> IgnoredIds(const XMLNode& inList, const std::string& inTitle,
                                      const ParamBlockReader& inReader)
{
    std::vector<std::uint32_t> ids;
    for (const XMLNode* child = inList.first_node("multiple_params"); child != nullptr;
         child = child->next_sibling("multiple_params"))
    {
        const XMLAttribute* param = child->first_attribute("param");
        ThrowIfAttributeMissing(param, __FILE__, __LINE__, "param", inTitle);
        ids.push_back(inReader.ResolveInBlock(param->value(), 0));
    }
    if (ids.empty())
        BREVONI_THROW("No parameters found to add to the list of parameters to ignore");
    return ids;
}

void ReadIgnoreList(const XMLNode& inList, const std::string& inTitle, const UIBuildContext& inContext,
                    const ParamBlockReader& inReader, const std::vector<std::string>& inStartTexts,
                    std::vector<ParamBlockModifier::Family>& ioFamilies)
{
    const std::size_t family = IgnoredFamily(inList, inTitle, inContext, inStartTexts);
    const std::vector<std::uint32_t> ids = IgnoredIds(inList, inTitle, inReader);
    std::vector<std::uint32_t>& list = std::string(inList.name()) == "copy_ignore" ? ioFamilies[family].mCopyIgnore
                                                                                   : ioFamilies[family].mSwapIgnore;
    list.insert(list.end(), ids.begin(), ids.end());
    std::sort(list.begin(), list.end());
}
} // namespace

void ParamBlockModifier::RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry)
{
    ioRegistry.Register("param_block_modifier",
                        [](DeclarativeUI::ActionCreation& inCreation)
                        {
                            return static_cast<DeclarativeUI::ISmartComponentListener*>(
                                Create(inCreation.mElement, inCreation.mTitle, inCreation.mBuilder).release());
                        });
}

std::unique_ptr<ParamBlockModifier> ParamBlockModifier::Create(XMLNode& inElement, const std::string& inTitle,
                                                               DeclarativeUI::UIBuilder& ioBuilder)
{
    UIBuildContext& context = ioBuilder.GetContext();
    const ParamBlockReader reader(inElement, inTitle, context);
    const std::vector<std::string> startTexts = reader.ReadStartTexts();
    const std::vector<ParamBlock> blocks = reader.ReadBlocks();
    std::vector<Family> families;
    for (const ParamBlock& block : blocks)
        families.push_back({block, {}, {}});
    for (const XMLNode* child = inElement.first_node(); child != nullptr; child = child->next_sibling())
    {
        const std::string name = child->name();
        if (name == "copy_ignore" || name == "swap_ignore")
            ReadIgnoreList(*child, inTitle, context, reader, startTexts, families);
    }
    reader.CheckHasBlocks(blocks);
    const std::int32_t maxBlock = GetBoundedIntAttribute("max-block", &inElement, context, inTitle,
                                                         std::numeric_limits<std::int32_t>::max());
    for (const Family& family : families)
        if (std::uint64_t(family.mBlock.mStart) + std::uint64_t(std::max(maxBlock, 0)) * family.mBlock.mSize
            > std::numeric_limits<std::uint32_t>::max())
            BREVONI_THROW(inTitle + ": Block size is way too big, there must be a problem in the parameters you gave.");
    return std::make_unique<ParamBlockModifier>(inTitle, &ioBuilder, std::move(families), maxBlock);
}

ParamBlockModifier::ParamIds ParamBlockModifier::BoundIds(const std::vector<Family>& inFamilies,
                                                          std::int32_t inMaxBlock)
{
    ParamIds ids;
    for (const Family& family : inFamilies)
        for (std::uint64_t offset = 0; offset < std::uint64_t(std::max(inMaxBlock, 0)) * family.mBlock.mSize; ++offset)
            ids.push_back(family.mBlock.mStart + std::uint32_t(offset));
    return ids;
}

ParamBlockModifier::ParamBlockModifier(const std::string& inTitle,
                                       DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                       std::vector<Family> inFamilies, std::int32_t inMaxBlock)
    : ISmartComponentListener(inTitle)
    , IViewControlled(inGenerator, BoundIds(inFamilies, inMaxBlock), nullptr, AllowNoParam{})
    , mFamilies(std::move(inFamilies))
    , mMaxIndex(inMaxBlock > 0 ? inMaxBlock - 1 : -1)
{
    RegisterSlot<void(int)>("ResetBlock", [this](int inBlock) { Guarded("ResetBlock", [&] { ResetBlock(inBlock); }); });
    RegisterSlot<void(int, int)>("CutPasteBlock", [this](int inSource, int inDestination)
                                 { Guarded("CutPasteBlock", [&] { CutPasteBlock(inSource, inDestination); }); });
    RegisterSlot<void(int, int)>("CopyPasteBlock", [this](int inSource, int inDestination)
                                 { Guarded("CopyPasteBlock", [&] { CutPasteBlock(inSource, inDestination); }); });
    RegisterSlot<void(int, int)>("SwapBlock", [this](int inLeft, int inRight)
                                 { Guarded("SwapBlock", [&] { SwapBlock(inLeft, inRight); }); });
}

void ParamBlockModifier::Guarded(const char* inSlot, const std::function<void()>& inCall)
{
    try
    {
        inCall();
    }
    catch (const CException& inError)
    {
        BREVONI_LOG("gui", CLog::kError, GetListenerName() << " " << inSlot << ": " << inError.what());
    }
}

void ParamBlockModifier::CheckIndex(int inBlock) const
{
    if (inBlock < 0 || inBlock > mMaxIndex)
        BREVONI_THROW("Trying to reset slot: " + std::to_string(inBlock)
                      + " whereas mMaxIndex=" + std::to_string(mMaxIndex));
}

void ParamBlockModifier::Reset(std::uint32_t inId)
{
    DeclarativeUI::IParameterController& parameter = GetParameter(inId);
    if (!parameter.IsResetable())
        return;
    if (parameter.IsDataParam())
        SetDataValue(inId, nullptr, 0, true);
    else
        SetNormalizedValue(inId, parameter.GetDefaultNormalizedValue(), true);
}

void ParamBlockModifier::Copy(std::uint32_t inSource, std::uint32_t inDestination)
{
    DeclarativeUI::IParameterController& source = GetParameter(inSource);
    if (!source.IsDataParam())
    {
        SetNormalizedValue(inDestination, source.GetNormalizedValue(), true);
        return;
    }
    // The source's bytes are only valid until a value changes.
    const DeclarativeUI::ParamDataRef data = source.GetDataValue();
    const Bytes bytes = data.mData != nullptr && data.mSize > 0 ? Bytes(data.mData, data.mData + data.mSize) : Bytes();
    SetDataValue(inDestination, bytes.data(), bytes.size(), true);
}

void ParamBlockModifier::ResetBlock(int inBlock)
{
    CheckIndex(inBlock);
    for (const Family& family : mFamilies)
        for (std::uint32_t offset = 0; offset < family.mBlock.mSize; ++offset)
            Reset(family.mBlock.mStart + std::uint32_t(inBlock) * family.mBlock.mSize + offset);
}

void ParamBlockModifier::CutPasteBlock(int inSource, int inDestination)
{
    CheckIndex(inSource);
    CheckIndex(inDestination);
    if (inSource == inDestination)
        BREVONI_THROW("inSrcIdx: " + std::to_string(inSource)
                      + "must be different than inDestIdx:" + std::to_string(inDestination));
    for (const Family& family : mFamilies)
    {
        const ParamBlock& block = family.mBlock;
        for (std::uint32_t offset = 0; offset < block.mSize; ++offset)
        {
            const std::uint32_t source = block.mStart + std::uint32_t(inSource) * block.mSize + offset;
            if (!IsIgnored(family.mCopyIgnore, block.mStart + offset))
                Copy(source, block.mStart + std::uint32_t(inDestination) * block.mSize + offset);
            Reset(source);
        }
    }
}

void ParamBlockModifier::SwapBlock(int inLeft, int inRight)
{
    CheckIndex(inLeft);
    CheckIndex(inRight);
    if (inLeft == inRight)
        BREVONI_THROW("inLIdx: " + std::to_string(inLeft) + "must be different than inRIdx:" + std::to_string(inRight));
    for (const Family& family : mFamilies)
        SwapFamily(family, family.mBlock.mStart + std::uint32_t(inLeft) * family.mBlock.mSize,
                   family.mBlock.mStart + std::uint32_t(inRight) * family.mBlock.mSize);
}

void ParamBlockModifier::SwapFamily(const Family& inFamily, std::uint32_t inLeft, std::uint32_t inRight)
{
    // Both blocks are read whole before anything is written.
    std::vector<std::pair<std::uint32_t, float>> values;
    std::vector<std::pair<std::uint32_t, Bytes>> data;
    const auto bytesOf = [this](std::uint32_t inId)
    {
        const DeclarativeUI::ParamDataRef ref = GetParameter(inId).GetDataValue();
        return ref.mData != nullptr && ref.mSize > 0 ? Bytes(ref.mData, ref.mData + ref.mSize) : Bytes();
    };
    for (std::uint32_t offset = 0; offset < inFamily.mBlock.mSize; ++offset)
    {
        if (IsIgnored(inFamily.mSwapIgnore, inFamily.mBlock.mStart + offset))
            continue;
        const std::uint32_t left = inLeft + offset;
        const std::uint32_t right = inRight + offset;
        if (GetParameter(left).IsDataParam())
        {
            data.emplace_back(right, bytesOf(left));
            data.emplace_back(left, bytesOf(right));
            continue;
        }
        values.emplace_back(right, GetNormalizedValue(left));
        values.emplace_back(left, GetNormalizedValue(right));
    }
    for (const auto& [id, value] : values)
        SetNormalizedValue(id, value, false);
    for (const auto& [id, bytes] : data)
        SetDataValue(id, bytes.data(), bytes.size(), false);
}
} // namespace Brevoni::JuceBrevoniLib
