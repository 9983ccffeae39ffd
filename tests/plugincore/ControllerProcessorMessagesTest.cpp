#include "LogCapture.h"
#include "VST3/ControllerProcessorMessages.h"
#include "VST3/MessageAttributeList.h"
#include "VST3/WrapperMessage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace Brevoni::WrapperLib
{
namespace
{
using namespace Steinberg;
namespace Messages = ControllerProcessorMessages;

class ControllerProcessorMessagesTest : public testing::Test
{
protected:
    IPtr<WrapperMessage> NewMessage(const char* inId = Messages::kMessageId)
    {
        IPtr<WrapperMessage> message = owned(new WrapperMessage());
        if (inId != nullptr)
            message->setMessageID(inId);
        return message;
    }

    IPtr<WrapperMessage> WithBinary(const char* inAttribute, const std::vector<uint8_t>& inBytes)
    {
        IPtr<WrapperMessage> message = NewMessage();
        message->getAttributes()->setBinary(inAttribute, inBytes.data(), static_cast<uint32>(inBytes.size()));
        return message;
    }

    Testing::LogCapture mLog;
    IPtr<MessageAttributeList> mScratch = owned(new MessageAttributeList());
};

TEST_F(ControllerProcessorMessagesTest, AFloatForParameter12TravelsAsTwelveBytes)
{
    IPtr<WrapperMessage> message = NewMessage(nullptr);
    const float half = 0.5f;
    ASSERT_TRUE(Messages::SendInternalParamMessage(12, &half, sizeof(half), message, mScratch));
    EXPECT_STREQ(message->getMessageID(), "brevoniwrapperlibmsg");

    const void* binary = nullptr;
    uint32 size = 0;
    ASSERT_EQ(message->getAttributes()->getBinary("setInternalParam", binary, size), kResultOk);
    std::vector<uint8_t> expected = {0x0C, 0, 0, 0, 0x04, 0, 0, 0, 0, 0, 0, 0};
    std::memcpy(expected.data() + 8, &half, 4);
    EXPECT_EQ(std::vector<uint8_t>(static_cast<const uint8_t*>(binary), static_cast<const uint8_t*>(binary) + size),
              expected);

    int32_t id = 0;
    const void* data = nullptr;
    uint64_t dataSize = 0;
    ASSERT_TRUE(Messages::ReadInternalParamMessage(message, &id, &data, &dataSize));
    EXPECT_EQ(id, 12);
    EXPECT_EQ(dataSize, 4u);
    float decoded = 0.0f;
    std::memcpy(&decoded, data, 4);
    EXPECT_EQ(decoded, half);
}

TEST_F(ControllerProcessorMessagesTest, RefusesWhatItCannotTrust)
{
    struct Case
    {
        const char* mName;
        IPtr<WrapperMessage> mMessage;
        const char* mLogged;
    };
    const std::vector<uint8_t> sizeSaysEight = {1, 0, 0, 0, 8, 0, 0, 0, 1, 2, 3, 4};
    const Case cases[] = {
        {"no id", NewMessage(nullptr), "this message has no id"},
        {"another id", NewMessage("TextMessage"), "the msg id received is not correct"},
        {"no attribute", NewMessage(), nullptr},
        {"size field says 8, 4 bytes follow", WithBinary("setInternalParam", sizeSaysEight), "incoherent data sizes "},
        {"shorter than the header", WithBinary("setInternalParam", {1, 0, 0}), "incoherent data sizes "},
    };
    for (const Case& entry : cases)
    {
        mLog.Clear();
        int32_t id = -1;
        const void* data = nullptr;
        uint64_t size = 0;
        EXPECT_FALSE(Messages::ReadInternalParamMessage(entry.mMessage, &id, &data, &size)) << entry.mName;
        EXPECT_EQ(id, -1) << entry.mName;
        if (entry.mLogged != nullptr)
            EXPECT_TRUE(mLog.Contains(entry.mLogged)) << entry.mName;
    }
    EXPECT_FALSE(Messages::ReadInternalParamMessage(nullptr, nullptr, nullptr, nullptr));
}

TEST_F(ControllerProcessorMessagesTest, ControllerLinkIsExactlyEightBytes)
{
    IPtr<WrapperMessage> message = NewMessage(nullptr);
    ASSERT_TRUE(Messages::WriteControllerLink(0, message));
    uint64_t address = 1234;
    ASSERT_TRUE(Messages::ReadControllerLink(message, &address));
    EXPECT_EQ(address, 0u) << "eight zero bytes are accepted: no mapping manager";

    for (const std::vector<uint8_t>& wrongLength : {std::vector<uint8_t>(4, 1), std::vector<uint8_t>(16, 1)})
    {
        address = 1234;
        EXPECT_FALSE(Messages::ReadControllerLink(WithBinary("ContToProc", wrongLength), &address));
        EXPECT_EQ(address, 1234u) << "nothing is written on refusal";
    }
}
} // namespace
} // namespace Brevoni::WrapperLib
