#include "basictools/description/ForConstant.h"

#include "basictools/description/UIBuilderUtils.h"
#include "basictools/CException.h"

#include <cctype>
#include <limits>

namespace Brevoni
{
namespace
{
constexpr const char* kLocation = "basictools/description/ForConstant";

bool IsSingleLetter(const char* inText)
{
    return inText[0] != '\0' && inText[1] == '\0' && std::isalpha(static_cast<unsigned char>(inText[0])) != 0;
}

char ToCaseOf(char inLetter, char inModel)
{
    const auto letter = static_cast<unsigned char>(inLetter);
    const bool upper = std::isupper(static_cast<unsigned char>(inModel)) != 0;
    return static_cast<char>(upper ? std::toupper(letter) : std::tolower(letter));
}

ForConstant ReadForConstant(const XMLNode& inElement, int inNumber, const XMLAttribute& inSource,
                            const DescriptionConstants& inContext)
{
    const std::string sourceKey = GetNumberedAttributeName("src", inNumber);
    const std::string fromKey = GetNumberedAttributeName("from", inNumber);
    const std::string toKey = GetNumberedAttributeName("to", inNumber);
    const std::string incKey = GetNumberedAttributeName("inc", inNumber);
    const XMLAttribute* from = inElement.first_attribute(fromKey.c_str(), fromKey.size());
    const XMLAttribute* to = inElement.first_attribute(toKey.c_str(), toKey.size());
    if (from == nullptr || to == nullptr)
        throw CException("<for>: " + sourceKey + " needs " + fromKey + " and " + toKey + ".", kLocation, __LINE__);

    const bool inclusive = GetBoolAttributeOrDefault("inclusive", &inElement, nullptr, true, inContext);
    const std::int32_t step
        = GetIntAttribute(incKey, &inElement, nullptr, 1, inContext, std::numeric_limits<std::int32_t>::max());
    // A step of 0 or below would never reach "to".
    if (step <= 0)
        throw CException("<for>: " + incKey + " must be 1 or more instead of : " + std::to_string(step), kLocation,
                         __LINE__);

    if (IsSingleLetter(from->value()) && IsSingleLetter(to->value()))
    {
        const char first = from->value()[0];
        const char last = ToCaseOf(to->value()[0], first);
        return ForConstant(inSource.value(), true, static_cast<unsigned char>(first), static_cast<unsigned char>(last),
                           step, inclusive);
    }
    return ForConstant(inSource.value(), false, EvaluateTruncated(from->value(), inContext),
                       EvaluateTruncated(to->value(), inContext), step, inclusive);
}
} // namespace

ForConstant::ForConstant(std::string inName, bool inLetters, std::int64_t inFrom, std::int64_t inTo,
                         std::int32_t inStep, bool inInclusive)
    : mName(std::move(inName))
    , mLetters(inLetters)
    , mFrom(inFrom)
    , mTo(inTo)
    , mStep(inStep)
    , mInclusive(inInclusive)
    , mReverse(inTo < inFrom)
{
}

std::int64_t ForConstant::GetValueCount() const
{
    const std::int64_t distance = mReverse ? mFrom - mTo : mTo - mFrom;
    return (distance + 1) / mStep;
}

bool ForConstant::Next(ConstantMap& ioStringConstants, ArithmeticExpression::Constants* ioNumericConstants)
{
    if (!mCurrent)
    {
        CheckNameIsFree(ioStringConstants, ioNumericConstants);
        mCurrent = mFrom;
    }
    else
    {
        const std::int64_t next = *mCurrent + (mReverse ? -mStep : mStep);
        if (HasPassed(next))
        {
            Remove(ioStringConstants, ioNumericConstants);
            return false;
        }
        mCurrent = next;
    }
    if (!mLetters && ioNumericConstants != nullptr)
        (*ioNumericConstants)[mName] = static_cast<double>(*mCurrent);
    if (!mInclusive && *mCurrent == mTo)
    {
        Remove(ioStringConstants, ioNumericConstants);
        return false;
    }
    ioStringConstants[mName] = GetText();
    return true;
}

std::string ForConstant::GetText() const
{
    return mLetters ? std::string(1, static_cast<char>(*mCurrent)) : std::to_string(*mCurrent);
}

bool ForConstant::HasPassed(std::int64_t inValue) const
{
    return mReverse ? inValue < mTo : inValue > mTo;
}

void ForConstant::CheckNameIsFree(const ConstantMap& inStringConstants,
                                  const ArithmeticExpression::Constants* inNumericConstants) const
{
    std::string conflict;
    if (FindSubstringConflict(mName, inStringConstants, conflict))
    {
        if (conflict == mName)
            throw CException("<for>: constant " + mName + " must not exist !!", kLocation, __LINE__);
        throw CException("Conflict in constant names in <for> node (one is a substring of the other): " + mName + " vs "
                             + conflict + " ",
                         kLocation, __LINE__);
    }
    if (inNumericConstants != nullptr && FindSubstringConflict(mName, *inNumericConstants, conflict))
    {
        if (conflict == mName)
            throw CException("<for>: constant " + mName + " must not exist !", kLocation, __LINE__);
        throw CException("Conflict in constant names in <for> node (one is a substring of the other): " + mName + " vs "
                             + conflict + " ",
                         kLocation, __LINE__);
    }
}

void ForConstant::Remove(ConstantMap& ioStringConstants, ArithmeticExpression::Constants* ioNumericConstants) const
{
    ioStringConstants.erase(mName);
    if (!mLetters && ioNumericConstants != nullptr)
        ioNumericConstants->erase(mName);
}

std::vector<ForConstant> GetForNodeConstants(const XMLNode& inElement, const DescriptionConstants& inContext)
{
    std::vector<ForConstant> constants;
    std::int64_t valueCount = 0;
    for (int number = 1;; ++number)
    {
        const std::string sourceKey = GetNumberedAttributeName("src", number);
        const XMLAttribute* source = inElement.first_attribute(sourceKey.c_str(), sourceKey.size());
        if (source == nullptr)
            break;
        ForConstant constant = ReadForConstant(inElement, number, *source, inContext);
        const std::int64_t count = constant.GetValueCount();
        if (valueCount >= 1 && count != valueCount)
            throw CException("<for>: All src must have the same number of values (" + std::to_string(count)
                                 + " values for " + constant.GetName() + " conflicts with " + std::to_string(valueCount)
                                 + " for previous srcs.",
                             kLocation, __LINE__);
        valueCount = count;
        constants.push_back(std::move(constant));
    }
    if (constants.empty())
        throw CException("<for>: requires at least one src.", kLocation, __LINE__);
    return constants;
}
} // namespace Brevoni
