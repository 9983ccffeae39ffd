#include "EditController/Vst2NksMessages.h"

#include "EditController/NKSHostNotifier.h"

#include <cstring>
#include <iostream>
#include <string>

namespace Brevoni::WrapperLib
{
namespace
{
constexpr std::int32_t kViewModeMessage = 13;
constexpr std::int32_t kHostVersionMessage = 32;
constexpr std::int32_t kCompactView = 2;
constexpr std::int32_t kBigView = 1;

template <typename Type>
VstIntPtr Write(void* outValue, Type inValue)
{
    if (outValue == nullptr)
        return 0;
    std::memcpy(outValue, &inValue, sizeof(Type));
    return 1;
}

template <typename Type>
bool Read(const void* inValue, VstIntPtr inSize, Type& outValue)
{
    if (inValue == nullptr || inSize != static_cast<VstIntPtr>(sizeof(Type)))
        return false;
    std::memcpy(&outValue, inValue, sizeof(Type));
    return true;
}

const char* ViewModeName(std::int32_t inMode)
{
    if (inMode == kCompactView)
        return "compact";
    if (inMode == kBigView)
        return "big";
    return "not embedded";
}
} // namespace

VstIntPtr Vst2NksMessages::Handle(std::int32_t inIndex, VstIntPtr inValue, void* inPtr, NKSHostNotifier& ioNotifier)
{
    const std::int32_t family = static_cast<std::int32_t>(static_cast<std::uint32_t>(inIndex) >> 16);
    const std::int32_t message = inIndex & 0xFFFF;
    switch (family)
    {
    case kGetFamily:
        return Get(message, inPtr);
    case kDescribeFamily:
        return Describe(message, inPtr);
    case kSetFamily:
        return Set(message, inValue, inPtr, ioNotifier);
    default:
        return 0;
    }
}

VstIntPtr Vst2NksMessages::Get(std::int32_t inMessage, void* outValue)
{
    switch (inMessage)
    {
    case 12:
        return Write<std::int32_t>(outValue, 3);
    case 13:
        return Write<std::int32_t>(outValue, 0);
    case 28:
        return Write<std::uint8_t>(outValue, 1);
    case 32:
        return Write<std::int64_t>(outValue, 1);
    default:
        return 0;
    }
}

// The host may ask only whether a message is known: the answer is 1 even without
// room for the form.
VstIntPtr Vst2NksMessages::Describe(std::int32_t inMessage, void* outForm)
{
    MessageForm form;
    switch (inMessage)
    {
    case 12:
        form = {4, false};
        break;
    case 13:
        form = {4, true};
        break;
    case 22:
    case 28:
        form = {1, false};
        break;
    case 32:
        form = {8, true};
        break;
    default:
        return 0;
    }
    Write(outForm, form);
    return 1;
}

VstIntPtr Vst2NksMessages::Set(std::int32_t inMessage, VstIntPtr inSize, const void* inValue,
                               NKSHostNotifier& ioNotifier)
{
    if (inMessage == kViewModeMessage)
    {
        std::int32_t mode = 0;
        if (!Read(inValue, inSize, mode))
            return 0;
        std::cout << "Set the plugin to " << ViewModeName(mode) << " view" << std::endl;
        ioNotifier.SetViewModeSet(true);
        return 1;
    }
    if (inMessage == kHostVersionMessage)
    {
        std::int64_t version = 0;
        if (!Read(inValue, inSize, version))
            return 0;
        std::cout << "Current host version is: " << version << std::endl;
        return 1;
    }
    return 0;
}

VstIntPtr Vst2NksMessages::CanDo(const char* inCapability)
{
    return inCapability != nullptr && std::strcmp(inCapability, kCallbacksCapability) == 0 ? 1 : 0;
}
} // namespace Brevoni::WrapperLib
