#pragma once

// One held note, measured: the oscillators start at a phase taken from the clock, so
// two renders of the same patch are compared by pitch, level and spectrum, never
// sample by sample. The default patch detunes its second oscillator slightly, so the
// partials beat about once a second: levels are averaged over several beats.

#include "processor/SignalAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace TarsineTest
{
inline constexpr double kMiddleC = 261.6255653005986;

// The note starts a tenth of a second into the render (a note in the engine's very
// first block, before the patch it posted at start-up ran, is not played); the
// measure starts half a second later, after the envelopes' decay, and averages the
// spectra of overlapping windows over about three seconds at 48 kHz.
inline constexpr long kNoteStart = 4800;
inline constexpr size_t kToneStart = 28800;
inline constexpr size_t kToneWindow = 16384;
inline constexpr size_t kToneWindows = 16;
inline constexpr size_t kToneLength = kToneWindow * (kToneWindows + 1) / 2;
inline constexpr double kToneSeconds = 3.6;

struct Tone
{
    double mRate = 48000.0;
    std::vector<float> mSamples;
    std::vector<double> mPower;
};

inline Tone MeasureTone(const std::vector<float>& inSamples, double inRate)
{
    if (inSamples.size() < kToneStart + kToneLength)
        throw std::runtime_error("the render is too short to measure");
    Tone tone;
    tone.mRate = inRate;
    tone.mSamples.assign(inSamples.begin() + kToneStart, inSamples.begin() + kToneStart + kToneLength);
    tone.mPower.assign(kToneWindow / 2 + 1, 0.0);
    for (size_t window = 0; window < kToneWindows; ++window)
    {
        const auto first = tone.mSamples.begin() + static_cast<std::ptrdiff_t>(window * kToneWindow / 2);
        const std::vector<double> power =
            tarsine::test::PowerSpectrum(std::vector<float>(first, first + static_cast<std::ptrdiff_t>(kToneWindow)));
        for (size_t bin = 0; bin < power.size(); ++bin)
            tone.mPower[bin] += power[bin] / kToneWindows;
    }
    return tone;
}

inline double RmsDecibels(const Tone& inTone)
{
    double sum = 0.0;
    for (const float sample : inTone.mSamples)
        sum += static_cast<double>(sample) * sample;
    return 10.0 * std::log10(sum / static_cast<double>(inTone.mSamples.size()) + 1e-30);
}

inline double BinWidth(const Tone& inTone)
{
    return inTone.mRate / static_cast<double>(kToneWindow);
}

// The strongest partial above 20 Hz, placed between bins by a parabola through the
// logarithms of its bin and its neighbours.
inline double StrongestPartial(const Tone& inTone)
{
    const auto lowest = static_cast<size_t>(20.0 / BinWidth(inTone)) + 1;
    const auto peak = static_cast<size_t>(
        std::max_element(inTone.mPower.begin() + static_cast<std::ptrdiff_t>(lowest), inTone.mPower.end() - 1) -
        inTone.mPower.begin());
    const double before = std::log(inTone.mPower[peak - 1] + 1e-300);
    const double at = std::log(inTone.mPower[peak] + 1e-300);
    const double after = std::log(inTone.mPower[peak + 1] + 1e-300);
    const double shift = 0.5 * (before - after) / (before - 2.0 * at + after);
    return (static_cast<double>(peak) + shift) * BinWidth(inTone);
}

// The strongest partial below inLimit Hz that lies off every harmonic of
// inFundamental by more than 1 % and the window's main lobe, relative to the
// strongest partial, in decibels.
inline double StrongestInharmonicDecibels(const Tone& inTone, double inFundamental, double inLimit)
{
    constexpr double kLobeBins = 4.0;
    double strongest = 0.0;
    double inharmonic = 0.0;
    for (size_t bin = 1; bin < inTone.mPower.size() && bin * BinWidth(inTone) < inLimit; ++bin)
    {
        const double hertz = static_cast<double>(bin) * BinWidth(inTone);
        const double harmonic = std::max(1.0, std::round(hertz / inFundamental));
        const double distance = std::fabs(hertz - harmonic * inFundamental);
        strongest = std::max(strongest, inTone.mPower[bin]);
        if (hertz > 20.0 && distance > 0.01 * harmonic * inFundamental + kLobeBins * BinWidth(inTone))
            inharmonic = std::max(inharmonic, inTone.mPower[bin]);
    }
    return 10.0 * std::log10((inharmonic + 1e-30) / (strongest + 1e-30));
}

// The energy of each octave band from 55 Hz up, in decibels: the spectrum's shape,
// whatever the partials' phases.
inline std::vector<double> OctaveBandLevels(const Tone& inTone)
{
    std::vector<double> levels;
    for (double low = 55.0; low * 2.0 < inTone.mRate / 2.0; low *= 2.0)
    {
        double sum = 0.0;
        for (auto bin = static_cast<size_t>(low / BinWidth(inTone)); bin < static_cast<size_t>(2.0 * low / BinWidth(inTone));
             ++bin)
            sum += inTone.mPower[bin];
        levels.push_back(10.0 * std::log10(sum + 1e-30));
    }
    return levels;
}

// Same pitch, same level within 1 dB, and the same spectrum's shape (every band that
// carries sound within 2 dB).
inline void ExpectSameSound(const Tone& inExpected, const Tone& inActual)
{
    const double pitch = StrongestPartial(inExpected);
    EXPECT_NEAR(StrongestPartial(inActual), pitch, pitch * 0.01) << "pitch";
    EXPECT_NEAR(RmsDecibels(inActual), RmsDecibels(inExpected), 1.0) << "level";
    const std::vector<double> expected = OctaveBandLevels(inExpected);
    const std::vector<double> actual = OctaveBandLevels(inActual);
    const double loudest = *std::max_element(expected.begin(), expected.end());
    for (size_t band = 0; band < expected.size(); ++band)
    {
        if (expected[band] > loudest - 40.0)
            EXPECT_NEAR(actual[band], expected[band], 2.0) << "octave band from " << 55.0 * std::pow(2.0, band) << " Hz";
    }
}

// The left channel of a 32-bit float WAV file as the test host writes it.
inline std::vector<float> ReadWavLeft(const std::string& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    constexpr size_t kHeader = 44;
    if (bytes.size() < kHeader)
        throw std::runtime_error("no WAV file at " + inPath);
    std::vector<float> left;
    for (size_t offset = kHeader; offset + 8 <= bytes.size(); offset += 8)
    {
        float sample = 0.0f;
        std::copy_n(bytes.data() + offset, sizeof(sample), reinterpret_cast<char*>(&sample));
        left.push_back(sample);
    }
    return left;
}
} // namespace TarsineTest
