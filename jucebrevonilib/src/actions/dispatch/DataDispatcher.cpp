#include "actions/dispatch/DataDispatcher.h"

#include "DeclarativeUI/builder/ActionRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "DeclarativeUI/signals/ScopedFlag.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

namespace Brevoni::JuceBrevoniLib
{
using DeclarativeUI::IParameterController;

namespace
{
constexpr const char* kNotEnoughData = "Data Dispatcher : there is more target blocks than available data !";

// The byte count an attribute starts with; 0 when it starts with no digit.
std::int32_t LeadingCount(const char* inText)
{
    std::uint32_t value = 0;
    const char* end = inText + std::strlen(inText);
    if (std::from_chars(inText, end, value).ec != std::errc() || value > std::uint32_t(INT32_MAX))
        return 0;
    return std::int32_t(value);
}

// The decimal number an optional attribute starts with (what follows it is
// ignored), never through the locale.
float LeadingFloat(const XMLNode& inElement, const char* inName, float inDefault)
{
    const XMLAttribute* attribute = inElement.first_attribute(inName);
    if (attribute == nullptr)
        return inDefault;
    const char* begin = attribute->value();
    const char* end = begin + std::strlen(begin);
    if (begin != end && *begin == '+' && begin + 1 != end && *(begin + 1) != '-')
        ++begin;
    float value = 0.0f;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || !std::isfinite(value))
        BREVONI_THROW("[DATA DISPATCHER] attribute " + std::string(inName) + " is not a number: " + attribute->value());
    return value;
}

float ReadFloat(const std::uint8_t* inBytes)
{
    float value = 0.0f;
    std::memcpy(&value, inBytes, sizeof value);
    return value;
}
} // namespace

void DataDispatcher::RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry)
{
    ioRegistry.Register("data_dispatcher",
                        [](DeclarativeUI::ActionCreation& inCreation)
                        {
                            return static_cast<DeclarativeUI::ISmartComponentListener*>(
                                Create(inCreation.mElement, inCreation.mTitle, inCreation.mBuilder).release());
                        });
}

std::unique_ptr<DataDispatcher> DataDispatcher::Create(XMLNode& inElement, const std::string& inTitle,
                                                       DeclarativeUI::UIBuilder& ioBuilder)
{
    UIBuildContext& context = ioBuilder.GetContext();
    Config config;
    config.mSourceId = DeclarativeUI::GetParametersAttributes(inElement, inTitle, context).mId;
    if (config.mSourceId == DeclarativeUI::kNoParamId)
        BREVONI_THROW("No parameter attribute for node " + inTitle);
    config.mDataMode = inElement.first_node() != nullptr;
    for (XMLNode* child = inElement.first_node(); child != nullptr; child = child->next_sibling())
    {
        if (std::string(child->name()) != "data_block")
            BREVONI_THROW("[DATA DISPATCHER] Unknown node " + std::string(child->name()));
        if (const XMLAttribute* skip = child->first_attribute("skip"))
        {
            config.mBlocks.push_back({kSkipped, LeadingCount(skip->value())});
            continue;
        }
        const std::uint32_t id =
            DeclarativeUI::GetParameterIdFromNode(*child, inTitle, child->first_attribute("forward_to"), context).mId;
        const XMLAttribute* size = child->first_attribute("block_size");
        config.mBlocks.push_back({id, size != nullptr ? LeadingCount(size->value()) : 4});
    }
    if (!config.mDataMode)
        config.mBlocks.push_back(
            {DeclarativeUI::GetParameterIdFromNode(inElement, inTitle, inElement.first_attribute("forward_to"), context)
                 .mId,
             4});
    config.mRequiredDestValue = LeadingFloat(inElement, "if_dest_equals", kNoRequiredValue);
    config.mDestOffset = LeadingFloat(inElement, "dest_offset", 0.0f);
    if (const XMLAttribute* rebuild = inElement.first_attribute("build_data_when_children_changed"))
        config.mRebuildOnChildChange = GetBoolAttribute(rebuild, inElement.name());
    return std::make_unique<DataDispatcher>(inTitle, &ioBuilder, std::move(config));
}

DeclarativeUI::IViewControlled::ParamIds DataDispatcher::BoundIds(const Config& inConfig)
{
    ParamIds ids{inConfig.mSourceId};
    for (const Block& block : inConfig.mBlocks)
        if (block.mParamId != kSkipped)
            ids.push_back(block.mParamId);
    return ids;
}

DataDispatcher::DataDispatcher(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                               Config inConfig)
    : IViewControlled(inGenerator, BoundIds(inConfig), nullptr)
    , ISmartComponentListener(inTitle)
    , mConfig(std::move(inConfig))
{
}

void DataDispatcher::ParamChanged(std::uint32_t inId)
{
    // What the dispatcher writes comes back here: it must not start again.
    if (mBusy)
        return;
    const ScopedFlag busy(mBusy);
    if (inId != mConfig.mSourceId)
        UpdateViewWhenChildrenChange();
    else if (mConfig.mDataMode)
        DispatchData();
    else
        Forward();
}

bool DataDispatcher::FitsIn(std::size_t inOffset, std::int32_t inSize, std::size_t inDataSize)
{
    return inSize >= 0 && inOffset + std::size_t(inSize) <= inDataSize;
}

void DataDispatcher::DispatchData()
{
    const DeclarativeUI::ParamDataRef data = GetParameter(mConfig.mSourceId).GetDataValue();
    // Writing a block's parameter may reach the source's bytes: walk a copy.
    const std::vector<std::uint8_t> bytes(data.mData, data.mData + (data.mData != nullptr ? data.mSize : 0));
    std::size_t offset = 0;
    for (const Block& block : mConfig.mBlocks)
    {
        if (!FitsIn(offset, block.mSize, bytes.size()))
        {
            BREVONI_LOG("parameters", CLog::kError, kNotEnoughData);
            return;
        }
        if (block.mParamId != kSkipped)
            ApplyBlock(block, bytes.data() + offset);
        offset += std::size_t(block.mSize);
    }
}

void DataDispatcher::ApplyBlock(const Block& inBlock, const std::uint8_t* inBytes)
{
    if (inBlock.mSize == 1)
    {
        SetNormalizedValue(inBlock.mParamId, float(*inBytes) / 255.0f, true);
        return;
    }
    IParameterController& parameter = GetParameter(inBlock.mParamId);
    if (inBlock.mSize != 4)
    {
        parameter.SetDataValue(inBytes, std::size_t(inBlock.mSize), false);
        return;
    }
    const float value = ReadFloat(inBytes);
    if (parameter.GetNormalizedValue() != value)
        parameter.SetNormalizedValue(value, false);
}

void DataDispatcher::Forward()
{
    const std::uint32_t destinationId = mConfig.mBlocks.front().mParamId;
    IParameterController& source = GetParameter(mConfig.mSourceId);
    IParameterController& destination = GetParameter(destinationId);
    const bool anyValue = mConfig.mRequiredDestValue == kNoRequiredValue;
    if (destination.IsDiscrete())
    {
        const std::int32_t current = destination.GetDiscreteIndex();
        if (!anyValue && float(current) != mConfig.mRequiredDestValue)
            return;
        const std::int32_t index = source.GetDiscreteIndex() + std::int32_t(std::trunc(mConfig.mDestOffset));
        if (index == current)
            return;
        const std::int32_t last = destination.GetItemCount() - 1;
        SetNormalizedValue(destinationId, last > 0 ? float(index) / float(last) : 0.0f, false);
        return;
    }
    if (!anyValue && destination.GetNormalizedValue() != mConfig.mRequiredDestValue)
        return;
    if (source.GetNormalizedValue() == destination.GetNormalizedValue())
        return;
    SetNormalizedValue(destinationId, source.GetNormalizedValue(), false);
}

void DataDispatcher::UpdateViewWhenChildrenChange()
{
    if (!mConfig.mDataMode || !mConfig.mRebuildOnChildChange)
        return;
    // Start from the source's bytes, so that skipped blocks keep what they hold; each
    // block goes back where the split reads it from.
    const DeclarativeUI::ParamDataRef data = GetParameter(mConfig.mSourceId).GetDataValue();
    std::vector<std::uint8_t> bytes(data.mData, data.mData + (data.mData != nullptr ? data.mSize : 0));
    std::size_t offset = 0;
    for (const Block& block : mConfig.mBlocks)
    {
        if (!FitsIn(offset, block.mSize, bytes.size()))
        {
            BREVONI_LOG("parameters", CLog::kError, kNotEnoughData);
            break;
        }
        if (block.mParamId != kSkipped)
            StoreBlock(block, bytes.data() + offset);
        offset += std::size_t(block.mSize);
    }
    GetParameter(mConfig.mSourceId).SetDataValue(bytes.data(), bytes.size(), false);
}

void DataDispatcher::StoreBlock(const Block& inBlock, std::uint8_t* outBytes)
{
    IParameterController& parameter = GetParameter(inBlock.mParamId);
    if (inBlock.mSize == 1)
        *outBytes = std::uint8_t(std::lround(std::clamp(parameter.GetNormalizedValue(), 0.0f, 1.0f) * 255.0f));
    else if (inBlock.mSize == 4)
    {
        const float value = parameter.GetNormalizedValue();
        std::memcpy(outBytes, &value, sizeof value);
    }
    else if (const DeclarativeUI::ParamDataRef blockData = parameter.GetDataValue(); blockData.mData != nullptr)
        // A longer value than its block keeps to the block.
        std::memcpy(outBytes, blockData.mData, std::size_t(std::clamp(blockData.mSize, 0, inBlock.mSize)));
}
} // namespace Brevoni::JuceBrevoniLib
