#include "ParamActions/ParamActionUtils.h"

#include "Params/IParamManager.h"
#include "Params/ParamIds.h"
#include "Params/IParametersModifier.h"
#include "basictools/StringTools.h"
#include "basictools/description/DescriptionConstants.h"

namespace Brevoni::WrapperLib
{
namespace
{
constexpr unsigned kSlot0 = 0;
constexpr unsigned kVstPresetLoadingRow = 1;

uint32_t ToParamId(bool inFound, int32_t inId)
{
    return inFound ? static_cast<uint32_t>(inId) : ParamIds::kInvalidId;
}
} // namespace

std::string GetRequiredText(const XMLNode& inElement, const char* inName, const char* inLocation, int inLine)
{
    const XMLAttribute* attribute = inElement.first_attribute(inName);
    ThrowIfAttributeMissing(attribute, inLocation, inLine, inName, {});
    return {attribute->value(), attribute->value_size()};
}

std::string ExpandRequiredText(const XMLNode& inElement, const char* inName, const DescriptionConstants* inContext,
                               const char* inLocation, int inLine)
{
    const std::string text = GetRequiredText(inElement, inName, inLocation, inLine);
    return inContext != nullptr ? ExpandConstants(text, inContext->mStringConstants) : text;
}

uint32_t GetPresetLoadingParamId(IParamManager& inController)
{
    int32_t id = IParametersModifier::kNoParamId;
    const bool found =
        inController.GetParametersModifier().GetTemplateParamId(IParametersModifier::kPresetLoading, &id, kSlot0);
    return ToParamId(found, id);
}

uint32_t GetVstPresetLoadingParamId(IParamManager& inController)
{
    int32_t id = IParametersModifier::kNoParamId;
    const bool found = inController.GetParametersModifier().GetBrowsingParamId(kVstPresetLoadingRow, &id, kSlot0);
    return ToParamId(found, id);
}

std::string GetElementName(const XMLNode& inElement)
{
    return {inElement.name(), inElement.name_size()};
}
} // namespace Brevoni::WrapperLib
