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

// The frequency between inLow and inHigh Hz, in steps of 1 Hz, of the largest magnitude.
inline double StrongestFrequency(const std::vector<float>& inSamples, size_t inBegin, size_t inEnd, double inRate,
                                 double inLow, double inHigh)
{
    double strongest = 0.0;
    double strongestFrequency = inLow;
    for (double frequency = inLow; frequency <= inHigh; frequency += 1.0)
    {
        const double magnitude = Magnitude(inSamples, inBegin, inEnd, frequency, inRate);
        if (magnitude > strongest)
        {
            strongest = magnitude;
            strongestFrequency = frequency;
        }
    }
    return strongestFrequency;
}

// How far two frequencies lie apart as pitches, in octaves from 0 to 0.5, whole octaves
// left out: a tone whose octave outweighs its fundamental for a while keeps its pitch.
inline double PitchClassDistance(double inFrequency, double inOther)
{
    const double octaves = std::log2(inFrequency / inOther);
    return std::fabs(octaves - std::round(octaves));
}

inline double Peak(const std::vector<float>& inSamples, size_t inBegin, size_t inEnd)
{
    float peak = 0.0f;
    for (size_t i = inBegin; i < std::min(inEnd, inSamples.size()); ++i)
        peak = std::max(peak, std::abs(inSamples[i]));
    return peak;
}
} // namespace TarsineTest
