#include "Mapping.h"

#include "MappingTools.h"
#include "basictools/StringTools.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Brevoni::MappingTools
{
namespace
{
float ClampToUnit(float inValue)
{
    if (std::isnan(inValue))
        return 0.0f;
    return std::clamp(inValue, 0.0f, 1.0f);
}

// The displayed text read back, in the same locale it was printed in.
float Displayed(float inValue, int inPrecision)
{
    return std::strtof(FloatToStringWithPrecision(inValue, inPrecision).c_str(), nullptr);
}
} // namespace

Mapping::Mapping(float inMin, float inMax, int inPrecision, int inFineTunePrecision, const IPotardMapping* inCurve)
    : mMin(inMin)
    , mMax(inMax)
    , mPrecision(inPrecision)
    , mFineTunePrecision(inFineTunePrecision)
    , mCurve(inCurve != nullptr ? inCurve : GetDefaultPotardMapping())
{
}

float Mapping::PlainToNormalized(float inPlain) const
{
    float position = inPlain;
    if (!mCurve->IsAbsolute())
    {
        const float low = std::min(mMin, mMax);
        const float high = std::max(mMin, mMax);
        const float plain = std::clamp(inPlain, low, high);
        position = mMax == mMin ? 0.0f : (plain - mMin) / (mMax - mMin);
    }
    return ClampToUnit(mCurve->Unmap(position));
}

float Mapping::NormalizedToPlain(float inNormalized) const
{
    const float position = ClampToUnit(inNormalized);
    if (mCurve->IsAbsolute())
        return mCurve->Map(position);
    return mCurve->Map(position) * (mMax - mMin) + mMin;
}

float Mapping::GetFineTuneRemainder(float inValue) const
{
    return Displayed(inValue, mFineTunePrecision) - Displayed(inValue, mPrecision);
}

void Mapping::SetRange(float inMin, float inMax)
{
    mMin = inMin;
    mMax = inMax;
}

void Mapping::SetCurve(const IPotardMapping* inCurve)
{
    mCurve = inCurve != nullptr ? inCurve : GetDefaultPotardMapping();
}
} // namespace Brevoni::MappingTools
