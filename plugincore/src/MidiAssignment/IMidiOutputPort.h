#pragma once

#include <cstdint>
#include <vector>

namespace Brevoni::WrapperLib
{
// An open MIDI output device. Closed when the object goes.
class IMidiOutputPort
{
public:
    virtual ~IMidiOutputPort() = default;
    // One complete message, sent at once.
    virtual void SendMessageNow(const std::vector<uint8_t>& inMessage) = 0;
};
} // namespace Brevoni::WrapperLib
