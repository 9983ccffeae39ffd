// Voice assignment, stealing and release on the kernel's own voices, driven
// through MIDI and kernel commands as the audio filter drives them.
#include "VoiceTestSupport.h"

#include "processor/modules/VoiceAmplifierModule.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace tarsine;
using namespace tarsine::test;

namespace
{
using Voices = PlayingKernel;

// A global section that holds the parts' mix buffers only while mHolding.
class LetGoMixKernel : public TarsineKernel
{
public:
    bool mHolding = true;

protected:
    int GetProgramMixBuffers(MixBuffer* outBuffers) override
    {
        return mHolding ? TarsineKernel::GetProgramMixBuffers(outBuffers) : 0;
    }
};

class MixBuffers : public PlayingKernel
{
protected:
    MixBuffers()
    {
        mKernel = std::make_unique<LetGoMixKernel>();
        mKernel->Init();
    }

    LetGoMixKernel& Kernel() { return static_cast<LetGoMixKernel&>(*mKernel); }

    const VoiceAmplifierModule* Amplifier()
    {
        const int slots = GetProgram().GetConnections().GetVoiceSlotCount();
        for (int slot = 0; slot < slots; ++slot)
        {
            const KernelModule* module = GetVoice(0).GetModule(slot);
            if (module != nullptr && module->GetModuleType() == VoiceAmplifierModule::kModuleType)
                return static_cast<const VoiceAmplifierModule*>(module);
        }
        return nullptr;
    }
};
} // namespace

// A voice adds into the buffers the global section holds in its block, and
// into nothing once the section lets them go.
TEST_F(MixBuffers, AVoiceMixesOnlyIntoTheBuffersOfItsBlock)
{
    Play(kPoly, 1, 8, false, {Wire(kController, kAmplifier), Wire(kProgramGate, kSink)});
    ASSERT_EQ(NoteOn(60), 1);
    RenderBlock();
    const VoiceAmplifierModule* amplifier = Amplifier();
    ASSERT_NE(amplifier, nullptr);
    const float* left = amplifier->mLeft;
    EXPECT_NE(left, nullptr);
    EXPECT_NE(amplifier->mRight, nullptr);

    Kernel().mHolding = false;
    RenderBlock();
    EXPECT_EQ(amplifier->mLeft, nullptr);
    EXPECT_EQ(amplifier->mRight, nullptr);

    Kernel().mHolding = true;
    RenderBlock();
    EXPECT_EQ(amplifier->mLeft, left);
}

TEST_F(Voices, PolyStealsTheOldestReleasingNoteFirstThenTheOldestHeld)
{
    Play(kPoly, 1, 8);
    for (int note = 60; note < 68; ++note)
        ASSERT_EQ(NoteOn(note), 1);
    EXPECT_EQ(Notes(), (std::vector<int>{60, 61, 62, 63, 64, 65, 66, 67, kFree, kFree}));

    NoteOff(60);
    NoteOff(61);
    EXPECT_EQ(GetVoice(0).GetState(), Voice::State::kReleased);
    EXPECT_EQ(GetProgram().GetReleasedNotes().GetCount(), 2);

    // Over the limit of 8 the oldest releasing note gives its voice up...
    NoteOn(68);
    EXPECT_EQ(Notes(), (std::vector<int>{68, 61, 62, 63, 64, 65, 66, 67, kFree, kFree}));
    EXPECT_EQ(GetVoice(0).GetState(), Voice::State::kPlaying);
    // ...a re-pressed note that is still releasing takes its own voice back...
    NoteOn(61);
    EXPECT_EQ(Notes(), (std::vector<int>{68, 61, 62, 63, 64, 65, 66, 67, kFree, kFree}));
    EXPECT_EQ(GetVoice(1).GetState(), Voice::State::kPlaying);
    EXPECT_TRUE(GetProgram().GetReleasedNotes().IsEmpty());
    // ...and with nothing releasing the oldest held note does.
    NoteOn(70);
    EXPECT_EQ(Notes(), (std::vector<int>{68, 61, 70, 63, 64, 65, 66, 67, kFree, kFree}));
    EXPECT_EQ(OwnedVoices(), 8);
    EXPECT_EQ(GetProgram().GetActiveVoiceCount(), 8);
    EXPECT_EQ(GetProgram().GetHeldNotes().GetCount(), 8);
}

TEST_F(Voices, RetriggerModeGivesAHeldNoteItsOwnVoiceAgain)
{
    Play(kRetrigger, 1, 8);
    NoteOn(60);
    NoteOn(62);
    RenderBlock();
    ASSERT_EQ(GateState(GetVoice(0)), GateModule::kOpen);

    NoteOn(60);
    EXPECT_EQ(Notes(4), (std::vector<int>{60, 62, kFree, kFree}));
    EXPECT_EQ(GateState(GetVoice(0)), GateModule::kOpening);
    EXPECT_EQ(GetProgram().GetHeldNotes().GetCount(), 2);
}

TEST_F(Voices, UnisonTakesAllVoicesOfTheOldestHeldNote)
{
    Play(kRetrigger, 3, 8);
    NoteOn(60);
    NoteOn(62);
    EXPECT_EQ(Notes(7), (std::vector<int>{60, 60, 60, 62, 62, 62, kFree}));

    // 3 notes x 3 voices > 8.
    NoteOn(64);
    EXPECT_EQ(Notes(7), (std::vector<int>{64, 64, 64, 62, 62, 62, kFree}));
    EXPECT_EQ(OwnedVoices(), 6);
    EXPECT_EQ(GetProgram().GetHeldNotes().GetHeadNote(), 62);
}

TEST_F(Voices, MonoHighestPriorityGlidesBackWithoutANewGate)
{
    Play(kMonoHighest, 1, 1);
    NoteOn(60);
    RenderBlock();
    ASSERT_EQ(Notes(2), (std::vector<int>{60, kFree}));
    ASSERT_EQ(GateState(GetVoice(0)), GateModule::kOpen);

    NoteOn(64);
    EXPECT_EQ(Notes(2), (std::vector<int>{64, kFree}));
    EXPECT_EQ(GateState(GetVoice(0)), GateModule::kOpening);
    EXPECT_EQ(Controller(0).GetGlideTarget(), 64.0f);
    RenderBlock();

    NoteOff(64);
    EXPECT_EQ(Notes(2), (std::vector<int>{60, kFree}));
    EXPECT_EQ(GetVoice(0).GetState(), Voice::State::kPlaying);
    EXPECT_EQ(GateState(GetVoice(0)), GateModule::kOpen);
    EXPECT_EQ(Controller(0).GetGlideTarget(), 60.0f);

    // A lower note while 60 is held changes nothing audible.
    NoteOn(55);
    EXPECT_EQ(Notes(2), (std::vector<int>{60, kFree}));
    EXPECT_EQ(GateState(GetVoice(0)), GateModule::kOpen);
    EXPECT_EQ(Controller(0).GetGlideTarget(), 60.0f);

    NoteOff(60);
    NoteOff(55);
    EXPECT_EQ(GetVoice(0).GetState(), Voice::State::kReleased);
    EXPECT_EQ(GateState(GetVoice(0)), GateModule::kClosing);
    EXPECT_EQ(GetProgram().GetCurrentMonoNote(), -1);
}

TEST_F(Voices, MonoLegatoGlidesBetweenHeldKeysAndRetriggersANewPhrase)
{
    Play(kMonoLast, 1, 1, true);
    NoteOn(60);
    RenderBlock();
    NoteOn(67);
    EXPECT_EQ(Notes(2), (std::vector<int>{67, kFree}));
    EXPECT_EQ(GateState(GetVoice(0)), GateModule::kOpen);
    EXPECT_EQ(Controller(0).GetGlideTarget(), 67.0f);

    NoteOff(67);
    NoteOff(60);
    RenderBlock();
    // The released voice ended (no level envelope keeps it sounding).
    ASSERT_TRUE(GetVoice(0).IsFree());
    NoteOn(62);
    EXPECT_EQ(Notes(2), (std::vector<int>{62, kFree}));
    EXPECT_EQ(GateState(GetVoice(0)), GateModule::kOpening);
}

TEST_F(Voices, AProgramWithoutVoicesPerNoteRefusesEveryNote)
{
    Play(kPoly, 0, 8);
    EXPECT_EQ(NoteOn(60), -1);
    EXPECT_EQ(OwnedVoices(), 0);
    EXPECT_TRUE(GetProgram().GetHeldNotes().IsEmpty());
}

TEST_F(Voices, AReleasedVoiceEndsAtTheEndOfTheBlockAndLeavesTheReleasedList)
{
    Play(kPoly, 1, 8);
    const int freeModules = FreeSmallModules();
    NoteOn(60);
    NoteOn(62);
    EXPECT_EQ(FreeSmallModules(), freeModules - 4);
    NoteOff(60);
    EXPECT_TRUE(GetVoice(0).HasReleasedFlag());
    EXPECT_TRUE(GetProgram().GetReleasedNotes().Contains(60));

    RenderBlock();
    EXPECT_TRUE(GetVoice(0).IsFree());
    EXPECT_FALSE(GetVoice(1).IsFree());
    EXPECT_TRUE(GetProgram().GetReleasedNotes().IsEmpty());
    EXPECT_EQ(FreeSmallModules(), freeModules - 2);
    EXPECT_EQ(GetProgram().GetActiveVoiceCount(), 1);
}

// Blocks without a sounding voice let the kernel stop looking at its voices;
// a note after them, in any mode, must still be rendered in its first block
// (its gate opens there), also once a voice has ended and been freed.
TEST_F(Voices, ANoteAfterSilentBlocksIsRenderedInItsFirstBlock)
{
    for (const int mode : {kPoly, kRetrigger, kMonoHighest, kMonoLast})
    {
        SCOPED_TRACE(mode);
        mKernel = std::make_unique<TarsineKernel>();
        mKernel->Init();
        Play(mode, 1, 8);
        for (const int note : {60, 64})
        {
            for (int block = 0; block < 3; ++block)
                RenderBlock();
            NoteOn(note);
            RenderBlock();
            EXPECT_EQ(GateState(GetVoice(0)), GateModule::kOpen);
            NoteOff(note);
            for (int block = 0; block < 4000 && !GetVoice(0).IsFree(); ++block)
                RenderBlock();
            ASSERT_TRUE(GetVoice(0).IsFree());
        }
    }
}

TEST_F(Voices, GateEdgesOfVoicesAndTheProgramGateLastOneBlock)
{
    Play(kPoly, 1, 8);
    KernelModule* programGate = GetProgram().GetProgramModule(0);
    ASSERT_NE(programGate, nullptr);
    NoteOn(60);
    EXPECT_EQ(programGate->GetOutput(0)->GetState(), GateModule::kOpening);
    RenderBlock();
    EXPECT_EQ(programGate->GetOutput(0)->GetState(), GateModule::kOpen);
    EXPECT_EQ(GateState(GetVoice(0)), GateModule::kOpen);

    // A second key does not open the program gate again; the last release
    // closes it.
    NoteOn(64);
    EXPECT_EQ(programGate->GetOutput(0)->GetState(), GateModule::kOpen);
    NoteOff(60);
    EXPECT_EQ(programGate->GetOutput(0)->GetState(), GateModule::kOpen);
    NoteOff(64);
    EXPECT_EQ(programGate->GetOutput(0)->GetState(), GateModule::kClosing);
    RenderBlock();
    EXPECT_EQ(programGate->GetOutput(0)->GetState(), GateModule::kClosed);
}

TEST_F(Voices, The33rdHeldNoteDropsTheOldestAndTakesItsVoice)
{
    Play(kPoly, 1, 32);
    for (int note = 0; note < 32; ++note)
        NoteOn(40 + note);
    EXPECT_EQ(OwnedVoices(), 32);
    NoteOn(100);
    EXPECT_EQ(Notes(2), (std::vector<int>{100, 41}));
    EXPECT_EQ(GetProgram().GetHeldNotes().GetCount(), 32);
    EXPECT_FALSE(GetProgram().GetHeldNotes().Contains(40));
}

TEST_F(Voices, PolyPressureReachesTheVoicesOfItsNoteAndAStartClearsIt)
{
    Play(kRetrigger, 2, 8);
    NoteOn(60);
    NoteOn(62);
    mKernel->HandleMidiPressure(0xA0, 60, 127);
    const float* pressure = mKernel->GetContext().mVoicePressure;
    EXPECT_EQ(pressure[0], 1.0f);
    EXPECT_EQ(pressure[1], 1.0f);
    EXPECT_EQ(pressure[2], 0.0f);

    mKernel->AllNotesOff();
    EXPECT_EQ(OwnedVoices(), 0);
    EXPECT_TRUE(GetProgram().GetHeldNotes().IsEmpty());
    NoteOn(64);
    EXPECT_EQ(pressure[0], 0.0f);
}

TEST_F(Voices, PoolExhaustionRefusesTheNoteKeepsPlayingVoicesAndRestoresThePool)
{
    Play(kPoly, 1, 8);
    ASSERT_EQ(NoteOn(60), 1);
    // Leave room for one more gate but no controller.
    ModulePoolBase& pool = *mKernel->GetModulePools().GetPool(kSmallModules);
    std::vector<void*> taken;
    while (pool.CountFree() > 1)
        taken.push_back(pool.Allocate());

    EXPECT_EQ(NoteOn(62), -1);
    EXPECT_EQ(pool.CountFree(), 1);
    EXPECT_EQ(Notes(3), (std::vector<int>{60, kFree, kFree}));
    EXPECT_EQ(GetVoice(0).GetState(), Voice::State::kPlaying);
    EXPECT_EQ(GetProgram().GetActiveVoiceCount(), 1);

    // The key that found no voice is up again once released.
    NoteOff(62);
    EXPECT_FALSE(GetProgram().GetHeldNotes().Contains(62));
    EXPECT_TRUE(GetProgram().GetHeldNotes().Contains(60));

    for (void* storage : taken)
        pool.Free(storage);
    EXPECT_EQ(NoteOn(64), 1);
    EXPECT_EQ(Notes(3), (std::vector<int>{60, 64, kFree}));
}

TEST_F(Voices, ResettingTheProgramFreesItsVoicesAndReturnsEveryModule)
{
    const int freeModules = FreeSmallModules();
    Play(kPoly, 1, 8);
    for (int note = 60; note < 64; ++note)
        NoteOn(note);
    EXPECT_EQ(FreeSmallModules(), freeModules - 1 - 4 * 2);

    Execute({CommandWord(1, kResetProgram)});
    EXPECT_EQ(OwnedVoices(), 0);
    EXPECT_EQ(FreeSmallModules(), freeModules);
    EXPECT_TRUE(GetProgram().GetHeldNotes().IsEmpty());
}

TEST(NoteList, KeepsArrivalOrderOrNoteOrderInFixedNodes)
{
    NoteList list;
    EXPECT_EQ(list.Remove(60), 0);
    EXPECT_EQ(list.Append(60, 1), 1);
    EXPECT_EQ(list.Append(50, 2), 0);
    EXPECT_EQ(list.Append(60, 3), 0);
    EXPECT_EQ(list.Remove(70), -1);
    // The newest entry of a note goes first.
    EXPECT_EQ(list.Remove(60), 0);
    EXPECT_EQ(list.GetHeadNote(), 60);
    EXPECT_EQ(list.GetHeadVelocity(), 1);
    EXPECT_EQ(list.GetTailNote(), 50);
    EXPECT_EQ(list.Remove(60), 0);
    EXPECT_EQ(list.Remove(50), 1);

    NoteList sorted;
    for (int note : {64, 60, 72, 60, 55})
        EXPECT_EQ(sorted.InsertSorted(note, note == 60 && sorted.Contains(60) ? 2 : 1), 0);
    EXPECT_EQ(sorted.GetHeadNote(), 55);
    EXPECT_EQ(sorted.GetTailNote(), 72);
    sorted.Remove(72);
    sorted.Remove(64);
    // Equal notes keep their arrival order: the later 60 is the tail.
    EXPECT_EQ(sorted.GetTailVelocity(), 2);

    NoteList full;
    for (int note = 0; note < NoteList::kCapacity; ++note)
        full.Append(note, 0);
    EXPECT_EQ(full.InsertSorted(99, 0), -1);
    full.Append(99, 0);
    EXPECT_EQ(full.GetCount(), NoteList::kCapacity);
    EXPECT_EQ(full.GetHeadNote(), 1);
    EXPECT_EQ(full.GetTailNote(), 99);
}
