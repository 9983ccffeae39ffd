// A program gets a new voice layout as the kernel program posts it: all notes off,
// then a new voice-assignment block. The keys still down, and those the sustain pedal
// holds, are struck again with it, a key struck right after the change plays with it,
// and keys, pitch bend and pressure sent while another thread executes queued messages
// are played, in order, once the audio thread has the kernel again.
#include "VoiceTestSupport.h"

#include "processor/kernel/DeferredMidiEvents.h"
#include "processor/kernel/KernelMessage.h"

#include <atomic>
#include <thread>

namespace tarsine::test
{
namespace
{
KernelMessage Message(const std::vector<std::uint16_t>& inWords)
{
    KernelMessage message = KernelMessage::Begin(KernelMessageKind::kProgramCommand, 1);
    for (const std::uint16_t word : inWords)
        message.Append(word);
    return message;
}

std::vector<std::uint16_t> Assignment(int inMode, int inVoicesPerNote, int inPolyphony)
{
    std::vector<std::uint16_t> block(24);
    block[3] = static_cast<std::uint16_t>(inMode);
    block[15] = static_cast<std::uint16_t>(inVoicesPerNote);
    block[17] = static_cast<std::uint16_t>(inPolyphony);
    return block;
}

// Holds any other thread than the test's inside the kernel until released.
class HoldingKernel : public TarsineKernel
{
public:
    std::atomic<bool> mHold{false};
    std::atomic<bool> mInside{false};

protected:
    int InterpretMessage(const std::uint16_t* inWords, int inCount) override
    {
        if (std::this_thread::get_id() != mTestThread)
        {
            mInside = true;
            while (mHold.load())
                std::this_thread::yield();
        }
        return TarsineKernel::InterpretMessage(inWords, inCount);
    }

private:
    std::thread::id mTestThread = std::this_thread::get_id();
};

class VoiceLayout : public PlayingKernel
{
protected:
    VoiceLayout()
    {
        auto kernel = std::make_unique<HoldingKernel>();
        mHolding = kernel.get();
        mKernel = std::move(kernel);
        mKernel->Init();
    }

    void PostLayout(int inMode, int inVoicesPerNote, int inPolyphony)
    {
        constexpr std::uint16_t kAllNotesOff = 123;
        mKernel->PostMessage(Message({CommandWord(0xB0, kMidiEvent), kAllNotesOff}));
        mKernel->PostMessage(
            Message(ModuleBlockCommand(1, Program::kVoiceAssignmentPosition, Assignment(inMode, inVoicesPerNote, inPolyphony))));
    }

    void KeyDown(int inNote, int inVelocity = 100) { mKernel->HandleMidiEvent(0x90, inNote, inVelocity); }
    void KeyUp(int inNote) { mKernel->HandleMidiEvent(0x80, inNote, 0); }

    // What the sustain pedal does to a part.
    void Pedal(bool inDown)
    {
        const std::uint16_t words[2] = {CommandWord(0, kSetHoldMode),
                                        static_cast<std::uint16_t>(inDown ? HoldQueue::kHold : HoldQueue::kOff)};
        mKernel->ExecuteMessage(words, 2);
    }

    // A full queue before the first block: the next poster executes the oldest
    // message itself, and is held there until Release.
    void HoldFromAnotherThread()
    {
        for (int message = 0; message < 255; ++message)
            mKernel->PostMessage(Message({CommandWord(1, kEnableProgram), 0}));
        mHolding->mHold = true;
        mPoster = std::thread([this] { mKernel->PostMessage(Message({CommandWord(1, kEnableProgram), 0})); });
        while (!mHolding->mInside.load())
            std::this_thread::yield();
    }

    void Release()
    {
        mHolding->mHold = false;
        mPoster.join();
    }

    HoldingKernel* mHolding = nullptr;
    std::thread mPoster;
};

TEST_F(VoiceLayout, KeysDownAreStruckAgainWithTheNewLayoutBeforeTheNextKey)
{
    Play(kPoly, 1, 32);
    KeyDown(60);
    KeyDown(64);
    KeyDown(62);
    KeyUp(62);
    // Unison of two voices: the keys still down first, then the key struck now.
    PostLayout(kRetrigger, 2, 32);
    KeyDown(67);
    EXPECT_EQ(Notes(7), (std::vector<int>{60, 60, 64, 64, 67, 67, kFree}));
    KeyUp(60);
    EXPECT_EQ(GetVoice(0).GetState(), Voice::State::kReleased);
    EXPECT_EQ(GetVoice(1).GetState(), Voice::State::kReleased);
    EXPECT_EQ(GetVoice(2).GetState(), Voice::State::kPlaying);

    // Keys the player stopped with all notes off are not struck again.
    mKernel->AllNotesOff();
    PostLayout(kPoly, 1, 32);
    RenderBlock();
    EXPECT_EQ(OwnedVoices(), 0);
}

TEST_F(VoiceLayout, APedalledChordSoundsOnWithTheNewLayout)
{
    Play(kPoly, 1, 32);
    Pedal(true);
    KeyDown(60, 90);
    KeyDown(64, 70);
    KeyUp(60);
    KeyUp(64);
    // Released and struck again: held by the key, not only by the pedal.
    KeyDown(64, 80);
    KeyDown(67);
    PostLayout(kPoly, 1, 16);
    RenderBlock();
    // The pedalled key first, with the velocity it was struck with; the keys down after.
    EXPECT_EQ(Notes(4), (std::vector<int>{60, 64, 67, kFree}));
    EXPECT_EQ(Controller(0).GetVelocity(), 90);
    EXPECT_EQ(Controller(1).GetVelocity(), 80);
    for (int voice = 0; voice < 3; ++voice)
        EXPECT_EQ(GetVoice(voice).GetState(), Voice::State::kPlaying) << voice;

    // The pedal lets go of what it held: the key still down sounds on.
    Pedal(false);
    RenderBlock();
    EXPECT_NE(GetVoice(0).GetState(), Voice::State::kPlaying);
    EXPECT_EQ(GetVoice(2).GetState(), Voice::State::kPlaying);
}

TEST_F(VoiceLayout, KeysStruckWhileAnotherThreadHoldsTheKernelArePlayedInOrderAfterwards)
{
    Play(kPoly, 1, 32);
    HoldFromAnotherThread();
    KeyDown(60);
    KeyDown(64);
    KeyUp(60);
    EXPECT_EQ(OwnedVoices(), 0);

    Release();
    RenderBlock();
    // 60 took the first voice before 64 did, and its release ended it in the block.
    EXPECT_EQ(Notes(3), (std::vector<int>{kFree, 64, kFree}));
    EXPECT_EQ(GetVoice(1).GetState(), Voice::State::kPlaying);
}
// A bend played across a preset load is heard once the load lets go of the kernel:
// the wheel's last position, in its place among the notes.
TEST_F(VoiceLayout, ABendWhileAnotherThreadHoldsTheKernelIsPlayedAfterwards)
{
    Play(kPoly, 1, 32);
    HoldFromAnotherThread();
    mKernel->HandlePitchBend(0);
    mKernel->HandlePitchBend(12288);
    KeyDown(60);
    mKernel->HandlePitchBend(16383);
    EXPECT_EQ(GetProgram().GetPitchBend(), 0.0f);

    Release();
    RenderBlock();
    EXPECT_FLOAT_EQ(GetProgram().GetPitchBend(), 32766.0f / 16384.0f - 1.0f);
    EXPECT_EQ(Notes(2), (std::vector<int>{60, kFree}));
    // The wheel back at rest after the load plays at once.
    mKernel->HandlePitchBend(8192);
    EXPECT_EQ(GetProgram().GetPitchBend(), 0.0f);
}

// A level sent again with nothing between keeps only its last value; a note between
// keeps both, in order. Every move of the sustain pedal counts.
TEST(DeferredMidi, ALevelSentAgainTakesThePlaceOfItsPredecessor)
{
    DeferredMidiEvents events;
    events.Defer(0xE0, 0, 10);
    events.Defer(0xE0, 0, 20);
    events.Defer(0xB0, 64, 127);
    events.Defer(0xB0, 64, 0);
    events.Defer(0xB0, 1, 5);
    events.Defer(0xB0, 1, 6);
    events.Defer(0x90, 60, 100);
    events.Defer(0xE0, 0, 30);
    events.Defer(0xE1, 0, 40);
    std::vector<std::vector<int>> kept;
    for (std::size_t index = 0; index < events.GetCount(); ++index)
        kept.push_back({events.Get(index).mStatus, events.Get(index).mData1, events.Get(index).mData2});
    EXPECT_EQ(kept, (std::vector<std::vector<int>>{{0xE0, 0, 20},
                                                  {0xB0, 64, 127},
                                                  {0xB0, 64, 0},
                                                  {0xB0, 1, 6},
                                                  {0x90, 60, 100},
                                                  {0xE0, 0, 30},
                                                  {0xE1, 0, 40}}));

    // A full room still takes the wheel's newest position, in place of its last one.
    DeferredMidiEvents full;
    full.Defer(0xE0, 0, 1);
    for (std::size_t index = 1; index < DeferredMidiEvents::kCapacity; ++index)
        full.Defer(0x90, static_cast<std::uint8_t>(index % 128), 100);
    full.Defer(0xE0, 0, 99);
    ASSERT_EQ(full.GetCount(), DeferredMidiEvents::kCapacity);
    EXPECT_EQ(full.Get(0).mData2, 99);
}

// More events than a host block brings: a note-off still finds room, in place of the
// oldest note-on, and a further note-on gives way.
TEST(DeferredMidi, AFullRingKeepsEveryNoteOffAndDropsNoteOnsFirst)
{
    DeferredMidiEvents events;
    for (std::size_t index = 0; index < DeferredMidiEvents::kCapacity; ++index)
        events.Defer(0x90, static_cast<std::uint8_t>(index % 128), 100);
    events.Defer(0x80, 5, 0);
    events.Defer(0x90, 7, 100);
    ASSERT_EQ(events.GetCount(), DeferredMidiEvents::kCapacity);
    EXPECT_EQ(events.Get(0).mData1, 1);
    const DeferredMidiEvents::Event& last = events.Get(DeferredMidiEvents::kCapacity - 1);
    EXPECT_EQ(last.mStatus, 0x80);
    EXPECT_EQ(last.mData1, 5);
}
} // namespace
} // namespace tarsine::test
