#include "processor/OrvelleAudioFilter.h"

#include "processor/ChunksWriter.h"
#include "processor/kernel/TarsineKernel.h"

namespace Brevoni::Processor
{
OrvelleAudioFilter::OrvelleAudioFilter() : BrevoniAudioFilter(kParameterCount) {}

OrvelleAudioFilter::~OrvelleAudioFilter() = default;

bool OrvelleAudioFilter::Init()
{
    if (!BrevoniAudioFilter::Init())
        return false;
    mKernelProgram = std::make_unique<tarsine::OrvelleKernelProgram>(GetKernel(), nullptr);
    mKernelProgram->Initialise();
    return true;
}

std::unique_ptr<tarsine::SoftwareKernel> OrvelleAudioFilter::CreateKernel()
{
    return std::make_unique<tarsine::TarsineKernel>();
}

void OrvelleAudioFilter::GetFullState(std::vector<std::uint8_t>& outState) const
{
    outState.clear();
    ChunksWriter writer(outState);
    writer.WriteInt32(mStateHeaderWord);
    // The global section first, then the second part ("UPPER") and the first
    // part ("LOWER").
    WriteSection(writer, "MULTI");
    WriteSection(writer, "UPPER");
    WriteSection(writer, "LOWER");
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
