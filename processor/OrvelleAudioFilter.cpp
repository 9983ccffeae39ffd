#include "processor/OrvelleAudioFilter.h"

#include "processor/ChunksWriter.h"
#include "processor/LibraryMessageThread.h"
#include "processor/NKSHostNotifier.h"
#include "processor/kernel/TarsineKernel.h"
#include "processor/mappers/OrvelleParameters.h"
#include "processor/mappers/ParameterKeyTable.h"
#include "processor/mappers/ParameterMapTable.h"

#include <cstring>
#include <iterator>

namespace Brevoni::Processor
{
namespace
{
// Indices 969 .. 980: what the kernel reports back, for the second part
// ("Upper") and the first ("Lower").
constexpr int kFirstKernelFedIndex = 969;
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

std::uint32_t ReadWord(const void* inPayload, int inWord)
{
    std::uint32_t word = 0;
    std::memcpy(&word, static_cast<const std::uint8_t*>(inPayload) + 4 * inWord, sizeof(word));
    return word;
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

float OrvelleAudioFilter::GetKernelFedValue(int inIndex) const
{
    const int index = inIndex - kFirstKernelFedIndex;
    return index >= 0 && index < kKernelFedCount ? mKernelFedValues[index] : 0.0f;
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
    outState.clear();
    ChunksWriter writer(outState);
    writer.WriteInt32(mStateHeaderWord.load(std::memory_order_relaxed));
    // The global section first, then the second part ("UPPER") and the first
    // part ("LOWER").
    WriteSection(writer, "MULTI");
    WriteSection(writer, "UPPER");
    WriteSection(writer, "LOWER");
}

void OrvelleAudioFilter::SetFullState(const void* inData, std::int32_t inSize)
{
    const LoadingScope loading(*this);
    std::int32_t headerWord = 0;
    if (inData == nullptr || inSize < static_cast<std::int32_t>(sizeof(headerWord)))
        return;
    // Little-endian, as written.
    std::memcpy(&headerWord, inData, sizeof(headerWord));
    mStateHeaderWord.store(headerWord, std::memory_order_relaxed);
}

void OrvelleAudioFilter::SetFullStateAsync(const void* inData, std::int32_t inSize)
{
    if (inSize < 0 || (inData == nullptr && inSize != 0))
        return;
    if (LibraryMessageThread::GetInstance().IsCurrentThread())
    {
        SetFullState(inData, inSize);
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(mStateMutex);
        const auto* bytes = static_cast<const std::uint8_t*>(inData);
        mPendingState.assign(bytes, bytes + inSize);
        mHasPendingState = true;
    }
    TriggerAsyncUpdate();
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

void OrvelleAudioFilter::WriteSection(ChunksWriter& ioWriter, const char* inName)
{
    ioWriter.WriteString(inName);
    WriteVersionChunk(ioWriter);
    ioWriter.EndChunk(ChunksWriter::Identifier("end "));
    // No attached records.
    ioWriter.WriteInt32(0);
}
} // namespace Brevoni::Processor
