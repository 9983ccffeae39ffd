#include "processor/mappers/ModuleSelectorMapper.h"

#include "processor/kernel/OrvelleKernelProgram.h"

namespace Brevoni::Processor
{
namespace
{
constexpr int kPlainConnection = 0;
constexpr std::int16_t kFullAmount = 16384;
} // namespace

ModuleSelectorMapper::ModuleSelectorMapper(tarsine::OrvelleKernelProgram& inProgram, std::int32_t inProgramNumber,
                                           const Endpoints& inEndpoints)
    : mProgram(inProgram), mProgramNumber(inProgramNumber), mEndpoints(inEndpoints)
{
}

void ModuleSelectorMapper::AddEntry(const Entry& inEntry)
{
    if (mEntryCount < kMaxEntries)
        mEntries[static_cast<std::size_t>(mEntryCount++)] = inEntry;
}

bool ModuleSelectorMapper::IsSelected(std::int32_t inEntry) const
{
    if (inEntry < 0 || inEntry >= mEntryCount)
        return false;
    const Entry& entry = mEntries[static_cast<std::size_t>(inEntry)];
    const Endpoints& ends = mEndpoints;
    if (entry.mPosition < 0)
        return mProgram.FindConnection(mProgramNumber, ends.mSourcePosition, ends.mSourceOutput, kPlainConnection,
                                       ends.mDestinationPosition, ends.mDestinationInput) >= 0;
    return mProgram.FindConnection(mProgramNumber, ends.mSourcePosition, ends.mSourceOutput, kPlainConnection,
                                   entry.mPosition, entry.mInput) >= 0 &&
           mProgram.FindConnection(mProgramNumber, entry.mPosition, entry.mOutput, kPlainConnection,
                                   ends.mDestinationPosition, ends.mDestinationInput) >= 0;
}

void ModuleSelectorMapper::SetValue(std::int32_t, float inValue)
{
    const std::int32_t chosen = StepOfValue(inValue);
    if (mEntryCount == 0 || IsSelected(chosen))
        return;
    for (std::int32_t entry = 0; entry < mEntryCount; ++entry)
    {
        if (IsSelected(entry))
            RemovePath(mEntries[static_cast<std::size_t>(entry)]);
    }
    AddPath(mEntries[static_cast<std::size_t>(chosen)]);
}

float ModuleSelectorMapper::GetValue(std::int32_t)
{
    for (std::int32_t entry = 0; entry < mEntryCount; ++entry)
    {
        if (IsSelected(entry))
            return mEntryCount > 1 ? static_cast<float>(entry) / static_cast<float>(mEntryCount - 1) : 0.0f;
    }
    return 0.0f;
}

void ModuleSelectorMapper::RemovePath(const Entry& inEntry)
{
    const Endpoints& ends = mEndpoints;
    if (inEntry.mPosition < 0)
    {
        mProgram.PostRemoveConnection(mProgramNumber, ends.mSourcePosition, ends.mSourceOutput, kPlainConnection,
                                      ends.mDestinationPosition, ends.mDestinationInput);
        return;
    }
    mProgram.PostRemoveConnection(mProgramNumber, ends.mSourcePosition, ends.mSourceOutput, kPlainConnection,
                                  inEntry.mPosition, inEntry.mInput);
    mProgram.PostRemoveConnection(mProgramNumber, inEntry.mPosition, inEntry.mOutput, kPlainConnection,
                                  ends.mDestinationPosition, ends.mDestinationInput);
}

void ModuleSelectorMapper::AddPath(const Entry& inEntry)
{
    const Endpoints& ends = mEndpoints;
    if (inEntry.mPosition < 0)
    {
        mProgram.PostAddConnection(mProgramNumber, ends.mSourcePosition, ends.mSourceOutput, kPlainConnection,
                                   ends.mDestinationPosition, ends.mDestinationInput, kFullAmount, 0);
        return;
    }
    // The module's way out first, so that it has a reader once it is fed.
    mProgram.PostAddConnection(mProgramNumber, inEntry.mPosition, inEntry.mOutput, kPlainConnection,
                               ends.mDestinationPosition, ends.mDestinationInput, kFullAmount, 0);
    mProgram.PostAddConnection(mProgramNumber, ends.mSourcePosition, ends.mSourceOutput, kPlainConnection,
                               inEntry.mPosition, inEntry.mInput, kFullAmount, 0);
}
} // namespace Brevoni::Processor
