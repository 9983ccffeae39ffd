#pragma once

#include "DeclarativeUI/smart/GuardedTimer.h"
#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/signals/Slots.h"

#include "basictools/XMLTools.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
enum FunctionType : std::int32_t
{
    kFunctionSquare = 0,
    kFunctionLinear = 1,
    kFunctionExponential = 2,
    kFunctionSine = 3,
    kFunctionCosine = 4,
    kFunctionPureSine = 5,
    kFunctionPureCosine = 6,
    kFunctionRandom = 7
};

// What a function-generator element of a description says.
struct FunctionSettings
{
    std::int32_t mFunctionTime = 0;
    std::int32_t mIncrementTime = 0;
    std::int32_t mMaximumTime = 10000;
    FunctionType mType = kFunctionSquare;
    bool mReverse = false;
    float mMinimum = 0.0f;
    float mMaximum = 1.0f;
};

// Writes a waveform into a parameter, one value every increment time, from its
// construction until it is destroyed; an optional second parameter sets the period.
class FunctionGenerator : public IViewControlled, public ISmartComponentListener, public Slots, public GuardedTimer
{
public:
    // Throws CException on a bad element.
    static FunctionSettings Create(const XMLNode& inElement);
    // Throws CException for an unknown name.
    static FunctionType ParseFunctionType(const std::string& inName);

    // Throws CException for no parameter or more than two.
    FunctionGenerator(const std::string& inName, const FunctionSettings& inSettings,
                      IParameterControllerGenerator* inGenerator, const ParamIds& inIds);
    ~FunctionGenerator() override;

    void ParamChanged(std::uint32_t) override {}
    void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) override {}
    void OnTimer() override;

    float GetValue() const { return mValue; }
    std::int32_t GetTicksPerPeriod() const { return mTicksPerPeriod; }
    FunctionType GetCurrentType() const { return mCurrentType; }

private:
    std::int32_t TimeFromParameter(std::uint32_t inId);
    float ComputeValue() const;
    float ResetValue() const;

    float mValue = 0.0f;
    std::int32_t mTick = 0;
    std::int32_t mIncrementTime;
    std::int32_t mFunctionTime;
    std::int32_t mMaximumTime;
    bool mReverse;
    float mMinimum;
    float mMaximum;
    std::int32_t mTicksPerPeriod = 0;
    FunctionType mCurrentType;
    FunctionType mConfiguredType;
    ParamIds mParameterIds;
};
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
