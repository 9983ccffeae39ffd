#pragma once

// A kernel whose first part plays on the kernel's own voices, for the voice
// and live-rewiring tests.
#include "KernelTestSupport.h"

#include "processor/kernel/TarsineKernel.h"
#include "processor/modules/GateModule.h"
#include "processor/modules/ModuleOutput.h"
#include "processor/modules/ModulePoolSet.h"
#include "processor/modules/VoiceControllerModule.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tarsine::test
{
inline constexpr int kGate = 0;
inline constexpr int kController = 1;
inline constexpr int kOscillator = 2;
inline constexpr int kEnvelope = 6;
inline constexpr int kAmplifier = 8;
inline constexpr int kProgramGate = 20;
inline constexpr int kSink = 31;
inline constexpr int kFree = -1;
// Gates and voice controllers come from this pool class.
inline constexpr int kSmallModules = 1;

enum Mode
{
    kPoly = 0,
    kRetrigger = 1,
    kMonoHighest = 5,
    kMonoLast = 6
};

// Each voice gets a gate (slot 0) and a controller (slot 1); the program gate
// hears the first key and the last release.
inline std::vector<ModuleConnection> PlayableList()
{
    return {Wire(kGate, kEnvelope), Wire(kController, kOscillator), Wire(kProgramGate, kSink)};
}

class PlayingKernel : public ::testing::Test
{
protected:
    PlayingKernel() { mKernel->Init(); }

    int Execute(const std::vector<std::uint16_t>& inWords)
    {
        return mKernel->ExecuteMessage(inWords.data(), static_cast<int>(inWords.size()));
    }

    // The first part (program number 1) playing inList with the given
    // assignment.
    void Play(int inMode, int inVoicesPerNote, int inPolyphony, bool inLegato = false,
              const std::vector<ModuleConnection>& inList = PlayableList())
    {
        std::vector<std::uint16_t> assignment(24);
        assignment[3] = static_cast<std::uint16_t>(inMode);
        assignment[8] = inLegato ? 1 : 0;
        assignment[15] = static_cast<std::uint16_t>(inVoicesPerNote);
        assignment[17] = static_cast<std::uint16_t>(inPolyphony);
        ASSERT_EQ(Execute(ModuleBlockCommand(1, Program::kVoiceAssignmentPosition, assignment)), 0);
        ASSERT_EQ(Execute(ConnectionListCommand(1, inList)), 0);
        Execute({CommandWord(1, kActivateProgram)});
        ASSERT_TRUE(GetProgram().IsActive());
    }

    // The note-on command answers the note handling's result.
    int NoteOn(int inNote, int inVelocity = 100)
    {
        return Execute({(1 << 8) | kNoteOn, static_cast<std::uint16_t>((inVelocity << 8) | inNote)});
    }
    void NoteOff(int inNote) { mKernel->HandleMidiEvent(0x80, inNote, 0); }

    void RenderBlock()
    {
        float left[32];
        float right[32];
        float* channels[2] = {left, right};
        mKernel->Process(2, channels, 32);
    }

    // The note of each of the first inCount voices, kFree for a free voice.
    std::vector<int> Notes(int inCount = 10)
    {
        std::vector<int> notes;
        for (int index = 0; index < inCount; ++index)
        {
            const Voice& voice = mKernel->GetVoice(index);
            notes.push_back(voice.IsFree() ? kFree : voice.GetNote());
        }
        return notes;
    }

    int OwnedVoices()
    {
        int count = 0;
        for (int index = 0; index < SoftwareKernel::kVoiceCount; ++index)
            count += mKernel->GetVoice(index).GetOwner() == 0 ? 1 : 0;
        return count;
    }

    static std::int32_t GateState(const Voice& inVoice)
    {
        return inVoice.GetModule(0)->GetOutput(0)->GetState();
    }

    const VoiceControllerModule& Controller(int inVoice)
    {
        return *static_cast<const VoiceControllerModule*>(mKernel->GetVoice(inVoice).GetModule(1));
    }

    int FreeSmallModules() { return mKernel->GetModulePools().GetPool(kSmallModules)->CountFree(); }

    Program& GetProgram() { return mKernel->GetProgram(0); }
    Voice& GetVoice(int inIndex) { return mKernel->GetVoice(inIndex); }

    std::unique_ptr<TarsineKernel> mKernel = std::make_unique<TarsineKernel>();
};
} // namespace tarsine::test
