#pragma once

#include "basictools/description/DescriptionConstants.h"
#include "basictools/description/UIBuildContext.h"

#include "basictools/XMLTools.h"

#include <cstdint>
#include <optional>
#include <string>

// Readers of the attributes of UI description elements. An attribute is looked for
// on its element, then on the element's predefined style; text values get the
// string constants expanded into them, numbers are arithmetic expressions over the
// numeric constants, flags are "0", "1" or the name of a numeric constant. Every
// failure throws CException with a text the description's author can act on.
namespace Brevoni
{
// The attribute of the element, else of its style (only the style's own attributes:
// styles do not chain). Throws when there is no element.
XMLAttribute* GetAttributeNode(const std::string& inName, const XMLNode* inElement, const XMLNode* inStyle);

// The style a "predefined-style" attribute names, by its raw value or else by its
// value with the string constants expanded; none without the attribute.
XMLNode* GetPredefinedStyleNode(const XMLAttribute* inStyleAttribute, const PredefinedStyles& inStyles,
                                const ConstantMap& inStringConstants);

// Required: throws "<prefix>: Attribute (<name>) required not defined" when absent.
std::string GetStringAttribute(const std::string& inName, const XMLNode* inElement, const XMLNode* inStyle,
                               const ConstantMap& inStringConstants, const std::string& inMessagePrefix);
// The default is returned as given, not expanded.
std::string GetStringAttributeOrDefault(const std::string& inName, const XMLNode* inElement, const XMLNode* inStyle,
                                        const std::string& inDefault, const ConstantMap& inStringConstants);

bool GetBoolAttributeOrDefault(const std::string& inName, const XMLNode* inElement, const XMLNode* inStyle,
                               bool inDefault, const DescriptionConstants& inContext);

std::optional<double> GetOptionalDoubleAttribute(const std::string& inName, const XMLNode* inElement,
                                                 const XMLNode* inStyle, const DescriptionConstants& inContext);

// The numeric readers check a maximum only (callers clamp where they need a
// minimum); a default is returned without being checked.
double GetDoubleAttribute(const std::string& inName, const XMLNode* inElement, const XMLNode* inStyle, double inDefault,
                          const DescriptionConstants& inContext, double inMaximum);
std::int32_t GetIntAttribute(const std::string& inName, const XMLNode* inElement, const XMLNode* inStyle,
                             std::int32_t inDefault, const DescriptionConstants& inContext, std::int32_t inMaximum);
// A negative value wraps to its 64-bit two's complement, so that "-1" reads as the
// largest value (and then fails any smaller maximum).
std::uint64_t GetUIntAttribute(const std::string& inName, const XMLNode* inElement, const XMLNode* inStyle,
                               std::uint64_t inDefault, const DescriptionConstants& inContext, std::uint64_t inMaximum);
// Required and read on the element only.
std::int32_t GetBoundedIntAttribute(const std::string& inName, const XMLNode* inElement,
                                    const DescriptionConstants& inContext, const std::string& inMessagePrefix,
                                    std::int32_t inMaximum);

// Byte-sized counts and notes. The whole value is checked before it is narrowed, so
// that 300 is refused rather than read as its low byte 44; negative values are refused
// as well. "nb-keys" is required (at most 128); the message prefix is the component's name.
std::uint8_t GetRequiredByteAttribute(const std::string& inComponentName, const XMLNode* inElement,
                                      const XMLNode* inStyle, const DescriptionConstants& inContext);
std::uint8_t GetBoundedByteAttribute(const std::string& inName, const XMLNode* inElement, const XMLNode* inStyle,
                                     const DescriptionConstants& inContext, std::uint8_t inDefault,
                                     std::uint8_t inMaximum);

std::string GetConstStringAlias(const DescriptionConstants& inContext, const std::string& inName);
float GetConstFloatAlias(const DescriptionConstants& inContext, const std::string& inName);

// The key of the k-th of a family of numbered attributes: "src", "src2", "src3"...
std::string GetNumberedAttributeName(const std::string& inBase, int inNumber);

// An arithmetic expression over the numeric constants, truncated toward zero. Values
// beyond the 32-bit range saturate instead of wrapping unpredictably.
std::int32_t EvaluateTruncated(const std::string& inExpression, const DescriptionConstants& inContext);
std::int32_t TruncateToInt32(double inValue);
} // namespace Brevoni
