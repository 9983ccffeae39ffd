#pragma once

#include "basictools/description/UIBuildContext.h"

#include "basictools/XMLTools.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
// One family of repeated parameters: block k covers mStart + k * mSize up to
// mStart + k * mSize + mSize - 1; block 0 is the one a description binds.
struct ParamBlock
{
    std::uint32_t mStart = 0;
    std::uint32_t mSize = 0;

    bool Contains(std::uint32_t inId) const
    {
        return inId >= mStart && std::uint64_t(inId) < std::uint64_t(mStart) + mSize;
    }
};

// Reads the blocks an action element describes with its "block-start-param"
// attributes: the name of a family's first parameter, with the macro BLOCK_IDX where
// the name holds the block number ("start-value" for block 0, one more for block 1).
// Every fault of the description throws CException with the action's name.
class ParamBlockReader
{
public:
    static constexpr const char* kMacro = "BLOCK_IDX";
    static constexpr const char* kStartAttribute = "block-start-param";

    ParamBlockReader(const XMLNode& inElement, const std::string& inTitle, UIBuildContext& ioContext);

    // One block per "block-start-param" attribute, in order; none gives an empty list.
    std::vector<ParamBlock> ReadBlocks() const;
    // The attributes' texts as written.
    std::vector<std::string> ReadStartTexts() const;
    // The parameter the text names with BLOCK_IDX standing for block inBlock.
    std::uint32_t ResolveInBlock(const std::string& inText, std::int64_t inBlock) const;
    // Throws when no "block-start-param" is given.
    void CheckHasBlocks(const std::vector<ParamBlock>& inBlocks) const;

    std::int32_t GetStartValue() const { return mStartValue; }

private:
    ParamBlock ReadBlock(const std::string& inText) const;
    void CheckMacro(const std::string& inText) const;
    std::string ExpandedForBlock(const std::string& inText, std::int64_t inBlock) const;
    std::uint32_t Resolve(const std::string& inName) const;

    const XMLNode& mElement;
    std::string mTitle;
    UIBuildContext& mContext;
    std::int32_t mStartValue;
};
} // namespace Brevoni::JuceBrevoniLib
