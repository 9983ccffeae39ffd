#pragma once

// A kernel that only collects what modules report, for module tests that do
// not need a whole engine.
#include "processor/kernel/KernelBase.h"

#include <cstdint>
#include <cstring>
#include <deque>
#include <vector>

namespace tarsine::test
{
struct Notification
{
    int mProgramNumber;
    int mGroup;
    int mModuleType;
    int mInstance;
    int mSubIndex;
    std::vector<std::uint8_t> mPayload;
    // The block in which it was posted (as counted by the test).
    int mBlock;

    std::int32_t Word(int inIndex) const
    {
        std::int32_t word = 0;
        std::memcpy(&word, mPayload.data() + 4 * inIndex, sizeof(word));
        return word;
    }
};

class NotificationRecorder : public KernelBase
{
public:
    std::uint8_t* AllocateEvent(int inSize) override
    {
        if (mFull)
            return nullptr;
        return mRecords.emplace_back(static_cast<std::size_t>(inSize)).data();
    }

    // Every notification posted so far, decoded from the event records.
    std::vector<Notification> Take()
    {
        std::vector<Notification> taken;
        for (std::size_t index = 0; index < mRecords.size(); ++index)
        {
            const std::vector<std::uint8_t>& record = mRecords[index];
            if (record.size() < kNotificationHeaderSize || record[0] != kNotificationEvent)
                continue;
            std::uint16_t size = 0;
            std::memcpy(&size, record.data() + 6, sizeof(size));
            taken.push_back({record[1], record[2], record[3], record[4], record[5],
                             std::vector<std::uint8_t>(record.begin() + kNotificationHeaderSize,
                                                       record.begin() + kNotificationHeaderSize + size),
                             mBlocks[index]});
        }
        mRecords.clear();
        mBlocks.clear();
        return taken;
    }

    // Marks the records posted since the last call as belonging to inBlock.
    void EndBlock(int inBlock)
    {
        mBlocks.resize(mRecords.size(), inBlock);
    }

    bool mFull = false;

protected:
    int InterpretMessage(const std::uint16_t*, int) override { return 0; }

private:
    std::deque<std::vector<std::uint8_t>> mRecords;
    std::vector<int> mBlocks;
};
} // namespace tarsine::test
