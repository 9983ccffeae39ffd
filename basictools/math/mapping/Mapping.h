#pragma once

#include "IPotardMapping.h"

namespace Brevoni::MappingTools
{
// Converts between a control's normalised position (0 … 1) and the plain value it
// stands for: a plain range, a shared curve for the taper, and the decimals to
// show. Held by value and copied freely; the curve belongs to the curve cache.
class Mapping
{
public:
    // Without a curve the shared linear one is used.
    Mapping(float inMin = 0.0f, float inMax = 1.0f, int inPrecision = -1, int inFineTunePrecision = -1,
            const IPotardMapping* inCurve = nullptr);
    virtual ~Mapping() = default;
    Mapping(const Mapping&) = default;
    Mapping& operator=(const Mapping&) = default;

    // Never throw: plain values outside the range are clamped to it, and the
    // position is always within 0 … 1 (NaN gives 0).
    virtual float PlainToNormalized(float inPlain) const;
    virtual float NormalizedToPlain(float inNormalized) const;

    // What the fine-tune display shows beyond the normal display: the value
    // rounded at the fine-tune precision minus the value rounded at the precision.
    float GetFineTuneRemainder(float inValue) const;

    float GetMin() const { return mMin; }
    float GetMax() const { return mMax; }
    int GetPrecision() const { return mPrecision; }
    int GetFineTunePrecision() const { return mFineTunePrecision; }
    const IPotardMapping* GetCurve() const { return mCurve; }

    void SetRange(float inMin, float inMax);
    void SetPrecision(int inPrecision) { mPrecision = inPrecision; }
    void SetFineTunePrecision(int inFineTunePrecision) { mFineTunePrecision = inFineTunePrecision; }
    // Null restores the shared linear curve.
    void SetCurve(const IPotardMapping* inCurve);

private:
    float mMin;
    float mMax;
    int mPrecision;
    int mFineTunePrecision;
    const IPotardMapping* mCurve;
};
} // namespace Brevoni::MappingTools
