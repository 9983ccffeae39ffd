#pragma once

#include "processor/kernel/EngineContext.h"
#include "processor/kernel/KernelMessenger.h"

#include <cstdint>
#include <memory>

namespace tarsine
{
class ModulePoolSet;

// The kernel as programs, voices and modules see it: where its shared context
// and pools are, and how they report back to the processor.
class KernelBase : public KernelMessenger
{
public:
    static constexpr std::uint8_t kNotificationEvent = 37;
    static constexpr int kNotificationHeaderSize = 8;

    ~KernelBase() override;

    // Reserves a notification record for the processor and answers where its
    // payload goes, or null when there is no room (the notification is lost).
    virtual void* PostNotification(int inProgramNumber, int inGroup, int inModuleType, int inInstance,
                                   int inSubIndex, int inPayloadSize);

    // Called once, right after construction and before the first sample rate.
    virtual void Init();

    // Room for an event record of inSize bytes, or null.
    virtual std::uint8_t* AllocateEvent(int inSize) = 0;

    EngineContext& GetContext() { return mContext; }
    ModulePoolSet& GetModulePools() { return *mModulePools; }

protected:
    KernelBase();

    EngineContext mContext;
    std::unique_ptr<ModulePoolSet> mModulePools;
};
} // namespace tarsine
