#pragma once

#include <cstring>

namespace Brevoni
{
// Four-lane single-precision exponential for the value curves' block
// conversions. A polynomial approximation of the Cephes kind: a few ulps away from
// the standard library, but branch-free, so a block of values costs a handful of
// vector instructions. Powers are left to the library's pow, which is faster
// value by value than exp(p ln x) built from two such polynomials.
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
