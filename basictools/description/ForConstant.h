#pragma once

#include "basictools/description/DescriptionConstants.h"

#include "basictools/XMLTools.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Brevoni
{
// One variable of a "for" element of a description: a number or a letter counted
// from "from" towards "to", written into the constants for every pass of the loop.
class ForConstant
{
public:
    // Letters are counted by their character codes; inTo must have inFrom's case.
    ForConstant(std::string inName, bool inLetters, std::int64_t inFrom, std::int64_t inTo, std::int32_t inStep,
                bool inInclusive);

    // Moves to the next value and writes it into the string constants (and, for a
    // number, into the numeric constants when they are given). Once the value has
    // reached or passed "to" the variable is removed from the constants and the
    // answer is false, so every loop ends whatever its step.
    bool Next(ConstantMap& ioStringConstants, ArithmeticExpression::Constants* ioNumericConstants);

    const std::string& GetName() const { return mName; }
    // How many values the loop counts by its bounds and step.
    std::int64_t GetValueCount() const;

private:
    std::string GetText() const;
    bool HasPassed(std::int64_t inValue) const;
    void CheckNameIsFree(const ConstantMap& inStringConstants,
                         const ArithmeticExpression::Constants* inNumericConstants) const;
    void Remove(ConstantMap& ioStringConstants, ArithmeticExpression::Constants* ioNumericConstants) const;

    std::string mName;
    bool mLetters;
    std::int64_t mFrom;
    std::int64_t mTo;
    std::int32_t mStep;
    bool mInclusive;
    bool mReverse;
    std::optional<std::int64_t> mCurrent;
};

// The variables of a "for" element: "src"/"from"/"to"/"inc", then "src2"/"from2"/...
// while a "src<k>" exists; all must count the same number of values.
std::vector<ForConstant> GetForNodeConstants(const XMLNode& inElement, const DescriptionConstants& inContext);
} // namespace Brevoni
