#include "basictools/description/UIBuilderUtils.h"

#include "basictools/CException.h"
#include "basictools/XMLTools.h"

#include <cmath>
#include <limits>

namespace Brevoni
{
namespace
{
// Description errors name the reading code by its place in the source tree, the same
// on every machine that builds it.
constexpr const char* kLocation = "basictools/description/UIBuilderUtils";

[[noreturn]] void ThrowTooBig(const std::string& inPrefix, const std::string& inName, const std::string& inValue,
                              const std::string& inMaximum, int inLine)
{
    const std::string prefix = inPrefix.empty() ? std::string() : inPrefix + ": ";
    throw CException(prefix + "attribute " + inName + " too big: " + inValue + " (max " + inMaximum + ")", kLocation,
                     inLine);
}

std::uint8_t CheckedByte(const std::string& inPrefix, const std::string& inName, double inValue,
                         std::uint8_t inMaximum, int inLine)
{
    const std::int32_t value = TruncateToInt32(inValue);
    if (value > inMaximum)
        ThrowTooBig(inPrefix, inName, std::to_string(value), std::to_string(inMaximum), inLine);
    if (value < 0)
    {
        const std::string prefix = inPrefix.empty() ? std::string() : inPrefix + ": ";
        throw CException(prefix + "attribute " + inName + " too small: " + std::to_string(value) + " (min 0)",
                         kLocation, inLine);
    }
    return static_cast<std::uint8_t>(value);
}

std::uint64_t WrapToUInt64(double inValue)
{
    constexpr double kTwoPow63 = 9223372036854775808.0;
    constexpr double kTwoPow64 = 18446744073709551616.0;
    if (std::isnan(inValue))
        return 0;
    if (inValue >= kTwoPow64)
        return std::numeric_limits<std::uint64_t>::max();
    if (inValue >= 0)
        return static_cast<std::uint64_t>(inValue);
    if (inValue <= -kTwoPow63)
        return static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::min());
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(inValue));
}
} // namespace

XMLAttribute* GetAttributeNode(const std::string& inName, const XMLNode* inElement, const XMLNode* inStyle)
{
    if (inElement == nullptr)
        throw CException("Node null when accessing to attribute " + inName, kLocation, __LINE__);
    if (XMLAttribute* own = inElement->first_attribute(inName.c_str(), inName.size()))
        return own;
    return inStyle != nullptr ? inStyle->first_attribute(inName.c_str(), inName.size()) : nullptr;
}

XMLNode* GetPredefinedStyleNode(const XMLAttribute* inStyleAttribute, const PredefinedStyles& inStyles,
                                const ConstantMap& inStringConstants)
{
    if (inStyleAttribute == nullptr)
        return nullptr;
    const std::string rawValue = inStyleAttribute->value();
    if (const auto found = inStyles.find(rawValue); found != inStyles.end())
        return found->second;
    if (const auto found = inStyles.find(ExpandConstants(rawValue, inStringConstants)); found != inStyles.end())
        return found->second;
    throw CException("Style " + rawValue + " not existing", kLocation, __LINE__);
}

std::string GetStringAttribute(const std::string& inName, const XMLNode* inElement, const XMLNode* inStyle,
                               const ConstantMap& inStringConstants, const std::string& inMessagePrefix)
{
    const XMLAttribute* attribute = GetAttributeNode(inName, inElement, inStyle);
    ThrowIfAttributeMissing(attribute, kLocation, __LINE__, inName, inMessagePrefix);
    return ExpandConstants(attribute->value(), inStringConstants);
}

std::string GetStringAttributeOrDefault(const std::string& inName, const XMLNode* inElement, const XMLNode* inStyle,
                                        const std::string& inDefault, const ConstantMap& inStringConstants)
{
    const XMLAttribute* attribute = GetAttributeNode(inName, inElement, inStyle);
    return attribute != nullptr ? ExpandConstants(attribute->value(), inStringConstants) : inDefault;
}

bool GetBoolAttributeOrDefault(const std::string& inName, const XMLNode* inElement, const XMLNode* inStyle,
                               bool inDefault, const DescriptionConstants& inContext)
{
    const XMLAttribute* attribute = GetAttributeNode(inName, inElement, inStyle);
    if (attribute == nullptr)
        return inDefault;
    return GetBoolAttributeWithConstants(attribute, inElement->name(), inContext.mNumericConstants);
}

std::optional<double> GetOptionalDoubleAttribute(const std::string& inName, const XMLNode* inElement,
                                                 const XMLNode* inStyle, const DescriptionConstants& inContext)
{
    const XMLAttribute* attribute = GetAttributeNode(inName, inElement, inStyle);
    if (attribute == nullptr)
        return std::nullopt;
    return ArithmeticExpression::evaluate(attribute->value(), inContext.mNumericConstants);
}

double GetDoubleAttribute(const std::string& inName, const XMLNode* inElement, const XMLNode* inStyle, double inDefault,
                          const DescriptionConstants& inContext, double inMaximum)
{
    const std::optional<double> value = GetOptionalDoubleAttribute(inName, inElement, inStyle, inContext);
    if (!value)
        return inDefault;
    if (*value > inMaximum)
        ThrowTooBig({}, inName, std::to_string(*value), std::to_string(inMaximum), __LINE__);
    return *value;
}

std::int32_t GetIntAttribute(const std::string& inName, const XMLNode* inElement, const XMLNode* inStyle,
                             std::int32_t inDefault, const DescriptionConstants& inContext, std::int32_t inMaximum)
{
    const std::optional<double> value = GetOptionalDoubleAttribute(inName, inElement, inStyle, inContext);
    if (!value)
        return inDefault;
    const std::int32_t converted = TruncateToInt32(*value);
    if (converted > inMaximum)
        ThrowTooBig({}, inName, std::to_string(converted), std::to_string(inMaximum), __LINE__);
    return converted;
}

std::uint64_t GetUIntAttribute(const std::string& inName, const XMLNode* inElement, const XMLNode* inStyle,
                               std::uint64_t inDefault, const DescriptionConstants& inContext, std::uint64_t inMaximum)
{
    const std::optional<double> value = GetOptionalDoubleAttribute(inName, inElement, inStyle, inContext);
    if (!value)
        return inDefault;
    const std::uint64_t converted = WrapToUInt64(*value);
    if (converted > inMaximum)
        ThrowTooBig({}, inName, std::to_string(converted), std::to_string(inMaximum), __LINE__);
    return converted;
}

std::int32_t GetBoundedIntAttribute(const std::string& inName, const XMLNode* inElement,
                                    const DescriptionConstants& inContext, const std::string& inMessagePrefix,
                                    std::int32_t inMaximum)
{
    const XMLAttribute* attribute = GetAttributeNode(inName, inElement, nullptr);
    ThrowIfAttributeMissing(attribute, kLocation, __LINE__, inName, inMessagePrefix);
    const std::int32_t converted = EvaluateTruncated(attribute->value(), inContext);
    if (converted > inMaximum)
        ThrowTooBig(inMessagePrefix, inName, std::to_string(converted), std::to_string(inMaximum), __LINE__);
    return converted;
}

std::uint8_t GetRequiredByteAttribute(const std::string& inComponentName, const XMLNode* inElement,
                                      const XMLNode* inStyle, const DescriptionConstants& inContext)
{
    constexpr const char* kName = "nb-keys";
    constexpr std::uint8_t kMaximum = 128;
    const XMLAttribute* attribute = GetAttributeNode(kName, inElement, inStyle);
    ThrowIfAttributeMissing(attribute, kLocation, __LINE__, kName, inComponentName);
    const double value = ArithmeticExpression::evaluate(attribute->value(), inContext.mNumericConstants);
    return CheckedByte(inComponentName, kName, value, kMaximum, __LINE__);
}

std::uint8_t GetBoundedByteAttribute(const std::string& inName, const XMLNode* inElement, const XMLNode* inStyle,
                                     const DescriptionConstants& inContext, std::uint8_t inDefault,
                                     std::uint8_t inMaximum)
{
    const std::optional<double> value = GetOptionalDoubleAttribute(inName, inElement, inStyle, inContext);
    return value ? CheckedByte({}, inName, *value, inMaximum, __LINE__) : inDefault;
}

std::string GetConstStringAlias(const DescriptionConstants& inContext, const std::string& inName)
{
    const auto found = inContext.mStringConstants.find(inName);
    if (found == inContext.mStringConstants.end())
        throw CException("String constant is missing : " + inName, "Brevoni::JuceBrevoniLib::GetConstStringAlias",
                         __LINE__);
    return found->second;
}

float GetConstFloatAlias(const DescriptionConstants& inContext, const std::string& inName)
{
    const auto found = inContext.mNumericConstants.find(inName);
    // The wording names font sizes because they were the first users of numeric aliases.
    if (found == inContext.mNumericConstants.end())
        throw CException("Font size constant is missing : " + inName, "Brevoni::JuceBrevoniLib::GetConstFloatAlias",
                         __LINE__);
    return static_cast<float>(found->second);
}

std::string GetNumberedAttributeName(const std::string& inBase, int inNumber)
{
    return inNumber <= 1 ? inBase : inBase + std::to_string(inNumber);
}

std::int32_t EvaluateTruncated(const std::string& inExpression, const DescriptionConstants& inContext)
{
    return TruncateToInt32(ArithmeticExpression::evaluate(inExpression, inContext.mNumericConstants));
}

std::int32_t TruncateToInt32(double inValue)
{
    if (std::isnan(inValue))
        return 0;
    if (inValue >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (inValue <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(inValue);
}
} // namespace Brevoni
