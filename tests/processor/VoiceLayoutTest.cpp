// A program gets a new voice layout as the kernel program posts it: all notes off,
// then a new voice-assignment block. The keys still down are struck again with it, a
// key struck right after the change plays with it, and keys struck while another
// thread executes queued messages are played, in order, once the audio thread has the
// kernel again.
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

    void KeyDown(int inNote) { mKernel->HandleMidiEvent(0x90, inNote, 100); }
    void KeyUp(int inNote) { mKernel->HandleMidiEvent(0x80, inNote, 0); }

    HoldingKernel* mHolding = nullptr;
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

TEST_F(VoiceLayout, KeysStruckWhileAnotherThreadHoldsTheKernelArePlayedInOrderAfterwards)
{
    Play(kPoly, 1, 32);
    // A full queue before the first block: the next poster executes the oldest
    // message itself, and is held there.
    for (int message = 0; message < 255; ++message)
        mKernel->PostMessage(Message({CommandWord(1, kEnableProgram), 0}));
    mHolding->mHold = true;
    std::thread poster([this] { mKernel->PostMessage(Message({CommandWord(1, kEnableProgram), 0})); });
    while (!mHolding->mInside.load())
        std::this_thread::yield();
    KeyDown(60);
    KeyDown(64);
    KeyUp(60);
    EXPECT_EQ(OwnedVoices(), 0);

    mHolding->mHold = false;
    poster.join();
    RenderBlock();
    // 60 took the first voice before 64 did, and its release ended it in the block.
    EXPECT_EQ(Notes(3), (std::vector<int>{kFree, 64, kFree}));
    EXPECT_EQ(GetVoice(1).GetState(), Voice::State::kPlaying);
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
