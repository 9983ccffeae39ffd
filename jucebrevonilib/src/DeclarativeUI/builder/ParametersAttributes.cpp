#include "DeclarativeUI/builder/ParametersAttributes.h"

#include "DeclarativeUI/smart/SmartComponent.h"

#include "basictools/CException.h"
#include "basictools/description/ArrayConstructs.h"
#include "basictools/description/StructureElements.h"
#include "basictools/description/UIBuilderUtils.h"

#include <cstdlib>
#include <stdexcept>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
namespace
{
constexpr const char* kParamIndexConstant = "PARAM_IDX";

std::string ValueOf(const XMLAttribute& inAttribute)
{
    return std::string(inAttribute.value(), inAttribute.value_size());
}

// Descriptions written before names existed give ids as numbers; std::stoi's
// leniency (leading blanks, trailing text) is what they were always read with.
std::uint32_t ReadNumericId(const std::string& inName)
{
    try
    {
        return static_cast<std::uint32_t>(std::stoi(inName));
    }
    catch (const std::exception&)
    {
        return kNoParamId;
    }
}

std::int32_t RequiredIndexBound(const XMLNode& inElement, const char* inAttribute)
{
    const XMLAttribute* attribute = inElement.first_attribute(inAttribute);
    ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, inAttribute, "");
    return std::atoi(ValueOf(*attribute).c_str());
}

void ReadMultiParam(XMLNode& inElement, const std::string& inTitle, UIBuildContext& ioContext,
                    ParametersAttributes& ioRecord, std::vector<std::uint32_t>& ioIds,
                    std::vector<std::string>& ioNames)
{
    const XMLAttribute* pattern = inElement.first_attribute("multi-param");
    ioContext.mNumericConstants["PARAM_MIN"] = RequiredIndexBound(inElement, "param-idx-min");
    ioContext.mNumericConstants["PARAM_MAX"] = RequiredIndexBound(inElement, "param-idx-max");
    if (ioContext.mStringConstants.count(kParamIndexConstant) == 0)
        BREVONI_THROW(std::string(kParamIndexConstant) + " need to be defined as string when using multi-param");
    const auto first = static_cast<std::int32_t>(ioContext.mNumericConstants["PARAM_MIN"]);
    const auto last = static_cast<std::int32_t>(ioContext.mNumericConstants["PARAM_MAX"]);
    for (std::int64_t index = first; index <= last; ++index)
    {
        ApplyAliasConstants({{kParamIndexConstant, std::to_string(index)}}, ioContext.mStringConstants);
        ioRecord = GetParameterIdFromNode(inElement, inTitle, pattern, ioContext);
        ioIds.push_back(ioRecord.mId);
        ioNames.push_back(ioRecord.mName);
    }
}

void VisitParameterChild(XMLNode& inChild, const std::string& inTitle, UIBuildContext& ioContext,
                         std::vector<std::uint32_t>& ioIds, std::vector<std::string>& ioNames)
{
    const std::string name(inChild.name(), inChild.name_size());
    if (name == "multiple_params")
        ReadMultipleParamsChild(inChild, inTitle, ioContext, ioIds, ioNames);
    else if (name == "params")
        ReadParamsChildren(inChild, inTitle, ioContext, ioIds, ioNames);
}

void WalkParameterChildren(XMLNode& inElement, const std::string& inTitle, UIBuildContext& ioContext,
                           std::vector<std::uint32_t>& ioIds, std::vector<std::string>& ioNames)
{
    ForEachChildNode(
        inElement, ioContext, "",
        [&](XMLNode* inChild) { VisitParameterChild(*inChild, inTitle, ioContext, ioIds, ioNames); }, 0);
}

void ReadTooltipAttributes(const XMLNode& inElement, const UIBuildContext& inContext, ParametersAttributes& ioRecord)
{
    const XMLNode* style = GetPredefinedStyleNode(inElement.first_attribute("predefined-style"),
                                                  inContext.mPredefinedStyles, inContext.mStringConstants);
    if (const XMLAttribute* tooltip = GetAttributeNode("param-tooltip", &inElement, style))
        ioRecord.mTooltip = std::atoi(ExpandConstants(ValueOf(*tooltip), inContext.mStringConstants).c_str()) > 0;
    if (const XMLAttribute* popup = GetAttributeNode("param-tooltip-popup", &inElement, style))
    {
        const UIBuildContext copy = inContext;
        ioRecord.mTooltipPopup = SmartComponent::GetBoolOrConstantAttribute(popup, "param-tooltip-popup", copy) ? 1 : 0;
    }
}
} // namespace

ParametersAttributes GetParameterIdFromNode(const XMLNode& inElement, const std::string& inTitle,
                                            const XMLAttribute* inAttribute, UIBuildContext& ioContext)
{
    if (inAttribute == nullptr)
        BREVONI_THROW("No parameter attribute for node " + inTitle);
    ParametersAttributes record;
    record.mName = ExpandConstants(ValueOf(*inAttribute), ioContext.mStringConstants);
    if (const XMLAttribute* internal = inElement.first_attribute("internal"))
        record.mInternal = std::atoi(ValueOf(*internal).c_str()) > 0;
    record.mId = ioContext.mParameterResolver
                     ? static_cast<std::uint32_t>(ioContext.mParameterResolver(inTitle, record.mName, record.mInternal))
                     : kNoParamId;
    if (record.mId == kNoParamId)
    {
        if (ioContext.mStrictParameterNames)
            BREVONI_THROW("Param id not found " + record.mName);
        record.mId = ReadNumericId(record.mName);
    }
    return record;
}

std::vector<std::uint32_t> ListedParamIds(const ParametersAttributes& inRecord)
{
    if (!inRecord.mIds.empty())
        return inRecord.mIds;
    if (inRecord.mId == kNoParamId)
        return {};
    return {inRecord.mId};
}

void ReadMultipleParamsChild(XMLNode& inChild, const std::string& inTitle, UIBuildContext& ioContext,
                             std::vector<std::uint32_t>& ioIds, std::vector<std::string>& ioNames)
{
    const XMLAttribute* param = inChild.first_attribute("param");
    ThrowIfAttributeMissing(param, __FILE__, __LINE__, "param", "");
    ioIds.push_back(GetParameterIdFromNode(inChild, inTitle, param, ioContext).mId);
    if (const XMLAttribute* title = inChild.first_attribute("title"))
        ioNames.push_back(ExpandConstants(ValueOf(*title), ioContext.mStringConstants));
}

void ReadParamsChildren(XMLNode& inChild, const std::string& inTitle, UIBuildContext& ioContext,
                        std::vector<std::uint32_t>& ioIds, std::vector<std::string>& ioNames)
{
    WalkParameterChildren(inChild, inTitle, ioContext, ioIds, ioNames);
}

ParametersAttributes GetParametersAttributes(XMLNode& inElement, const std::string& inTitle,
                                             UIBuildContext& ioContext)
{
    ParametersAttributes record;
    std::vector<std::uint32_t> ids;
    std::vector<std::string> names;
    if (inElement.first_attribute("multi-param") != nullptr)
        ReadMultiParam(inElement, inTitle, ioContext, record, ids, names);
    WalkParameterChildren(inElement, inTitle, ioContext, ids, names);
    if (const XMLAttribute* param = inElement.first_attribute("param"))
        record = GetParameterIdFromNode(inElement, inTitle, param, ioContext);
    else if (!ids.empty())
        record.mId = ids.front();
    ReadTooltipAttributes(inElement, ioContext, record);
    record.mIds = std::move(ids);
    record.mNames = std::move(names);
    return record;
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
