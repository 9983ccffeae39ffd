#include "Params/DescriptionAttributes.h"

#include "basictools/ArithmeticExpression.h"
#include "basictools/CException.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace Brevoni::WrapperLib::DescriptionAttributes
{
const XMLAttribute* Find(const XMLNode* inNode, const std::string& inName)
{
    return inNode != nullptr ? inNode->first_attribute(inName.c_str(), inName.size()) : nullptr;
}

bool Has(const XMLNode* inNode, const std::string& inName)
{
    return Find(inNode, inName) != nullptr;
}

std::string TextOf(const XMLAttribute* inAttribute)
{
    return std::string(inAttribute->value(), inAttribute->value_size());
}

std::optional<std::string> GetOptionalText(const XMLNode* inNode, const std::string& inName)
{
    const XMLAttribute* attribute = Find(inNode, inName);
    if (attribute == nullptr)
        return std::nullopt;
    return TextOf(attribute);
}

std::string GetRequiredText(const XMLNode* inNode, const std::string& inName, const std::string& inContext)
{
    const XMLAttribute* attribute = Find(inNode, inName);
    ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, inName, inContext);
    return TextOf(attribute);
}

double ReadLenientNumber(const std::string& inText)
{
    return std::strtod(inText.c_str(), nullptr);
}

int32_t ReadLenientInt(const std::string& inText)
{
    const long long value = std::strtoll(inText.c_str(), nullptr, 10);
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// The standard library's own texts differ between implementations; authors know
// these.
int32_t ReadStrictInt(const std::string& inText)
{
    try
    {
        return std::stoi(inText);
    }
    catch (const std::invalid_argument&)
    {
        throw std::invalid_argument("invalid stoi argument");
    }
    catch (const std::out_of_range&)
    {
        throw std::out_of_range("stoi argument out of range");
    }
}

uint32_t ReadStrictUnsigned(const std::string& inText)
{
    unsigned long value = 0;
    try
    {
        value = std::stoul(inText);
    }
    catch (const std::invalid_argument&)
    {
        throw std::invalid_argument("invalid stoul argument");
    }
    catch (const std::out_of_range&)
    {
        throw std::out_of_range("stoul argument out of range");
    }
    if (value > std::numeric_limits<uint32_t>::max())
        throw std::out_of_range("stoul argument out of range");
    return static_cast<uint32_t>(value);
}

float ReadStrictFloat(const std::string& inText)
{
    try
    {
        return std::stof(inText);
    }
    catch (const std::invalid_argument&)
    {
        throw std::invalid_argument("invalid stof argument");
    }
    catch (const std::out_of_range&)
    {
        throw std::out_of_range("stof argument out of range");
    }
}

double Evaluate(const std::string& inExpression, const std::map<std::string, double>& inConstants)
{
    return ArithmeticExpression::evaluate(inExpression, inConstants);
}

int64_t EvaluateTruncated(const std::string& inExpression, const std::map<std::string, double>& inConstants,
                          const std::string& inContext)
{
    const double value = std::trunc(Evaluate(inExpression, inConstants));
    if (!std::isfinite(value) || value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max())
        BREVONI_THROW(inContext + ": " + inExpression + " is not a usable number.");
    return static_cast<int64_t>(value);
}
} // namespace Brevoni::WrapperLib::DescriptionAttributes
