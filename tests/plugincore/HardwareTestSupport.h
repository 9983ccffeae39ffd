#pragma once

#include "LogCapture.h"
#include "MidiTestSupport.h"
#include "MidiAssignment/IMidiOutputDevices.h"
#include "MidiAssignment/IOutputMidiClock.h"
#include "MidiAssignment/OutputMidiManager.h"
#include "MidiAssignment/SysExManufacturerId.h"
#include "Params/ParamInterface.h"
#include "Params/ParamValue.h"

#include "basictools/CLog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
using Frame = std::vector<uint8_t>;

inline std::string HardwareFixture(const std::string& inName)
{
    return std::string(TARSINE_TEST_SOURCE_DIR) + "/fixtures/hardware/" + inName;
}

// A frame with the maker's identifier after its first byte: tests write F0 M M M ...
// without spelling the identifier out.
inline Frame SysEx(std::initializer_list<uint8_t> inAfterId)
{
    Frame frame{0xF0, kSysExManufacturerId[0], kSysExManufacturerId[1], kSysExManufacturerId[2]};
    frame.insert(frame.end(), inAfterId);
    return frame;
}

// What went out of every port the fake devices opened, in order.
struct SentFrames
{
    std::vector<Frame> mFrames;
};

class RecordingPort : public IMidiOutputPort
{
public:
    explicit RecordingPort(std::shared_ptr<SentFrames> inSent) : mSent(std::move(inSent)) {}
    void SendMessageNow(const std::vector<uint8_t>& inMessage) override { mSent->mFrames.push_back(inMessage); }

private:
    std::shared_ptr<SentFrames> mSent;
};

// Devices as a test declares them; remembers which positions were opened.
class FakeMidiOutputDevices : public IMidiOutputDevices
{
public:
    std::vector<std::string> GetDeviceNames() override { return mNames; }
    std::unique_ptr<IMidiOutputPort> OpenDevice(int inPosition) override
    {
        mOpenedPositions.push_back(inPosition);
        return std::make_unique<RecordingPort>(mSent);
    }

    std::vector<std::string> mNames;
    std::vector<int> mOpenedPositions;
    std::shared_ptr<SentFrames> mSent = std::make_shared<SentFrames>();
};

// Time only moves when a test moves it (or a pause passes).
class FakeOutputMidiClock : public IOutputMidiClock
{
public:
    static constexpr int64_t kMillisecond = 1000000;

    int64_t NowNanoseconds() override { return mNow; }
    void Pause(std::chrono::milliseconds inDuration) override
    {
        ++mPauses;
        mNow += inDuration.count() * kMillisecond;
    }
    void Advance(int64_t inMilliseconds) { mNow += inMilliseconds * kMillisecond; }

    int64_t mNow = 10000 * kMillisecond;
    int mPauses = 0;
};

// A live parameter reduced to what the hardware output reads.
class FakeParam : public ParamInterface
{
public:
    FakeParam(uint32_t inId, ParamValue inValue, size_t inNbItems = 0)
        : mId(inId), mValue(std::move(inValue)), mNbItems(inNbItems)
    {
    }
    void AddListener(IParamListener*) override {}
    bool RemoveListener(IParamListener*) override { return true; }
    const ParamValue* GetValue() override { return &mValue; }
    std::string GetName() const override { return "Param" + std::to_string(mId); }
    uint32_t GetId() const override { return mId; }
    float GetNormalizedValue() const override { return mValue.IsFloat() ? mValue.GetFloat() : 0.0f; }
    int32_t GetType() const override { return mNbItems > 0 ? 1 : 0; }
    size_t GetNbItems() const override { return mNbItems; }

    uint32_t mId;
    ParamValue mValue;
    size_t mNbItems;
};

// Parameters by name and id, as the edit controller would resolve and look them up.
// Adding an id again replaces its parameter.
class FakeParams
{
public:
    FakeParam& Add(const std::string& inName, uint32_t inId, float inValue, size_t inNbItems = 0)
    {
        mIds[inName] = inId;
        std::unique_ptr<FakeParam>& param = mParams[inId];
        param = std::make_unique<FakeParam>(inId, ParamValue(inValue), inNbItems);
        return *param;
    }
    MidiNameResolver Resolver() const
    {
        return [this](const std::string& inName)
        {
            const auto found = mIds.find(inName);
            return found != mIds.end() ? static_cast<int32_t>(found->second) : -1;
        };
    }
    OutputMidiManager::ParamObjectLookup Lookup()
    {
        return [this](uint32_t inId) -> ParamInterface*
        {
            const auto found = mParams.find(inId);
            return found != mParams.end() ? found->second.get() : nullptr;
        };
    }
    uint32_t IdOf(const std::string& inName) const { return mIds.at(inName); }

private:
    std::map<std::string, uint32_t> mIds;
    std::map<uint32_t, std::unique_ptr<FakeParam>> mParams;
};

// A manager on fake devices and a fake clock, both kept reachable.
struct HardwareRig
{
    explicit HardwareRig(OutputMidiManager::ParamObjectLookup inLookup = {})
    {
        auto devices = std::make_unique<FakeMidiOutputDevices>();
        auto clock = std::make_unique<FakeOutputMidiClock>();
        mDevices = devices.get();
        mClock = clock.get();
        mManager = std::make_unique<OutputMidiManager>(std::move(inLookup), std::move(devices), std::move(clock));
    }
    std::vector<Frame>& Sent() { return mDevices->mSent->mFrames; }

    FakeMidiOutputDevices* mDevices = nullptr;
    FakeOutputMidiClock* mClock = nullptr;
    std::unique_ptr<OutputMidiManager> mManager;
};

// Lets channel "midi" through from debug up while it lives; a fresh logger afterwards
// gives every channel its usual threshold back.
class MidiDebugLog
{
public:
    MidiDebugLog()
    {
        const std::string path = mFolder.Write("log.conf", "midi debug\n");
        ::testing::internal::CaptureStdout();
        CLog::GetInstance()->Configure(path, std::string());
        ::testing::internal::GetCapturedStdout();
    }
    ~MidiDebugLog() { CLog::DestroyInstance(); }
    MidiDebugLog(const MidiDebugLog&) = delete;
    MidiDebugLog& operator=(const MidiDebugLog&) = delete;

private:
    MidiTempFolder mFolder;
};
} // namespace Brevoni::WrapperLib::Testing
