#pragma once

#include <cstdint>
#include <string>

namespace Brevoni::WrapperLib
{
// What the mapping manager and the hardware display ask of the preset browser
// controller.
class IPresetBrowserController
{
public:
    virtual ~IPresetBrowserController() = default;

    // 0 off, 1 or 2: the slot the next loaded preset goes to.
    virtual int32_t GetHotswapSlot() const = 0;
    // A slot-select button of the hardware (slot 0 to 2). False when refused; the text
    // is what the hardware display should show for the resulting slot.
    virtual bool SelectSlotFromHardware(int32_t inSlot, std::string& outText) = 0;
    // Category, ":", a line feed and the current preset's name; empty when none.
    virtual std::string GetHardwareDisplayText() = 0;
    virtual std::string GetHardwareBrowseText(int32_t inBrowsePosition) = 0;
    virtual int32_t GetBrowsePosition() const = 0;
    // Whether the current preset, rather than a browse position, is to be shown.
    virtual bool IsCurrentPresetShown() const = 0;
};
} // namespace Brevoni::WrapperLib
