#pragma once

#include "processor/modules/KernelModule.h"

#include <cmath>
#include <cstdint>

namespace tarsine
{
// The value conversions, display kinds and control-input summing that the
// per-voice effects (chorus flanger, distortion, phaser, equaliser, ring
// modulator) share with the other module types. The names and signatures are
// those of the engine-wide curve and input helpers, so that the effects can
// move onto them by a rename once both live side by side.
class VoiceEffectCurves
{
public:
    // How the processor turns a display value into text.
    enum DisplayKind : int
    {
        kDisplayDecibels = 0,
        kDisplayHertz = 1,
        kDisplayTempoDivision = 3,
        kDisplayPlainNumber = 4,
        kDisplayMilliseconds = 5,
        kDisplayNumber = 7,
        kDisplayOnOff = 8,
        kDisplayPercent = 9
    };

    // n equally spaced points over 0..1, joined by lines; outside 0..1 (and
    // for NaN) the nearer end, the first point for NaN.
    static float LookupCurve(const float* inTable, int inCount, float inFraction);

    // Output level: -100 dB at 0, 0 dB at 0.75, +12 dB at 1.
    static float LevelToDecibels(float inFraction);
    static float LevelToGain(float inFraction);

    // Sixteen steps: -8 .. -2, then 1 .. 9 (0 and -1 never occur).
    static int SyncDivision(float inFraction);
    // Cycles per second of a division at a tempo in beats per minute.
    static float SyncedRate(int inDivision, float inTempo);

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

    // 2^(x/12) from a table of whole semitones -120 .. +192, linearly blended.
    static float SemitoneRatio(float inSemitones);

    // A 32-bit phase read from the ramp, square, sine or triangle table.
    static float ReadLfo(int inShape, std::uint32_t inPhase);

    // Values too small to matter become 0 before they turn denormal.
    static float FlushTiny(float inValue) { return std::fabs(static_cast<double>(inValue)) < kTiny ? 0.0f : inValue; }
    static double FlushTiny(double inValue) { return std::fabs(inValue) < kTiny ? 0.0 : inValue; }

    // 1 - e^(-2 pi fc Ts) by its third-order series.
    static float ExponentialCoefficient(double inCutoff, double inSamplePeriod);

    // Sums inInputCount control inputs into outResults (all zero first), each
    // connection's amount shaped by its curve and scale; answers how many
    // connections that consumed. Without lists nothing is read.
    static int SumModuleInputs(const ModuleConnection* inConnections, ModuleOutput* const* inInputs,
                               const InputCount* inInputCounts, int inInputCount, float* outResults);

private:
    static constexpr double kTiny = 1e-30;

    static double Sign(double inValue) { return inValue < 0.0 ? -1.0 : 1.0; }
};
} // namespace tarsine
