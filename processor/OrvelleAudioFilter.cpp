#include "processor/OrvelleAudioFilter.h"

#include "processor/ChunksWriter.h"
#include "processor/LibraryMessageThread.h"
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
constexpr int kKernelFedCount = static_cast<int>(std::size(kKernelFedNames));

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
