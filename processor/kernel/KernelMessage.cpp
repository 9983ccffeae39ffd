#include "processor/kernel/KernelMessage.h"

#include "processor/modules/ModulePositionTable.h"

namespace tarsine
{
KernelMessage KernelMessage::Begin(KernelMessageKind inKind, std::int32_t inSizeHint)
{
    KernelMessage message;
    message.mCount = 0;
    message.mKind = inKind;
    message.mSizeHint = inSizeHint;
    return message;
}

KernelMessage KernelMessage::ModuleParameter(int inProgram, int inPosition, int inIndex, std::int16_t inValue,
                                             std::int32_t inTag)
{
    const ModulePosition& position = ModulePositionTable::Get(inPosition);
    const auto tag = static_cast<std::uint32_t>(inTag);
    KernelMessage message = Begin(KernelMessageKind::kModuleParameter, 4);
    message.Append(CommandWord(inProgram, kSetModuleParameter));
    message.Append(static_cast<std::uint16_t>((position.mModuleType << 8) | position.mGroup));
    message.Append(static_cast<std::uint16_t>(((inIndex & 0xFF) << 8) | position.mInstance));
    message.Append(static_cast<std::uint16_t>(inValue));
    message.Append(static_cast<std::uint16_t>(tag & 0xFFFFu));
    message.Append(static_cast<std::uint16_t>(tag >> 16));
    return message;
}

bool KernelMessage::Append(std::uint16_t inWord)
{
    if (mCount < 0 || mCount >= kMaxWords)
        return false;
    mItems[mCount++] = inWord;
    return true;
}
} // namespace tarsine
