#include "processor/NKSHostNotifier.h"

namespace Brevoni::Processor
{
bool NKSHostNotifier::NotifyKeyColour(int inKey, int inColour)
{
    const std::uint8_t data[2] = {static_cast<std::uint8_t>(inKey), static_cast<std::uint8_t>(inColour)};
    return Send(kKeyColourMessage, data, sizeof(data));
}

bool NKSHostNotifier::NotifyNote(int inKey, int inOn)
{
    const std::uint8_t data[2] = {static_cast<std::uint8_t>(inKey), static_cast<std::uint8_t>(inOn)};
    return Send(kNoteMessage, data, sizeof(data));
}

bool NKSHostNotifier::NotifyByte(int inByte)
{
    const auto data = static_cast<std::uint8_t>(inByte);
    return Send(kByteMessage, &data, sizeof(data));
}
} // namespace Brevoni::Processor
