#pragma once

#include <string>

namespace Brevoni::WrapperLib
{
// A hardware controller's text display, as the mapping pages write to it; the MIDI
// assignment room implements it.
class IHardwareTextDisplay
{
public:
    virtual ~IHardwareTextDisplay() = default;
    virtual void DisplayText(const std::string& inText) = 0;
};
} // namespace Brevoni::WrapperLib
