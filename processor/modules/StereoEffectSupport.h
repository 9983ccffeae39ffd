#pragma once

#include "processor/modules/KernelModule.h"

#include <cstdint>

namespace tarsine
{
// The value curves, display kinds and input reading that the stereo effect
// units (delay, phaser, reverb) share with the other effect modules. Each
// function has the name and arguments of the kernel-wide helper it stands in
// for, so that the units can move over to those by a rename once they are in
// the same build. Everything here is safe on the audio thread: the tables are
// built when the library loads.
class StereoEffectSupport
{
public:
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

    // The first connection of one audio input: its source's samples (null
    // reads as silence) and the connection's amount as a gain.
    struct AudioInput
    {
        const float* mSamples = nullptr;
        float mGain = 0.0f;
    };

    // Input inInput of a module whose lists start at its first input; an
    // input without connection, or without lists, is silent.
    static AudioInput GetAudioInput(const ModuleConnection* inConnections, ModuleOutput* const* inInputs,
                                    const InputCount* inInputCounts, int inInput);
    // The samples of an output that has a reader and a buffer, else null.
    static float* GetWritableSamples(ModuleOutput& inOutput);

    // n equally spaced points over 0..1, joined by lines; outside 0..1 the
    // nearer end.
    static float LookupCurve(const float* inTable, int inCount, float inFraction);

    // Output level: -100 dB at 0, 0 dB at 0.75, +12 dB at 1.
    static float LevelToDecibels(float inFraction);
    static float LevelToGain(float inFraction);

    // Sixteen steps: -8 .. -2, then 1 .. 9 (0 and -1 never occur).
    static int SyncDivision(float inFraction);
    // Cycles per second of a division at a tempo in beats per minute.
    static float SyncedRate(int inDivision, float inTempo);

    // A sixth-order series approximation of tanh.
    static double SoftSaturate6(double inValue);

    // 2^(x/12) blended from a table of whole semitones -120 .. +192.
    static float SemitoneRatio(float inSemitones);

    // Shapes 0 ramp, 1 square, 2 sine, 3 triangle, read at a 32-bit phase.
    static float ReadLfo(int inShape, std::uint32_t inPhase);

    // Values too small to matter become 0 before they can turn denormal.
    static double FlushTiny(double inValue)
    {
        return inValue > -1e-30 && inValue < 1e-30 ? 0.0 : inValue;
    }

    // 1 - e^(-2 pi fc Ts) by its third-order series.
    static float ExponentialCoefficient(double inCutoff, double inSamplePeriod);

    // Sums the control inputs' value sources through their amount curves
    // and scales into outResults; answers the connections consumed.
    static int SumModuleInputs(const ModuleConnection* inConnections, ModuleOutput* const* inInputs,
                               const InputCount* inInputCounts, int inInputCount, float* outResults);
};
} // namespace tarsine
