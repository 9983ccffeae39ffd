#pragma once

#include "basictools/XMLTools.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

// The four ways the description loader reads attribute texts, so that every reader
// answers a malformed text the same way.
namespace Brevoni::WrapperLib::DescriptionAttributes
{
const XMLAttribute* Find(const XMLNode* inNode, const std::string& inName);
bool Has(const XMLNode* inNode, const std::string& inName);
std::string TextOf(const XMLAttribute* inAttribute);
std::optional<std::string> GetOptionalText(const XMLNode* inNode, const std::string& inName);
// Throws the missing-attribute CException, prefixed with inContext when not empty.
std::string GetRequiredText(const XMLNode* inNode, const std::string& inName, const std::string& inContext = {});

// The leading decimal number of the text, 0 when there is none.
double ReadLenientNumber(const std::string& inText);
// The leading decimal integer of the text, 0 when there is none; saturates.
int32_t ReadLenientInt(const std::string& inText);
// A decimal integer; the standard conversion errors for anything else.
int32_t ReadStrictInt(const std::string& inText);
uint32_t ReadStrictUnsigned(const std::string& inText);
float ReadStrictFloat(const std::string& inText);

double Evaluate(const std::string& inExpression, const std::map<std::string, double>& inConstants);
// The expression's value truncated toward zero; CException when it is not a number
// or does not fit in 32 bits, so that no later size or count is built on it.
int64_t EvaluateTruncated(const std::string& inExpression, const std::map<std::string, double>& inConstants,
                          const std::string& inContext);
} // namespace Brevoni::WrapperLib::DescriptionAttributes
