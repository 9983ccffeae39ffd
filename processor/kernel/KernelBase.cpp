#include "processor/kernel/KernelBase.h"

#include "basictools/platform/HighResolutionCounter.h"
#include "processor/modules/ModulePoolSet.h"

#include <cstring>
#include <limits>

namespace tarsine
{
KernelBase::KernelBase() : mModulePools(std::make_unique<ModulePoolSet>()) {}

KernelBase::~KernelBase() = default;

void* KernelBase::PostNotification(int inProgramNumber, int inGroup, int inModuleType, int inInstance,
                                   int inSubIndex, int inPayloadSize)
{
    if (inPayloadSize < 0 || inPayloadSize > std::numeric_limits<std::uint16_t>::max())
        return nullptr;
    std::uint8_t* record = AllocateEvent(inPayloadSize + kNotificationHeaderSize);
    if (record == nullptr)
        return nullptr;
    record[0] = kNotificationEvent;
    record[1] = static_cast<std::uint8_t>(inProgramNumber);
    record[2] = static_cast<std::uint8_t>(inGroup);
    record[3] = static_cast<std::uint8_t>(inModuleType);
    record[4] = static_cast<std::uint8_t>(inInstance);
    record[5] = static_cast<std::uint8_t>(inSubIndex);
    const auto payloadSize = static_cast<std::uint16_t>(inPayloadSize);
    std::memcpy(record + 6, &payloadSize, sizeof(payloadSize));
    return record + kNotificationHeaderSize;
}

void KernelBase::Init()
{
    mContext.mBlockStartTime = Brevoni::Platform::HighResolutionCounter::Now();
    mContext.mKernel = this;
}
} // namespace tarsine
