#include "processor/NKSHostNotifier.h"

namespace Brevoni::Processor
{
void NKSHostNotifier::NotifyKeyColour(int inKey, int inColour)
{
    const std::uint8_t data[2] = {static_cast<std::uint8_t>(inKey), static_cast<std::uint8_t>(inColour)};
    Send(kKeyColourMessage, data, sizeof(data));
}

void NKSHostNotifier::NotifyByte(int inByte)
{
    const auto data = static_cast<std::uint8_t>(inByte);
    Send(kByteMessage, &data, sizeof(data));
}
} // namespace Brevoni::Processor
