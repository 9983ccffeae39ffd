#pragma once

#include "EditController/IVst2Effect.h"

#include <cstdint>

namespace Brevoni
{
class NKSHostNotifier;
}

namespace Brevoni::WrapperLib
{
// The NKS host's vendor-specific questions and settings, and the plug-in's answer to
// its capability query. The upper 16 bits of the index name the family, the lower
// ones the message.
class Vst2NksMessages
{
public:
    static constexpr std::int32_t kGetFamily = 0x4E49;
    static constexpr std::int32_t kDescribeFamily = 0x4E69;
    static constexpr std::int32_t kSetFamily = 0x6E69;
    static constexpr const char* kCallbacksCapability = "NKSCallbacks";

    // The form of a message, as a describe question is answered.
    struct MessageForm
    {
        std::int64_t mSize = 0;
        bool mFlag = false;
    };

    // 0 for an index or message outside the NKS families and for a value that cannot
    // be read or written at inPtr.
    static VstIntPtr Handle(std::int32_t inIndex, VstIntPtr inValue, void* inPtr, NKSHostNotifier& ioNotifier);
    // 1 only for exactly "NKSCallbacks".
    static VstIntPtr CanDo(const char* inCapability);

private:
    static VstIntPtr Get(std::int32_t inMessage, void* outValue);
    static VstIntPtr Describe(std::int32_t inMessage, void* outForm);
    static VstIntPtr Set(std::int32_t inMessage, VstIntPtr inSize, const void* inValue, NKSHostNotifier& ioNotifier);
};
} // namespace Brevoni::WrapperLib
