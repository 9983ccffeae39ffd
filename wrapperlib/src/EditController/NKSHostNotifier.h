#pragma once

#include "EditController/IVst2Effect.h"

#include <cstdint>

namespace Brevoni
{
// Key colours and notes for VST2 hosts that speak the NKS vendor-specific extension.
// Nothing is sent unless the host announces "NIMKPIVendorSpecificCallbacks" through
// its capability query. Called on the user-interface thread.
class NKSHostNotifier
{
public:
    static constexpr const char* kCapability = "NIMKPIVendorSpecificCallbacks";
    static constexpr std::int32_t kIndexBase = 0x4B490000;
    static constexpr std::int32_t kMessageNote = 19;
    static constexpr std::int32_t kMessageKeyColor = 20;
    static constexpr std::int32_t kMessageByte = 22;

    // inEffect is not owned; either may be null, and then nothing is sent.
    NKSHostNotifier(WrapperLib::IVst2Effect* inEffect, WrapperLib::Vst2HostCallback inCallback);
    virtual ~NKSHostNotifier() = default;

    virtual bool SetKeyColor(std::uint8_t inKey, std::uint8_t inColour);
    virtual bool SendNote(std::uint8_t inKey, std::uint8_t inOn);
    virtual bool SendByte(std::uint8_t inByte);
    // True when the host answered exactly 1.
    virtual bool Send(std::int32_t inMessage, const void* inData, std::int32_t inSize);

    // Raised once the host told the plug-in how it embeds the view.
    void SetViewModeSet(bool inSet) { mViewModeSet = inSet; }
    bool IsViewModeSet() const { return mViewModeSet; }

private:
    WrapperLib::IVst2Effect* mEffect;
    WrapperLib::Vst2HostCallback mCallback;
    bool mViewModeSet = false;
};
} // namespace Brevoni
