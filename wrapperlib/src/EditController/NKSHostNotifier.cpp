#include "EditController/NKSHostNotifier.h"

namespace Brevoni
{
NKSHostNotifier::NKSHostNotifier(WrapperLib::IVst2Effect* inEffect, WrapperLib::Vst2HostCallback inCallback)
    : mEffect(inEffect), mCallback(inCallback)
{
}

bool NKSHostNotifier::SetKeyColor(std::uint8_t inKey, std::uint8_t inColour)
{
    const std::uint8_t data[2] = {inKey, inColour};
    return Send(kMessageKeyColor, data, sizeof(data));
}

bool NKSHostNotifier::SendNote(std::uint8_t inKey, std::uint8_t inOn)
{
    const std::uint8_t data[2] = {inKey, inOn};
    return Send(kMessageNote, data, sizeof(data));
}

bool NKSHostNotifier::SendByte(std::uint8_t inByte)
{
    const std::uint8_t data[1] = {inByte};
    return Send(kMessageByte, data, sizeof(data));
}

bool NKSHostNotifier::Send(std::int32_t inMessage, const void* inData, std::int32_t inSize)
{
    if (mCallback == nullptr || mEffect == nullptr || mEffect->CanHostDo(kCapability) <= 0)
        return false;
    const VstIntPtr answer =
        mCallback(mEffect->GetEffectRecord(), WrapperLib::kHostOpcodeVendorSpecific, kIndexBase | inMessage,
                  static_cast<VstIntPtr>(inSize), const_cast<void*>(inData), 0.0f);
    return answer == 1;
}
} // namespace Brevoni
