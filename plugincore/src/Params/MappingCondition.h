#pragma once

#include <string>

namespace Brevoni::WrapperLib
{
// When a mapping destination applies: one to three tested parameters and the name it
// stands for. Every float is -1 when the file does not give it.
struct MappingCondition
{
    static constexpr float kNotGiven = -1.0f;

    std::string mIf;
    float mValue = kNotGiven;
    float mGreaterThan = kNotGiven;
    float mDiscreteValue = kNotGiven;
    float mNotDiscreteValue = kNotGiven;
    bool mSampleActive = false;
    std::string mParam;
    std::string mDisplayName;
    std::string mAndIf;
    float mAndDiscreteValue = kNotGiven;
    float mAndValue = kNotGiven;
    float mAndNotValue = kNotGiven;
    float mAndGreaterThan = kNotGiven;
    float mAndLessThan = kNotGiven;
    std::string mAnd2If;
    float mAnd2DiscreteValue = kNotGiven;
    std::string mElseParam;
    std::string mElseDisplayName;
};
} // namespace Brevoni::WrapperLib
