#pragma once

#include "IMidiOutputPort.h"

#include <memory>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib
{
// The MIDI output devices present on the machine.
class IMidiOutputDevices
{
public:
    virtual ~IMidiOutputDevices() = default;
    // The names in the system's order; the list a later OpenDevice counts in.
    virtual std::vector<std::string> GetDeviceNames() = 0;
    // The device at that position of the last GetDeviceNames list; null when it cannot
    // be opened (gone meanwhile, or no such position).
    virtual std::unique_ptr<IMidiOutputPort> OpenDevice(int inPosition) = 0;
};
} // namespace Brevoni::WrapperLib
