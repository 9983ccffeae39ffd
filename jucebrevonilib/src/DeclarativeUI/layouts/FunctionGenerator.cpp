#include "DeclarativeUI/layouts/FunctionGenerator.h"

#include "DeclarativeUI/smart/IParameterController.h"

#include "basictools/CException.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
namespace
{
constexpr float kTwoPi = 6.2831855f;

const char* Required(const XMLNode& inElement, const char* inName)
{
    const XMLAttribute* attribute = inElement.first_attribute(inName);
    ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, inName, "");
    return attribute->value();
}

std::int32_t TicksPerPeriod(std::int32_t inFunctionTime, std::int32_t inIncrementTime)
{
    return std::int32_t(std::floor(double(inFunctionTime) / double(inIncrementTime)));
}
} // namespace

FunctionType FunctionGenerator::ParseFunctionType(const std::string& inName)
{
    static const std::pair<const char*, FunctionType> kTypes[] = {
        {"square", kFunctionSquare},       {"linear", kFunctionLinear},          {"exponential", kFunctionExponential},
        {"sine", kFunctionSine},           {"cosine", kFunctionCosine},          {"random", kFunctionRandom},
        {"pure-sine", kFunctionPureSine}, {"pure-cosine", kFunctionPureCosine}};
    for (const auto& [name, type] : kTypes)
        if (inName == name)
            return type;
    BREVONI_THROW("Invalid function type : " + inName);
}

FunctionSettings FunctionGenerator::Create(const XMLNode& inElement)
{
    FunctionSettings settings;
    settings.mIncrementTime = std::atoi(Required(inElement, "increment-time"));
    settings.mFunctionTime = std::atoi(Required(inElement, "function-time"));
    // A period needs two ticks at least; an increment of 0 or less would also
    // leave the period without a tick count.
    if (settings.mIncrementTime >= settings.mFunctionTime / 2 || settings.mIncrementTime <= 0)
        BREVONI_THROW("Invalid increment time for this action");
    settings.mType = ParseFunctionType(Required(inElement, "function-type"));
    if (const XMLAttribute* reverse = inElement.first_attribute("reverse"))
        settings.mReverse = GetBoolAttribute(reverse, inElement.name());
    if (const XMLAttribute* maximumTime = inElement.first_attribute("max-time"))
        settings.mMaximumTime = std::atoi(maximumTime->value());
    if (const XMLAttribute* minimum = inElement.first_attribute("min-val"))
    {
        settings.mMinimum = float(std::atof(minimum->value()));
        settings.mMaximum = float(std::atof(Required(inElement, "max-val")));
        if (settings.mMaximum < settings.mMinimum)
            BREVONI_THROW("Invalid range : min is higher than max");
        settings.mMinimum = std::max(settings.mMinimum, 0.0f);
        settings.mMaximum = std::min(settings.mMaximum, 1.0f);
    }
    return settings;
}

FunctionGenerator::FunctionGenerator(const std::string& inName, const FunctionSettings& inSettings,
                                     IParameterControllerGenerator* inGenerator, const ParamIds& inIds)
    : IViewControlled(inGenerator, inIds, nullptr), ISmartComponentListener(inName),
      mIncrementTime(inSettings.mIncrementTime), mFunctionTime(inSettings.mFunctionTime),
      mMaximumTime(inSettings.mMaximumTime), mReverse(inSettings.mReverse), mMinimum(inSettings.mMinimum),
      mMaximum(inSettings.mMaximum), mCurrentType(inSettings.mType), mConfiguredType(inSettings.mType),
      mParameterIds(inIds)
{
    if (mParameterIds.size() > 2)
        BREVONI_THROW("Too many parameters attached to this function, only 2 parameters can be used");
    if (mParameterIds.size() == 2)
        mFunctionTime = TimeFromParameter(mParameterIds[1]);
    mValue = mReverse ? mMaximum : mMinimum;
    mTicksPerPeriod = TicksPerPeriod(mFunctionTime, mIncrementTime);
    startTimer(mIncrementTime);
}

FunctionGenerator::~FunctionGenerator()
{
    stopTimer();
}

std::int32_t FunctionGenerator::TimeFromParameter(std::uint32_t inId)
{
    const float position = GetParameter(inId).GetNormalizedValue();
    return std::int32_t(float(mMaximumTime - mIncrementTime) * (1.0f - position) + float(mIncrementTime));
}

void FunctionGenerator::OnTimer()
{
    if (mParameterIds.size() == 2)
    {
        mFunctionTime = TimeFromParameter(mParameterIds[1]);
        mTicksPerPeriod = TicksPerPeriod(mFunctionTime, mIncrementTime);
        mCurrentType = mTicksPerPeriod < 2 ? kFunctionSquare : mConfiguredType;
    }
    if (mTick > mTicksPerPeriod)
    {
        mTick = 0;
        mValue = ResetValue();
    }
    else
        mValue = ComputeValue();
    ++mTick;
    SetNormalizedValue(mParameterIds[0], mValue, true);
}

float FunctionGenerator::ResetValue() const
{
    switch (mCurrentType)
    {
    case kFunctionSquare:
        return mValue != mMinimum ? mMinimum : mMaximum;
    case kFunctionSine:
        return (mMaximum - mMinimum) * 0.5f + mMinimum;
    case kFunctionCosine:
        return mMaximum;
    default:
        return mReverse ? mMaximum : mMinimum;
    }
}

float FunctionGenerator::ComputeValue() const
{
    const float phase = float(mTick) / float(mTicksPerPeriod);
    const float range = mMaximum - mMinimum;
    switch (mCurrentType)
    {
    case kFunctionSquare:
        return mValue != mMinimum ? mMinimum : mMaximum;
    case kFunctionLinear:
        return mReverse ? mMaximum - phase * range : mMinimum + phase * range;
    case kFunctionExponential:
    {
        const float decay = std::exp(-5.0f * phase);
        const float value = mReverse ? decay * range + mMinimum : (1.0f - decay) * range + mMinimum;
        return std::clamp(value, mMinimum, mMaximum);
    }
    case kFunctionSine:
        return (range * std::sin(kTwoPi * phase) + (mMaximum + mMinimum)) * 0.5f;
    case kFunctionCosine:
        return (range * std::cos(kTwoPi * phase) + (mMaximum + mMinimum)) * 0.5f;
    case kFunctionPureSine:
        return std::sin(kTwoPi * phase) * range;
    case kFunctionPureCosine:
        return std::cos(kTwoPi * phase) * range;
    case kFunctionRandom:
        return mMinimum + range * juce::Random::getSystemRandom().nextFloat();
    }
    return mValue;
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
