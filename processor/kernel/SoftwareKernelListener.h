#pragma once

#include <cstdint>

namespace tarsine
{
// Receives what the kernel reports back, when the processor collects its
// outputs between blocks. Listeners are not owned by the kernel: each removes
// itself before it goes away.
class SoftwareKernelListener
{
public:
    virtual void OnKernelNotification(int inProgramNumber, int inModulePosition, int inSubIndex,
                                      const void* inPayload, int inPayloadSize) = 0;
    virtual void OnParameterDisplay(int inProgramNumber, int inModulePosition, int inParameterIndex,
                                    int inDisplayKind, float inDisplayValue, std::int32_t inTag) = 0;

protected:
    ~SoftwareKernelListener() = default;
};
} // namespace tarsine
