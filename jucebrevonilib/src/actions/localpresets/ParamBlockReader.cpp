#include "actions/localpresets/ParamBlockReader.h"

#include "basictools/description/UIBuilderUtils.h"
#include "basictools/CException.h"
#include "basictools/StringTools.h"

#include <limits>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
// The macro is a string constant only while one name is expanded, so that nothing
// else of the description ever sees it.
class ScopedMacro
{
public:
    ScopedMacro(ConstantMap& ioConstants, const std::string& inValue)
        : mConstants(ioConstants)
    {
        mConstants[ParamBlockReader::kMacro] = inValue;
    }
    ~ScopedMacro() { mConstants.erase(ParamBlockReader::kMacro); }
    ScopedMacro(const ScopedMacro&) = delete;
    ScopedMacro& operator=(const ScopedMacro&) = delete;

private:
    ConstantMap& mConstants;
};

std::size_t CountOf(const std::string& inText, const std::string& inPart)
{
    std::size_t count = 0;
    for (std::size_t at = inText.find(inPart); at != std::string::npos; at = inText.find(inPart, at + inPart.size()))
        ++count;
    return count;
}
} // namespace

ParamBlockReader::ParamBlockReader(const XMLNode& inElement, const std::string& inTitle, UIBuildContext& ioContext)
    : mElement(inElement)
    , mTitle(inTitle)
    , mContext(ioContext)
    , mStartValue(std::int32_t(GetUIntAttribute("start-value", &inElement, nullptr, 1, ioContext,
                                                std::uint64_t(std::numeric_limits<std::int32_t>::max()))))
{
}

std::vector<std::string> ParamBlockReader::ReadStartTexts() const
{
    std::vector<std::string> texts;
    for (const XMLAttribute* attribute = mElement.first_attribute(kStartAttribute); attribute != nullptr;
         attribute = attribute->next_attribute(kStartAttribute))
        texts.emplace_back(attribute->value());
    return texts;
}

std::vector<ParamBlock> ParamBlockReader::ReadBlocks() const
{
    std::vector<ParamBlock> blocks;
    for (const std::string& text : ReadStartTexts())
        blocks.push_back(ReadBlock(text));
    return blocks;
}

void ParamBlockReader::CheckHasBlocks(const std::vector<ParamBlock>& inBlocks) const
{
    if (inBlocks.empty())
        BREVONI_THROW(mTitle + ": param_block_selector needs at least one " + kStartAttribute + " attribute.");
}

void ParamBlockReader::CheckMacro(const std::string& inText) const
{
    const std::size_t count = CountOf(inText, kMacro);
    const std::string prefix = mTitle + ": " + kStartAttribute;
    if (count == 0)
        BREVONI_THROW(prefix + " attribute MUST contain the " + kMacro + " macro. It's required to compute the block size.");
    if (count > 1)
        BREVONI_THROW(prefix + " attribute must contain the " + kMacro + " macro ONLY ONCE.");
    if (mContext.mStringConstants.count(kMacro) != 0)
        BREVONI_THROW(mTitle + ": macro " + kMacro + " is already defined. Can't use param_block_selector :(");
}

std::string ParamBlockReader::ExpandedForBlock(const std::string& inText, std::int64_t inBlock) const
{
    // Block numbers are written in decimal, so that block 10 reads "10" and not the
    // character after "9".
    const ScopedMacro macro(mContext.mStringConstants, std::to_string(std::int64_t(mStartValue) + inBlock));
    return ExpandConstants(inText, mContext.mStringConstants);
}

std::uint32_t ParamBlockReader::Resolve(const std::string& inName) const
{
    bool internal = false;
    const std::int32_t id = mContext.mParameterResolver ? mContext.mParameterResolver(mTitle, inName, internal) : -1;
    // Internal ids have bit 31 set: only -1 means none.
    if (id == -1)
        BREVONI_THROW(mTitle + ": Param id not found " + inName);
    return std::uint32_t(id);
}

std::uint32_t ParamBlockReader::ResolveInBlock(const std::string& inText, std::int64_t inBlock) const
{
    return Resolve(ExpandedForBlock(inText, inBlock));
}

ParamBlock ParamBlockReader::ReadBlock(const std::string& inText) const
{
    CheckMacro(inText);
    const std::string first = ExpandedForBlock(inText, 0);
    const std::string second = ExpandedForBlock(inText, 1);
    const std::uint32_t firstId = Resolve(first);
    const std::uint32_t secondId = Resolve(second);
    if (firstId >= secondId)
        BREVONI_THROW(mTitle + ": bad parameter. '" + first + "' is greater than '" + second + "'");
    return {firstId, secondId - firstId};
}
} // namespace Brevoni::JuceBrevoniLib
