#pragma once

#include "basictools/description/UIBuildContext.h"

#include "basictools/XMLTools.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
constexpr std::uint32_t kNoParamId = 0xFFFFFFFF;

// What a widget element says about the parameters it is bound to: its main
// parameter, a numbered family ("multi-param") and a list of child entries, plus
// the tooltip switches. Widget creators read it before constructing the widget.
struct ParametersAttributes
{
    std::string mName;
    std::uint32_t mId = kNoParamId;
    std::vector<std::uint32_t> mIds;
    // May be shorter than mIds: list entries without a title add no name.
    std::vector<std::string> mNames;
    bool mInternal = false;
    bool mTooltip = true;
    // 0 or 1 when the description sets it, 2 when it does not.
    std::int32_t mTooltipPopup = 2;
};

// Resolves the parameter inAttribute names. An unresolved name is read as a decimal
// id unless the context asks for strict names. Throws CException.
ParametersAttributes GetParameterIdFromNode(const XMLNode& inElement, const std::string& inTitle,
                                            const XMLAttribute* inAttribute, UIBuildContext& ioContext);

// Throws CException on a missing required attribute or an unknown strict name.
ParametersAttributes GetParametersAttributes(XMLNode& inElement, const std::string& inTitle,
                                             UIBuildContext& ioContext);

// The parameters the element lists: its family or child entries in order when it
// has any, else its main parameter; empty when it names none.
std::vector<std::uint32_t> ListedParamIds(const ParametersAttributes& inRecord);

void ReadMultipleParamsChild(XMLNode& inChild, const std::string& inTitle, UIBuildContext& ioContext,
                             std::vector<std::uint32_t>& ioIds, std::vector<std::string>& ioNames);
void ReadParamsChildren(XMLNode& inChild, const std::string& inTitle, UIBuildContext& ioContext,
                        std::vector<std::uint32_t>& ioIds, std::vector<std::string>& ioNames);
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
