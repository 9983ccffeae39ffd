#pragma once

#include <cstring>

namespace Brevoni
{
// Four-lane single-precision exp, log and pow for the value curves' block
// conversions. Polynomial approximations of the Cephes kind: a few ulps away from
// the standard library, but branch-free, so a block of values costs a handful of
// vector instructions.
class BlockMath
{
public:
    using Float4 = float __attribute__((vector_size(16)));
    using Int4 = int __attribute__((vector_size(16)));

    static Float4 Load(const float* inValues)
    {
        Float4 lanes;
        std::memcpy(&lanes, inValues, sizeof(lanes));
        return lanes;
    }

    static void Store(float* outValues, Float4 inLanes) { std::memcpy(outValues, &inLanes, sizeof(inLanes)); }

    static Float4 Splat(float inValue) { return Float4{inValue, inValue, inValue, inValue}; }

    static Float4 Select(Int4 inMask, Float4 inIfTrue, Float4 inIfFalse)
    {
        return (Float4)(((Int4)inIfTrue & inMask) | ((Int4)inIfFalse & ~inMask));
    }

    static Float4 Exp(Float4 inX)
    {
        // Inside these bounds the power of two below stays a normal float, so the
        // result neither overflows to infinity nor turns into garbage bits.
        const Float4 upper = Splat(88.0f);
        const Float4 lower = Splat(-87.0f);
        Float4 x = Select(inX > upper, upper, inX);
        x = Select(x < lower, lower, x);

        // exp(x) = 2^n * exp(r) with n = round(x / ln 2); ln 2 is split in two so
        // that r keeps its precision.
        Float4 n = x * 1.44269504088896341f + 0.5f;
        Float4 truncated = __builtin_convertvector(__builtin_convertvector(n, Int4), Float4);
        n = Select(truncated > n, truncated - 1.0f, truncated);
        x -= n * 0.693359375f;
        x -= n * -2.12194440e-4f;

        const Float4 z = x * x;
        Float4 y = Splat(1.9875691500e-4f);
        y = y * x + 1.3981999507e-3f;
        y = y * x + 8.3334519073e-3f;
        y = y * x + 4.1665795894e-2f;
        y = y * x + 1.6666665459e-1f;
        y = y * x + 5.0000001201e-1f;
        y = y * z + x + 1.0f;

        const Int4 exponent = (__builtin_convertvector(n, Int4) + 127) << 23;
        return y * (Float4)exponent;
    }

    // Natural logarithm; NaN for zero and negative lanes.
    static Float4 Log(Float4 inX)
    {
        const Int4 invalid = inX <= 0.0f;
        const Float4 smallestNormal = Splat(1.17549435e-38f);
        Float4 x = Select(inX < smallestNormal, smallestNormal, inX);

        // Split x into mantissa m in [0.5, 1) and exponent e.
        Int4 bits = (Int4)x;
        Float4 e = __builtin_convertvector((bits >> 23) - 0x7f, Float4) + 1.0f;
        x = (Float4)((bits & ~0x7f800000) | 0x3f000000);

        // Keep m - 1 small: below sqrt(1/2) use 2m - 1 and one less in e.
        const Int4 belowSqrtHalf = x < 0.707106781186547524f;
        e = Select(belowSqrtHalf, e - 1.0f, e);
        x = Select(belowSqrtHalf, x + x, x) - 1.0f;

        const Float4 z = x * x;
        Float4 y = Splat(7.0376836292e-2f);
        y = y * x - 1.1514610310e-1f;
        y = y * x + 1.1676998740e-1f;
        y = y * x - 1.2420140846e-1f;
        y = y * x + 1.4249322787e-1f;
        y = y * x - 1.6668057665e-1f;
        y = y * x + 2.0000714765e-1f;
        y = y * x - 2.4999993993e-1f;
        y = y * x + 3.3333331174e-1f;
        y = y * x * z;
        y += e * -2.12194440e-4f;
        y -= 0.5f * z;
        x += y;
        x += e * 0.693359375f;
        return Select(invalid, Splat(__builtin_nanf("")), x);
    }

    // inBase^inExponent as exp(inExponent * ln inBase); a base of exactly 0 gives 0.
    static Float4 Pow(Float4 inBase, float inExponent)
    {
        const Float4 power = Exp(Log(inBase) * inExponent);
        return Select(inBase == 0.0f, Splat(0.0f), power);
    }

    // Runs inLanes over the values four at a time; a last group of fewer than four
    // is padded, so every value is converted whatever the count.
    template <typename Lanes>
    static void ForEachBlock(float* ioValues, int inCount, Lanes&& inLanes)
    {
        int i = 0;
        for (; i + 4 <= inCount; i += 4)
            Store(ioValues + i, inLanes(Load(ioValues + i)));
        const int rest = inCount - i;
        if (rest <= 0)
            return;
        float padded[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        std::memcpy(padded, ioValues + i, sizeof(float) * rest);
        Store(padded, inLanes(Load(padded)));
        std::memcpy(ioValues + i, padded, sizeof(float) * rest);
    }
};
} // namespace Brevoni
