#include "basictools/description/WithConstants.h"

#include "basictools/description/UIBuilderUtils.h"
#include "basictools/CException.h"

namespace Brevoni
{
namespace
{
constexpr const char* kLocation = "basictools/description/WithConstants";

template <typename ConstantTable>
void CheckNameIsFree(const std::string& inName, const ConstantTable& inConstants, const char* inExistsMarks)
{
    std::string conflict;
    if (!FindSubstringConflict(inName, inConstants, conflict))
        return;
    if (conflict == inName)
        throw CException("<with>: constant " + inName + " must not exist " + inExistsMarks, kLocation, __LINE__);
    throw CException("Conflict in constant names in <with> node (one is a substring of the other): " + inName + " vs "
                         + conflict + " ",
                     kLocation, __LINE__);
}
} // namespace

void WithConstants::Apply(DescriptionConstants& ioContext) const
{
    for (const auto& [name, text] : mStringConstants)
    {
        CheckNameIsFree(name, ioContext.mStringConstants, "!!");
        ioContext.mStringConstants[name] = text;
    }
    for (const auto& [name, value] : mNumericConstants)
    {
        CheckNameIsFree(name, ioContext.mNumericConstants, "!");
        ioContext.mNumericConstants[name] = value;
    }
}

void WithConstants::Remove(DescriptionConstants& ioContext) const
{
    for (const auto& [name, text] : mStringConstants)
        ioContext.mStringConstants.erase(name);
    for (const auto& [name, value] : mNumericConstants)
        ioContext.mNumericConstants.erase(name);
}

WithConstants GetWithNodeConstants(const XMLNode& inElement, const DescriptionConstants& inContext)
{
    WithConstants constants;
    for (int number = 1;; ++number)
    {
        const std::string sourceKey = GetNumberedAttributeName("src", number);
        const XMLAttribute* source = inElement.first_attribute(sourceKey.c_str(), sourceKey.size());
        if (source == nullptr)
            break;
        const std::string stringKey = GetNumberedAttributeName("string", number);
        const std::string doubleKey = GetNumberedAttributeName("double", number);
        const XMLAttribute* stringValue = inElement.first_attribute(stringKey.c_str(), stringKey.size());
        const XMLAttribute* doubleValue = inElement.first_attribute(doubleKey.c_str(), doubleKey.size());
        if (stringValue != nullptr && doubleValue != nullptr)
            throw CException("<with>: " + sourceKey + " can't have both " + stringKey + " and " + doubleKey + ".",
                             kLocation, __LINE__);
        if (stringValue != nullptr)
            constants.mStringConstants.emplace_back(source->value(),
                                                    ExpandConstants(stringValue->value(), inContext.mStringConstants));
        else if (doubleValue != nullptr)
            constants.mNumericConstants.emplace_back(
                source->value(), ArithmeticExpression::evaluate(doubleValue->value(), inContext.mNumericConstants));
        else
            throw CException("<with>: " + sourceKey + " needs " + stringKey + " or " + doubleKey + ".", kLocation,
                             __LINE__);
    }
    return constants;
}
} // namespace Brevoni
