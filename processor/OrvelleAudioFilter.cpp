#include "processor/OrvelleAudioFilter.h"

#include "processor/BTPresetInputStream.h"
#include "processor/BTPresetOutputStream.h"
#include "processor/ChunksReader.h"
#include "processor/ChunksWriter.h"
#include "processor/LibraryMessageThread.h"
#include "processor/NKSHostNotifier.h"
#include "processor/kernel/TarsineKernel.h"
#include "processor/mappers/OrvelleParameters.h"
#include "processor/mappers/ParameterKeyTable.h"
#include "processor/mappers/ParameterMapTable.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace Brevoni::Processor
{
namespace
{
// Indices 969 .. 980: what the kernel reports back, for the second part
// ("Upper") and the first ("Lower").
constexpr const char* kKernelFedNames[] = {
    "kParameterGalaxyXUpper",        "kParameterGalaxyXLower",       "kParameterGalaxyYUpper",
    "kParameterGalaxyYLower",        "kParameterGalaxyCosUpper",     "kParameterGalaxyCosLower",
    "kParameterGalaxySinUpper",      "kParameterGalaxySinLower",     "kParameterLfoLedUpper",
    "kParameterLfoLedLower",         "kParameterSeqCurrentStepUpper", "kParameterSeqCurrentStepLower",
};
static_assert(std::size(kKernelFedNames) == 12);

// Where the kernel's reports come from.
constexpr int kLfoPosition = 23;
constexpr int kSequencerPosition = 24;
constexpr int kGalaxyPosition = 25;
constexpr int kArpeggiatorPosition = 40;
// The first index of each pair; program field 1 writes it, any other field
// the index after it.
constexpr int kGalaxyXIndex = 969;
constexpr int kGalaxyYIndex = 971;
constexpr int kGalaxyCosineIndex = 973;
constexpr int kGalaxySineIndex = 975;
constexpr int kLfoLampIndex = 977;
constexpr int kSequencerStepIndex = 979;
constexpr int kUpperProgramField = 1;
constexpr int kUnisonPlayMode = 2;
constexpr std::uint8_t kNoteOnStatus = 0x90;
constexpr float kPatchUnit = 1.0f / 16384.0f;
constexpr float kStepUnit = 0.032258064f;
// Program numbers of the state sections, and the global blocks' number.
constexpr int kGlobalProgramNumber = 0;
constexpr int kLowerProgramNumber = 1;
constexpr int kUpperProgramNumber = 2;
constexpr int kMultiSetupPosition = 33;
// Applied again after every section, since each part's patch can move them.
constexpr std::int32_t kPlayModeIndex = 927;
constexpr std::int32_t kSplitKeyIndex = 928;

std::uint32_t ReadWord(const void* inPayload, int inWord)
{
    std::uint32_t word = 0;
    std::memcpy(&word, static_cast<const std::uint8_t*>(inPayload) + 4 * inWord, sizeof(word));
    return word;
}

// The library keeps no logger of its own: the host redirects standard output
// into its log file. Called on the message or the host's thread, never on
// the audio thread.
void ReportRefusedState(const std::string& inProblem)
{
    std::printf("Engine state refused, nothing changed: %s\n", inProblem.c_str());
    std::fflush(stdout);
}

// The loading flag stays raised for exactly as long as a state is applied.
class LoadingScope
{
public:
    explicit LoadingScope(BrevoniAudioFilter& ioFilter) : mFilter(ioFilter) { mFilter.SetLoading(true); }
    ~LoadingScope() { mFilter.SetLoading(false); }
    LoadingScope(const LoadingScope&) = delete;
    LoadingScope& operator=(const LoadingScope&) = delete;

private:
    BrevoniAudioFilter& mFilter;
};
} // namespace

OrvelleAudioFilter::OrvelleAudioFilter() : BrevoniAudioFilter(kParameterCount) {}

OrvelleAudioFilter::~OrvelleAudioFilter()
{
    // A state being applied on the message thread still uses the kernel
    // program: wait for it before anything goes.
    CancelPendingUpdate();
    // The mappers post to the kernel program.
    SetParameters(nullptr);
    mKernelProgram.reset();
}

bool OrvelleAudioFilter::Init()
{
    if (!BrevoniAudioFilter::Init())
        return false;
    mKernelProgram = std::make_unique<tarsine::OrvelleKernelProgram>(GetKernel(), nullptr);
    mKernelProgram->Initialise();
    auto parameters = std::make_unique<OrvelleParameters>(*mKernelProgram, this);
    parameters->Build();
    SetParameters(std::move(parameters));
    return true;
}

std::string OrvelleAudioFilter::GetParameterName(int inIndex) const
{
    const int kernelFed = inIndex - kFirstKernelFedIndex;
    if (kernelFed >= 0 && kernelFed < kKernelFedCount)
        return kKernelFedNames[kernelFed];
    if (GetParameters().GetMapper(inIndex) != nullptr)
        return BrevoniAudioFilter::GetParameterName(inIndex);
    // Indices whose mappers are not built yet still carry their keys.
    if (ParameterMapTable::GetMapperAt(inIndex) >= 0)
        return ParameterKeyTable::GetKey(inIndex);
    return {};
}

void OrvelleAudioFilter::SetKernelFed(int inFirstIndex, int inProgramNumber, float inValue)
{
    const int index = inFirstIndex - kFirstKernelFedIndex + (inProgramNumber == kUpperProgramField ? 0 : 1);
    mKernelFedValues[index] = inValue;
}

void OrvelleAudioFilter::OnKernelNotification(int inProgramNumber, int inModulePosition, int, const void* inPayload,
                                              int inPayloadSize)
{
    if (inPayload == nullptr)
        return;
    switch (inModulePosition)
    {
        case kLfoPosition:
            if (inPayloadSize >= 4)
                SetKernelFed(kLfoLampIndex, inProgramNumber, static_cast<float>(ReadWord(inPayload, 0)) * kPatchUnit);
            break;
        case kSequencerPosition:
            if (inPayloadSize >= 4)
                SetKernelFed(kSequencerStepIndex, inProgramNumber,
                             static_cast<float>(static_cast<std::int32_t>(ReadWord(inPayload, 0))) * kStepUnit);
            break;
        case kGalaxyPosition:
            if (inPayloadSize >= 16)
            {
                SetKernelFed(kGalaxyXIndex, inProgramNumber, static_cast<float>(ReadWord(inPayload, 0)) * kPatchUnit);
                SetKernelFed(kGalaxyYIndex, inProgramNumber, static_cast<float>(ReadWord(inPayload, 1)) * kPatchUnit);
                SetKernelFed(kGalaxyCosineIndex, inProgramNumber,
                             2.0f * (static_cast<float>(ReadWord(inPayload, 2)) * kPatchUnit) - 1.0f);
                SetKernelFed(kGalaxySineIndex, inProgramNumber,
                             2.0f * (static_cast<float>(ReadWord(inPayload, 3)) * kPatchUnit) - 1.0f);
            }
            break;
        case kArpeggiatorPosition:
            if (inPayloadSize >= 2)
                ReportArpeggiatorNote(static_cast<const std::uint8_t*>(inPayload));
            break;
        default: break;
    }
}

void OrvelleAudioFilter::ReportArpeggiatorNote(const std::uint8_t* inNote)
{
    const int key = inNote[0];
    const int status = inNote[1];
    NKSHostNotifier* notifier = GetHostNotifier();
    if (notifier != nullptr && mKernelProgram != nullptr && IsNoteShown(key))
    {
        // The same event twice in a row ends the note it started.
        const bool repeated = key == mLastNoteKey && status == mLastNoteStatus;
        notifier->NotifyNote(key, !repeated && status == kNoteOnStatus ? 1 : 0);
    }
    mLastNoteKey = key;
    mLastNoteStatus = status;
}

bool OrvelleAudioFilter::IsNoteShown(int inKey) const
{
    const tarsine::OrvelleKernelProgram::ProgramMode& mode = mKernelProgram->GetProgramMode();
    return mode.mPlayMode != kUnisonPlayMode || inKey < mode.mSplitKey;
}

void OrvelleAudioFilter::SetSustain(bool inDown)
{
    const float value = inDown ? 1.0f : 0.0f;
    SetParameterValueUnlessLoading(kFirstPartHoldIndex, value);
    SetParameterValueUnlessLoading(kSecondPartHoldIndex, value);
}

std::unique_ptr<tarsine::SoftwareKernel> OrvelleAudioFilter::CreateKernel()
{
    return std::make_unique<tarsine::TarsineKernel>();
}

void OrvelleAudioFilter::GetFullState(std::vector<std::uint8_t>& outState) const
{
    const std::lock_guard<std::mutex> lock(mApplyMutex);
    outState.clear();
    ChunksWriter writer(outState);
    writer.WriteInt32(mStateHeaderWord.load(std::memory_order_relaxed));
    // The global section first, then the second part ("UPPER") and the first
    // part ("LOWER").
    writer.WriteString("MULTI");
    WriteMultiChunks(writer);
    writer.WriteString("UPPER");
    WriteProgramChunks(kUpperProgramNumber, writer);
    writer.WriteString("LOWER");
    WriteProgramChunks(kLowerProgramNumber, writer);
}

bool OrvelleAudioFilter::SetFullState(const void* inData, std::int32_t inSize)
{
    if (inSize < 0 || (inData == nullptr && inSize != 0))
        return false;
    const std::span<const std::uint8_t> bytes(static_cast<const std::uint8_t*>(inData),
                                              static_cast<std::size_t>(inSize));
    const std::string problem = CheckState(bytes);
    if (!problem.empty())
    {
        ReportRefusedState(problem);
        return false;
    }
    const std::lock_guard<std::mutex> lock(mApplyMutex);
    const LoadingScope loading(*this);
    BTPresetInputStream source(bytes);
    std::int32_t headerWord = 0;
    source.ReadInt32(headerWord);
    mStateHeaderWord.store(headerWord, std::memory_order_relaxed);
    // Before Init there is no patch or parameter set to take the rest.
    if (mKernelProgram == nullptr)
        return true;
    std::string sectionName;
    source.ReadString(sectionName);
    ReadMultiChunks(source);
    SkipAttachedRecords(source);
    source.ReadString(sectionName);
    ReadProgramChunks(kUpperProgramNumber, source);
    SkipAttachedRecords(source);
    source.ReadString(sectionName);
    ReadProgramChunks(kLowerProgramNumber, source);
    SkipAttachedRecords(source);
    return true;
}

bool OrvelleAudioFilter::SetFullStateAsync(const void* inData, std::int32_t inSize)
{
    if (inSize < 0 || (inData == nullptr && inSize != 0))
        return false;
    if (LibraryMessageThread::GetInstance().IsCurrentThread())
        return SetFullState(inData, inSize);
    const std::string problem =
        CheckState(std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(inData),
                                                 static_cast<std::size_t>(inSize)));
    if (!problem.empty())
    {
        ReportRefusedState(problem);
        return false;
    }
    {
        const std::lock_guard<std::mutex> lock(mStateMutex);
        const auto* bytes = static_cast<const std::uint8_t*>(inData);
        mPendingState.assign(bytes, bytes + inSize);
        mHasPendingState = true;
    }
    TriggerAsyncUpdate();
    return true;
}

void OrvelleAudioFilter::HandleAsyncUpdate()
{
    // The state is taken out first, so a newer one can be handed over while
    // this one is applied; it is applied by the next update.
    std::vector<std::uint8_t> state;
    {
        const std::lock_guard<std::mutex> lock(mStateMutex);
        if (!mHasPendingState)
            return;
        state.swap(mPendingState);
        mHasPendingState = false;
    }
    SetFullState(state.data(), static_cast<std::int32_t>(state.size()));
}

void OrvelleAudioFilter::WriteVersionChunk(ChunksWriter& ioWriter)
{
    ioWriter.AddString("version");
    ioWriter.AddInt32(kStateVersion);
    ioWriter.EndChunk(ChunksWriter::Identifier("info"));
}

void OrvelleAudioFilter::EndSection(ChunksWriter& ioWriter)
{
    ioWriter.EndChunk(ChunksWriter::Identifier("end "));
    // No attached records.
    ioWriter.WriteInt32(0);
}

void OrvelleAudioFilter::WriteMultiChunks(ChunksWriter& ioWriter) const
{
    WriteVersionChunk(ioWriter);
    // Before Init there is no patch and no parameter set to save.
    if (mKernelProgram == nullptr)
        return EndSection(ioWriter);
    BTPresetOutputStream payload(ioWriter.GetPayload());
    mKernelProgram->SaveGlobalBlocks(payload);
    ioWriter.EndChunk(ChunksWriter::Identifier("mult"));
    GetOrvelleParameters().WriteGlobalRecords(payload);
    ioWriter.EndChunk(ChunksWriter::Identifier("cmul"));
    EndSection(ioWriter);
}

void OrvelleAudioFilter::WriteProgramChunks(int inProgramNumber, ChunksWriter& ioWriter) const
{
    WriteVersionChunk(ioWriter);
    if (mKernelProgram == nullptr)
        return EndSection(ioWriter);
    BTPresetOutputStream payload(ioWriter.GetPayload());
    mKernelProgram->SaveProgramToStream(inProgramNumber, payload);
    ioWriter.EndChunk(ChunksWriter::Identifier("prog"));
    GetOrvelleParameters().WritePartRecords(inProgramNumber - 1, payload);
    ioWriter.EndChunk(ChunksWriter::Identifier("cach"));
    EndSection(ioWriter);
}

void OrvelleAudioFilter::ReadMultiChunks(BTPresetInputStream& ioSource)
{
    ChunksReader reader(ioSource);
    bool ended = false;
    while (!ended && reader.ReadChunk() == ChunksReader::Result::kChunk)
    {
        BTPresetInputStream payload(reader.GetPayload());
        switch (reader.GetIdentifier())
        {
        case ChunksWriter::Identifier("mult"):
            mKernelProgram->LoadProgramFromStream(kGlobalProgramNumber, payload);
            break;
        case ChunksWriter::Identifier("cmul"):
            GetOrvelleParameters().ReadGlobalRecords(payload);
            break;
        case ChunksWriter::Identifier("end "):
            ended = true;
            break;
        default:
            // 'info' carries nothing the global section uses; other chunks
            // belong to later versions.
            break;
        }
    }
    GetParameters().ReapplyValue(kSplitKeyIndex);
    GetParameters().ReapplyValue(kPlayModeIndex);
}

void OrvelleAudioFilter::ReadProgramChunks(int inProgramNumber, BTPresetInputStream& ioSource)
{
    ChunksReader reader(ioSource);
    std::int32_t version = 0;
    bool ended = false;
    while (!ended && reader.ReadChunk() == ChunksReader::Result::kChunk)
    {
        BTPresetInputStream payload(reader.GetPayload());
        switch (reader.GetIdentifier())
        {
        case ChunksWriter::Identifier("info"):
        {
            std::string key;
            if (payload.ReadString(key) && key == "version" && !payload.ReadInt32(version))
                version = 0;
            break;
        }
        case ChunksWriter::Identifier("prog"):
            mKernelProgram->LoadProgramFromStream(inProgramNumber, payload);
            break;
        case ChunksWriter::Identifier("cach"):
            GetOrvelleParameters().ReadPartRecords(inProgramNumber - 1, payload, version);
            break;
        case ChunksWriter::Identifier("end "):
            ended = true;
            break;
        default:
            break;
        }
    }
    // The multi setup, split key and play mode span both parts: a part's
    // patch must not leave them as it found them.
    mKernelProgram->PostModulePatchData(kGlobalProgramNumber, kMultiSetupPosition);
    GetParameters().ReapplyValue(kSplitKeyIndex);
    GetParameters().ReapplyValue(kPlayModeIndex);
}

void OrvelleAudioFilter::SkipAttachedRecords(BTPresetInputStream& ioSource)
{
    std::int32_t count = 0;
    if (!ioSource.ReadInt32(count))
        return;
    std::string text;
    for (std::int32_t record = 0; record < count && !ioSource.AtEnd(); ++record)
    {
        std::int32_t value = 0;
        std::int32_t strings = 0;
        ioSource.ReadInt32(value);
        ioSource.ReadString(text);
        ioSource.ReadInt32(strings);
        for (std::int32_t index = 0; index < strings && ioSource.ReadString(text); ++index)
        {
        }
    }
}

std::string OrvelleAudioFilter::CheckState(std::span<const std::uint8_t> inState)
{
    BTPresetInputStream source(inState);
    std::int32_t headerWord = 0;
    if (!source.ReadInt32(headerWord))
        return "shorter than its header word";
    for (const char* name : {"MULTI", "UPPER", "LOWER"})
    {
        std::string sectionName;
        if (!source.ReadString(sectionName))
            return std::string("cut short before section ") + name;
        std::string problem = CheckSection(source);
        if (!problem.empty())
            return std::string("section ") + name + ": " + problem;
        std::int32_t count = 0;
        if (!source.ReadInt32(count) || count < 0)
            return std::string("section ") + name + ": bad attached record count";
        std::string text;
        for (std::int32_t record = 0; record < count; ++record)
        {
            std::int32_t value = 0;
            std::int32_t strings = 0;
            if (!source.ReadInt32(value) || !source.ReadString(text) || !source.ReadInt32(strings) || strings < 0)
                return std::string("section ") + name + ": damaged attached record";
            for (std::int32_t index = 0; index < strings; ++index)
                if (!source.ReadString(text))
                    return std::string("section ") + name + ": damaged attached record";
        }
    }
    return {};
}

std::string OrvelleAudioFilter::CheckSection(BTPresetInputStream& ioSource)
{
    ChunksReader reader(ioSource);
    for (;;)
    {
        switch (reader.ReadChunk())
        {
        case ChunksReader::Result::kEnded:
            return "cut short inside its chunks";
        case ChunksReader::Result::kNotAChunk:
        {
            char text[64];
            std::snprintf(text, sizeof(text), "not a chunk %X != %X", reader.GetMagicRead(),
                          ChunksWriter::kChunkMagic);
            return text;
        }
        case ChunksReader::Result::kChunk:
            break;
        }
        const std::uint32_t identifier = reader.GetIdentifier();
        if (identifier == ChunksWriter::Identifier("end "))
            return {};
        if ((identifier == ChunksWriter::Identifier("prog") || identifier == ChunksWriter::Identifier("mult")) &&
            !CheckPatchPayload(reader.GetPayload()))
            return "damaged patch records";
    }
}

bool OrvelleAudioFilter::CheckPatchPayload(std::span<const std::uint8_t> inPayload)
{
    BTPresetInputStream payload(inPayload);
    while (!payload.AtEnd())
    {
        std::uint16_t header[3] = {};
        for (std::uint16_t& word : header)
            if (payload.ReadWord(word) != 0)
                return false;
        const int length = static_cast<std::int16_t>(header[2]);
        if (length < 3 || static_cast<std::size_t>(2 * length - 6) > payload.GetRemaining())
            return false;
        payload.SkipBytes(2 * length - 6);
    }
    return true;
}

OrvelleParameters& OrvelleAudioFilter::GetOrvelleParameters()
{
    return static_cast<OrvelleParameters&>(GetParameters());
}

const OrvelleParameters& OrvelleAudioFilter::GetOrvelleParameters() const
{
    return static_cast<const OrvelleParameters&>(GetParameters());
}
} // namespace Brevoni::Processor
