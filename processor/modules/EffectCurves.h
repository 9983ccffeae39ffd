#pragma once

#include <cmath>
#include <cstdint>

namespace tarsine
{
// Value conversions that many module types share: breakpoint tables, the
// output-level curve, tempo divisions, two tanh-like saturations, semitone
// ratios, the LFO wave tables and the allpass-interpolated delay read. All of
// them are safe on the audio thread: their tables are built when the library
// loads.
class EffectCurves
{
public:
    static constexpr int kLfoTableSize = 257;
    enum LfoShape
    {
        kLfoRamp = 0,
        kLfoSquare = 1,
        kLfoSine = 2,
        kLfoTriangle = 3
    };

    // n equally spaced points over 0..1, joined by lines; outside 0..1 the
    // nearer end.
    static float LookupCurve(const float* inTable, int inCount, float inFraction);

    // Output level in decibels: -100 at 0, 0 at 0.75, +12 at 1.
    static float LevelToDecibels(float inFraction);
    static float LevelToGain(float inFraction);

    // Sixteen steps: -8 .. -2, then 1 .. 9 (0 and -1 never occur).
    static int SyncDivision(float inFraction);
    // Cycles per second of a division at a tempo in beats per minute:
    // division 2 runs two cycles per beat, -2 one cycle per two beats.
    static float SyncedRate(int inDivision, float inTempo);

    // What the effects' set-parameter operations share. The output level:
    // the gain to keep, shown in decibels.
    static float DecodeOutputLevel(float inFraction, float& outDisplayValue, int& outDisplayKind);
    // A rate from a table of inCount points that may follow the tempo: the
    // rate to keep, with its division; shown as the division while synced.
    static float DecodeRate(const float* inTable, int inCount, float inFraction, bool inSynced,
                            std::int32_t& outDivision, float& outDisplayValue, int& outDisplayKind);

    // Sixth- and fifth-order series approximations of tanh; inline, as the
    // phaser and the distortion call them several times per sample.
    static double SoftSaturate6(double inValue)
    {
        // Terms grouped in pairs: a shorter chain of dependent steps than
        // nested multiplication, for the phaser's six stages in series.
        const double a = 2.0 * std::fabs(inValue);
        const double a2 = a * a;
        const double low = (1.0 + a) + a2 * (1.0 / 2 + a * (1.0 / 6));
        const double high = (1.0 / 24 + a * (1.0 / 120)) + a2 * (1.0 / 720);
        const double e = low + (a2 * a2) * high;
        return Sign(inValue) * (1.0 - 2.0 / (e + 1.0));
    }
    static double SoftSaturate5(float inValue)
    {
        const float a = std::fabs(inValue);
        const float p = ((((0.26666668f * a + 0.6666667f) * a + 1.3333334f) * a * a + 2.0f * a) * a + 2.0f * a) + 1.0f;
        return Sign(inValue) * (1.0 - 2.0 / (static_cast<double>(p) + 1.0));
    }

    // 2^(x/12) from a table of whole semitones, -120 .. +192, linearly
    // blended; beyond the table its last or first entry.
    static float SemitoneRatio(float inSemitones);

    // A 32-bit phase read from one of the four LFO tables, interpolated.
    static float ReadLfo(int inShape, std::uint32_t inPhase);
    static const float* GetLfoTable(int inShape);

    // Values too small to matter are made 0 before they turn denormal.
    static float FlushTiny(float inValue) { return std::fabs(static_cast<double>(inValue)) < kTiny ? 0.0f : inValue; }
    static double FlushTiny(double inValue) { return std::fabs(inValue) < kTiny ? 0.0 : inValue; }

    // First-order allpass interpolated read inDelay samples behind the write
    // index of a ring of inSize doubles; ioState is the read's memory.
    static double ReadAllpassDelay(const double* inBuffer, int inSize, int inWriteIndex, double inDelay,
                                   double& ioState);

    // 1 - e^(-2 pi fc Ts) by its third-order series.
    static float ExponentialCoefficient(double inCutoff, double inSamplePeriod);

    // A frequency ceiling set for 44.1 kHz and above, moved down with the rate
    // below it so that it keeps its share of the band: the series and kernels
    // behind such ceilings hold only that far below Nyquist.
    static float BandCeiling(float inCeiling, float inSampleRate);

    // The delays' times are counted in samples at 44.1 kHz: how many of the
    // engine's samples one such sample lasts, so that an echo or a comb keeps
    // its time at every rate (exactly 1 at 44.1 kHz, where nothing changes).
    static double TimeScale(float inSampleRate) { return static_cast<double>(inSampleRate) / kTimeRate; }
    static constexpr double kTimeRate = 44100.0;

private:
    static constexpr double kTiny = 1e-30;

    static double Sign(double inValue) { return inValue < 0.0 ? -1.0 : 1.0; }
};
} // namespace tarsine
