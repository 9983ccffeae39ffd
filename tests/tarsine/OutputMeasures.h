#pragma once

// What the tests measure on a rendered channel: peaks, and the level of one frequency.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace TarsineTest
{
inline double PitchOf(int inKey)
{
    return 440.0 * std::pow(2.0, (inKey - 69) / 12.0);
}

// Magnitude of one frequency over a Hann-windowed stretch, per unit of amplitude.
inline double Magnitude(const std::vector<float>& inSamples, size_t inBegin, size_t inEnd, double inFrequency,
                        double inRate)
{
    double re = 0.0;
    double im = 0.0;
    double weight = 0.0;
    const double count = static_cast<double>(inEnd - inBegin);
    for (size_t i = inBegin; i < inEnd; ++i)
    {
        const double position = static_cast<double>(i - inBegin);
        const double window = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * position / count);
        const double phase = 2.0 * std::numbers::pi * inFrequency * static_cast<double>(i) / inRate;
        re += window * inSamples[i] * std::cos(phase);
        im += window * inSamples[i] * std::sin(phase);
        weight += window;
    }
    return 2.0 * std::hypot(re, im) / weight;
}

inline double Peak(const std::vector<float>& inSamples, size_t inBegin, size_t inEnd)
{
    float peak = 0.0f;
    for (size_t i = inBegin; i < std::min(inEnd, inSamples.size()); ++i)
        peak = std::max(peak, std::abs(inSamples[i]));
    return peak;
}
} // namespace TarsineTest
