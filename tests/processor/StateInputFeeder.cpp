#include "StateInputFeeder.h"
#include "StereoBlock.h"

#include "processor/BTPresetInputStream.h"
#include "processor/BTPresetOutputStream.h"
#include "processor/OrvelleAudioFilter.h"
#include "processor/kernel/OrvelleKernelProgram.h"
#include "processor/mappers/OrvelleParameters.h"

#include <utility>

namespace tarsine::test
{
namespace
{
constexpr float kSampleRate = 48000.0f;
constexpr int kBlock = 32;
constexpr std::uint8_t kNoteOn = 0x90;
constexpr std::uint8_t kNoteOff = 0x80;

Brevoni::Processor::OrvelleParameters& Parameters(Brevoni::Processor::TarsineProcessor& inProcessor)
{
    return static_cast<Brevoni::Processor::OrvelleParameters&>(inProcessor.GetFilter().GetParameters());
}
} // namespace

StateInputFeeder::StateInputFeeder() : mProcessor(std::make_unique<Brevoni::Processor::TarsineProcessor>())
{
    mProcessor->Init(nullptr, false, 0);
    mProcessor->SetupProcessing(kSampleRate);
    float rate = kSampleRate;
    mProcessor->SetSampleRate(&rate);
    RenderBlock(0, 0);
    Brevoni::Processor::OrvelleAudioFilter& filter = mProcessor->GetFilter();
    // Applied once, so that the seed reads back exactly as it was applied.
    std::vector<std::uint8_t> state;
    filter.GetFullState(state);
    filter.SetFullState(state.data(), static_cast<std::int32_t>(state.size()));
    RenderBlock(0, 0);
    filter.GetFullState(mSeeds[kWholeState]);

    Brevoni::Processor::BTPresetOutputStream patch(mSeeds[kPatchStream]);
    filter.GetKernelProgram().SaveProgramToStream(1, patch);
    Brevoni::Processor::BTPresetOutputStream records(mSeeds[kParameterRecords]);
    Parameters(*mProcessor).WritePartRecords(0, records);
    Parameters(*mProcessor).WriteGlobalRecords(records);
}

void StateInputFeeder::Feed(std::span<const std::uint8_t> inInput)
{
    if (inInput.empty())
        return;
    const auto kind = static_cast<Kind>(inInput[0] % kKindCount);
    const bool edits = (inInput[0] / kKindCount) % 2 == 1;
    const std::span<const std::uint8_t> rest = inInput.subspan(1);
    const std::vector<std::uint8_t> data =
        edits ? ApplyEdits(mSeeds[kind], rest) : std::vector<std::uint8_t>(rest.begin(), rest.end());
    // Which program or part, and which records version, also come from the input.
    const int choice = inInput[0] / (2 * kKindCount);
    switch (kind)
    {
        case kWholeState:
            mProcessor->GetFilter().SetFullState(data.data(), static_cast<std::int32_t>(data.size()));
            break;
        case kPatchStream:
        {
            Brevoni::Processor::BTPresetInputStream stream(data);
            mProcessor->GetFilter().GetKernelProgram().LoadProgramFromStream(choice % 3, stream);
            break;
        }
        case kParameterRecords:
        {
            Brevoni::Processor::BTPresetInputStream part(data);
            Parameters(*mProcessor).ReadPartRecords(choice % 2, part, choice % 3);
            Brevoni::Processor::BTPresetInputStream global(data);
            Parameters(*mProcessor).ReadGlobalRecords(global);
            break;
        }
        case kKindCount: break;
    }
    const auto key = static_cast<std::uint8_t>(36 + inInput.size() % 48);
    RenderBlock(key, 0);
    RenderBlock(0, key);
}

std::vector<std::uint8_t> StateInputFeeder::ApplyEdits(const std::vector<std::uint8_t>& inSeed,
                                                       std::span<const std::uint8_t> inEdits)
{
    std::vector<std::uint8_t> data = inSeed;
    std::size_t at = 0;
    for (; at + 3 <= inEdits.size() && !data.empty(); at += 3)
    {
        const std::size_t offset = static_cast<std::size_t>(inEdits[at] | (inEdits[at + 1] << 8)) % data.size();
        data[offset] = inEdits[at + 2];
    }
    if (inEdits.size() - at == 1)
        data.resize(data.size() * inEdits[at] / 256);
    return data;
}

void StateInputFeeder::RenderBlock(std::uint8_t inNoteOn, std::uint8_t inNoteOff)
{
    Brevoni::Processor::MidiPacket note;
    note.mData2 = 90;
    mProcessor->BeginParameterChanges();
    mProcessor->EndParameterChanges();
    for (const auto& [status, key] : {std::pair{kNoteOn, inNoteOn}, std::pair{kNoteOff, inNoteOff}})
    {
        note.mStatus = status;
        note.mData1 = key;
        if (key != 0)
            mProcessor->ProcessMidiEvent(&note);
    }
    RenderStereoBlock(*mProcessor, mLeft, mRight, kBlock, kSampleRate);
}
} // namespace tarsine::test
