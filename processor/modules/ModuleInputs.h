#pragma once

#include "processor/modules/KernelModule.h"

#include <cstdint>

namespace tarsine
{
// How every module type reads its control inputs: each connection's amount is
// shaped by one of sixteen curves, multiplied by one of fourteen scales, and
// the source values of one input are added. A null source reads as a value
// output holding 0.
class ModuleInputs
{
public:
    // The connection's amount through the curve of its shape word (curve 0
    // passes the amount unchanged).
    static float ShapeAmount(std::int16_t inAmount, std::uint16_t inShape);
    // The scale its shape word selects; 0 for an index outside the table.
    static float GetScale(std::uint16_t inShape);
    static float GetGain(const ModuleConnection& inConnection);

    // The first connection of one audio input: its source's samples (null
    // reads as silence) and the connection's amount as a gain.
    struct AudioInput
    {
        const float* mSamples = nullptr;
        float mGain = 0.0f;

        // Whether every one of the block's 32 samples it gives, gain times
        // source, is zero: what lets an effect at rest skip its block.
        bool IsSilent() const
        {
            for (int sample = 0; sample < 32 && mSamples != nullptr; ++sample)
            {
                if (mGain * mSamples[sample] != 0.0f)
                    return false;
            }
            return true;
        }
    };

    // Where input inInput's connections start in the lists of a module whose
    // lists start at its input 0.
    // Inline: modules look their inputs up every block.
    static int FirstConnectionOf(const InputCount* inInputCounts, int inInput)
    {
        int first = 0;
        for (int input = 0; input < inInput; ++input)
            first += inInputCounts[input];
        return first;
    }
    // Input inInput of such a module; an input without connection, or
    // without lists, is silent.
    static AudioInput GetAudioInput(const ModuleConnection* inConnections, ModuleOutput* const* inInputs,
                                    const InputCount* inInputCounts, int inInput);

    // Sums inInputCount inputs into outResults (all zero first) and answers
    // how many connections that consumed, so that the caller can step its
    // lists past them. Inputs fed only by value outputs flush tiny values;
    // buffer sources are skipped. Without lists nothing is read.
    static int SumModuleInputs(const ModuleConnection* inConnections, ModuleOutput* const* inInputs,
                               const InputCount* inInputCounts, int inInputCount, float* outResults);
    // The same for the inputs from inFirstInput on of a module whose lists
    // start at its input 0: the control inputs behind its audio inputs.
    static int SumModuleInputsFrom(const ModuleConnection* inConnections, ModuleOutput* const* inInputs,
                                   const InputCount* inInputCounts, int inFirstInput, int inInputCount,
                                   float* outResults);
    // The sum of input inInput alone of a module whose lists start at its
    // input 0, as SumModuleInputsFrom gives it; an unwired input answers 0
    // without walking the counts before it.
    static float SumOneInput(const ModuleConnection* inConnections, ModuleOutput* const* inInputs,
                             const InputCount* inInputCounts, int inInput);

    // One gate state from the inCounts[0] gate sources at the front of
    // inInputs: a note-off anywhere wins, then a note-on, then held.
    static int ReduceGateState(ModuleOutput* const* inInputs, const InputCount* inInputCounts);

private:
    // The sum of one wired input's inCount connections.
    static float SumInput(const ModuleConnection* inConnections, ModuleOutput* const* inSources, int inCount);
};
} // namespace tarsine
