#pragma once

// Measurements on rendered audio for the engine tests.
#include <cmath>
#include <complex>
#include <numbers>
#include <numeric>
#include <vector>

namespace tarsine::test
{
inline double Mean(const std::vector<float>& inSamples)
{
    return std::accumulate(inSamples.begin(), inSamples.end(), 0.0) / static_cast<double>(inSamples.size());
}

// The fundamental by the highest normalised autocorrelation between the two
// periods, refined between lags by a parabola.
inline double EstimateFrequency(const std::vector<float>& inSamples, double inSampleRate, double inLowest,
                                double inHighest)
{
    const double mean = Mean(inSamples);
    std::vector<double> centred(inSamples.size());
    for (std::size_t index = 0; index < inSamples.size(); ++index)
        centred[index] = inSamples[index] - mean;
    const int shortest = static_cast<int>(inSampleRate / inHighest);
    const int longest = static_cast<int>(inSampleRate / inLowest) + 1;
    const int length = static_cast<int>(centred.size()) - longest - 1;
    auto correlation = [&](int inLag) {
        double sum = 0.0;
        for (int index = 0; index < length; ++index)
            sum += centred[static_cast<std::size_t>(index)] * centred[static_cast<std::size_t>(index + inLag)];
        return sum;
    };
    std::vector<double> values(static_cast<std::size_t>(longest + 2));
    for (int lag = shortest - 1; lag <= longest + 1; ++lag)
        values[static_cast<std::size_t>(lag)] = correlation(lag);
    int best = shortest;
    for (int lag = shortest; lag <= longest; ++lag)
    {
        if (values[static_cast<std::size_t>(lag)] > values[static_cast<std::size_t>(best)])
            best = lag;
    }
    const double before = values[static_cast<std::size_t>(best - 1)];
    const double at = values[static_cast<std::size_t>(best)];
    const double after = values[static_cast<std::size_t>(best + 1)];
    const double shift = 0.5 * (before - after) / (before - 2.0 * at + after);
    return inSampleRate / (best + shift);
}

// Power per bin (0 .. size/2) of a Blackman-Harris windowed block whose
// length is a power of two.
inline std::vector<double> PowerSpectrum(const std::vector<float>& inSamples)
{
    const std::size_t size = inSamples.size();
    std::vector<std::complex<double>> data(size);
    for (std::size_t index = 0; index < size; ++index)
    {
        const double x = 2.0 * std::numbers::pi * static_cast<double>(index) / static_cast<double>(size);
        const double window = 0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) - 0.01168 * std::cos(3 * x);
        data[index] = inSamples[index] * window;
    }
    for (std::size_t index = 1, swap = 0; index < size; ++index)
    {
        std::size_t bit = size >> 1;
        for (; (swap & bit) != 0; bit >>= 1)
            swap ^= bit;
        swap ^= bit;
        if (index < swap)
            std::swap(data[index], data[swap]);
    }
    for (std::size_t length = 2; length <= size; length <<= 1)
    {
        const std::complex<double> step = std::polar(1.0, -2.0 * std::numbers::pi / static_cast<double>(length));
        for (std::size_t start = 0; start < size; start += length)
        {
            std::complex<double> twiddle = 1.0;
            for (std::size_t offset = 0; offset < length / 2; ++offset)
            {
                const std::complex<double> upper = data[start + offset];
                const std::complex<double> lower = data[start + offset + length / 2] * twiddle;
                data[start + offset] = upper + lower;
                data[start + offset + length / 2] = upper - lower;
                twiddle *= step;
            }
        }
    }
    std::vector<double> power(size / 2 + 1);
    for (std::size_t bin = 0; bin < power.size(); ++bin)
        power[bin] = std::norm(data[bin]);
    return power;
}

// The strongest component that is no harmonic of inFrequency, below
// inLimit Hz, relative to the fundamental, in decibels.
inline double WorstInharmonicDecibels(const std::vector<float>& inSamples, double inSampleRate, double inFrequency,
                                      double inLimit)
{
    const std::vector<double> power = PowerSpectrum(inSamples);
    const double binWidth = inSampleRate / static_cast<double>(inSamples.size());
    // The window's main lobe is four bins wide on each side.
    constexpr double kLobe = 5.0;
    double fundamental = 0.0;
    double worst = 0.0;
    for (std::size_t bin = 1; bin < power.size(); ++bin)
    {
        const double hertz = static_cast<double>(bin) * binWidth;
        const double harmonic = std::round(hertz / inFrequency);
        const bool nearHarmonic = harmonic >= 1.0 && std::fabs(hertz - harmonic * inFrequency) < kLobe * binWidth;
        if (nearHarmonic && harmonic == 1.0)
            fundamental = std::max(fundamental, power[bin]);
        else if (!nearHarmonic && hertz > kLobe * binWidth && hertz < inLimit)
            worst = std::max(worst, power[bin]);
    }
    return 10.0 * std::log10(worst / fundamental);
}
} // namespace tarsine::test
