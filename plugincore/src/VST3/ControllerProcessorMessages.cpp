#include "VST3/ControllerProcessorMessages.h"

#include "basictools/CLog.h"

#include <cstring>
#include <limits>
#include <vector>

namespace Brevoni::WrapperLib::ControllerProcessorMessages
{
using namespace Steinberg;

Vst::IAttributeList* CheckWrapperMessage(Vst::IMessage* inMessage)
{
    if (inMessage == nullptr)
        return nullptr;
    const FIDString id = inMessage->getMessageID();
    if (id == nullptr)
    {
        BREVONI_LOG("message", CLog::kError, "this message has no id");
        return nullptr;
    }
    if (std::strcmp(id, kMessageId) != 0)
    {
        BREVONI_LOG("message", CLog::kError, "the msg id received is not correct");
        return nullptr;
    }
    Vst::IAttributeList* attributes = inMessage->getAttributes();
    if (attributes == nullptr)
        BREVONI_LOG("message", CLog::kError, "could not retrive attributes");
    return attributes;
}

bool ReadInternalParamMessage(Vst::IMessage* inMessage, std::int32_t* outId, const void** outData,
                              std::uint64_t* outSize)
{
    Vst::IAttributeList* attributes = CheckWrapperMessage(inMessage);
    if (attributes == nullptr)
        return false;
    const void* binary = nullptr;
    uint32 binarySize = 0;
    if (attributes->getBinary(kInternalParamAttribute, binary, binarySize) != kResultOk)
    {
        BREVONI_LOG("internal", CLog::kInfo,
                    "get binary of vst3 message to processor failed, maybe no attribute of this type ");
        return false;
    }
    // A peer that is not ours may send anything: never read past what it gave.
    if (binary == nullptr || binarySize < kHeaderSize)
    {
        BREVONI_LOG("message", CLog::kError, "incoherent data sizes " << BREVONI_NAMED_VALUE(binarySize));
        return false;
    }
    std::int32_t id = 0;
    std::uint32_t storedCount = 0;
    std::memcpy(&id, binary, sizeof(id));
    std::memcpy(&storedCount, static_cast<const std::uint8_t*>(binary) + 4, sizeof(storedCount));
    const std::uint64_t size = binarySize - kHeaderSize;
    if (storedCount != size)
    {
        BREVONI_LOG("message", CLog::kError,
                    "incoherent data sizes " << "\n[LOG] ## size = " << size << "\n[LOG] ## uintdata[1] = "
                                             << storedCount << "\n[LOG] ## paramid = " << id);
        return false;
    }
    *outId = id;
    *outData = static_cast<const std::uint8_t*>(binary) + kHeaderSize;
    *outSize = size;
    return true;
}

bool SendInternalParamMessage(std::int32_t inId, const void* inData, std::uint64_t inSize, Vst::IMessage* ioMessage,
                              Vst::IAttributeList* inScratch)
{
    if (ioMessage == nullptr || inScratch == nullptr || (inData == nullptr && inSize > 0) ||
        inSize > std::numeric_limits<std::uint32_t>::max() - kHeaderSize)
        return false;
    ioMessage->setMessageID(kMessageId);
    Vst::IAttributeList* attributes = ioMessage->getAttributes();
    if (attributes == nullptr)
    {
        BREVONI_LOG("message", CLog::kError, "could not retrive attributes");
        return false;
    }
    std::vector<std::uint8_t> buffer(kHeaderSize + inSize);
    const auto count = static_cast<std::uint32_t>(inSize);
    std::memcpy(buffer.data(), &inId, sizeof(inId));
    std::memcpy(buffer.data() + 4, &count, sizeof(count));
    if (inSize > 0)
        std::memcpy(buffer.data() + kHeaderSize, inData, inSize);

    const void* staged = nullptr;
    uint32 stagedSize = 0;
    if (inScratch->setBinary(kInternalParamAttribute, buffer.data(), static_cast<uint32>(buffer.size())) != kResultOk ||
        inScratch->getBinary(kInternalParamAttribute, staged, stagedSize) != kResultOk ||
        attributes->setBinary(kInternalParamAttribute, staged, stagedSize) != kResultOk)
    {
        BREVONI_LOG("internal", CLog::kError, "set binary of vst3 message to processor failed: ");
        return false;
    }
    return true;
}

bool MarkHostValue(Vst::IMessage* ioMessage)
{
    Vst::IAttributeList* attributes = ioMessage != nullptr ? ioMessage->getAttributes() : nullptr;
    return attributes != nullptr && attributes->setInt(kHostValueAttribute, 1) == kResultOk;
}

bool IsHostValue(Vst::IMessage* inMessage)
{
    Vst::IAttributeList* attributes = inMessage != nullptr ? inMessage->getAttributes() : nullptr;
    int64 mark = 0;
    return attributes != nullptr && attributes->getInt(kHostValueAttribute, mark) == kResultOk && mark == 1;
}

bool ReadControllerLink(Vst::IMessage* inMessage, std::uint64_t* outAddress)
{
    Vst::IAttributeList* attributes = CheckWrapperMessage(inMessage);
    if (attributes == nullptr)
        return false;
    const void* binary = nullptr;
    uint32 binarySize = 0;
    // Only the exact width of an address is taken: anything else would be read past
    // its end or leave part of the address unwritten.
    if (attributes->getBinary(kControllerLinkAttribute, binary, binarySize) == kResultOk && binary != nullptr &&
        binarySize == kControllerLinkSize)
    {
        std::memcpy(outAddress, binary, kControllerLinkSize);
        return true;
    }
    BREVONI_LOG("internal", CLog::kInfo,
                "get binary of ControllerToProcessor message failed, maybe no attribute of this type ");
    return false;
}

bool WriteControllerLink(std::uint64_t inAddress, Vst::IMessage* ioMessage)
{
    if (ioMessage == nullptr)
        return false;
    ioMessage->setMessageID(kMessageId);
    Vst::IAttributeList* attributes = ioMessage->getAttributes();
    return attributes != nullptr &&
           attributes->setBinary(kControllerLinkAttribute, &inAddress, kControllerLinkSize) == kResultOk;
}

bool ReadRestoredState(Vst::IMessage* inMessage, const void** outData, std::uint32_t* outSize)
{
    Vst::IAttributeList* attributes = CheckWrapperMessage(inMessage);
    const void* binary = nullptr;
    uint32 binarySize = 0;
    if (attributes == nullptr || attributes->getBinary(kRestoredStateAttribute, binary, binarySize) != kResultOk ||
        binary == nullptr)
        return false;
    *outData = binary;
    *outSize = binarySize;
    return true;
}

bool WriteRestoredState(const void* inData, std::uint32_t inSize, Vst::IMessage* ioMessage)
{
    if (ioMessage == nullptr || inData == nullptr)
        return false;
    ioMessage->setMessageID(kMessageId);
    Vst::IAttributeList* attributes = ioMessage->getAttributes();
    return attributes != nullptr && attributes->setBinary(kRestoredStateAttribute, inData, inSize) == kResultOk;
}
} // namespace Brevoni::WrapperLib::ControllerProcessorMessages
