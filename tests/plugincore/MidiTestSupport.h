#pragma once

#include "common/TempFolder.h"
#include "LogCapture.h"
#include "MidiAssignment/IMidiAssignmentManager.h"

#include "basictools/CLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace Brevoni::WrapperLib::Testing
{
inline std::string MidiFixture(const std::string& inName)
{
    return std::string(TARSINE_TEST_SOURCE_DIR) + "/fixtures/midi/" + inName;
}

inline std::string ReadWholeFile(const std::string& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A folder of its own, removed with its content when the object goes.
class MidiTempFolder
{
public:
    MidiTempFolder()
    {
        std::random_device random;
        mPath = TestSupport::UniqueTempPath("tarsine-midi-");
        std::filesystem::create_directories(mPath);
    }
    ~MidiTempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    MidiTempFolder(const MidiTempFolder&) = delete;
    MidiTempFolder& operator=(const MidiTempFolder&) = delete;

    std::string Path(const std::string& inName) const { return (mPath / inName).string(); }
    std::string Write(const std::string& inName, const std::string& inContent) const
    {
        std::ofstream(mPath / inName, std::ios::binary) << inContent;
        return Path(inName);
    }
    std::size_t CountEntries() const
    {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(mPath),
                                                      std::filesystem::directory_iterator()));
    }

private:
    std::filesystem::path mPath;
};

// Raises the "internal" channel above "except" for the lifetime of the object, so that
// failed assertions neither log nor throw and the code after them runs; a fresh
// logger afterwards gives every channel its usual threshold back.
class QuietAssertions
{
public:
    QuietAssertions()
    {
        const std::string path = mFolder.Write("log.conf", "internal assert\n");
        ::testing::internal::CaptureStdout();
        CLog::GetInstance()->Configure(path, std::string());
        ::testing::internal::GetCapturedStdout();
    }
    ~QuietAssertions() { CLog::DestroyInstance(); }
    QuietAssertions(const QuietAssertions&) = delete;
    QuietAssertions& operator=(const QuietAssertions&) = delete;

private:
    MidiTempFolder mFolder;
};

// Edits land in "Currently Used" before they are made, as the edit controller's
// overrides do; the owner-side questions answer for this instrument's tables.
class UserEditingManager : public IMidiAssignmentManager
{
public:
    bool IsAftertouchController(int32_t inMidiCC) const override
    {
        return inMidiCC == MidiAssignmentConfig::kAftertouchController;
    }
    bool IsPitchBendController(int32_t inMidiCC) const override
    {
        return inMidiCC == MidiAssignmentConfig::kPitchBendController;
    }
    bool HasTableDimensions(int32_t inNbChannels, int32_t inNbControllersPerChannel) const override
    {
        return inNbChannels == MidiAssignmentConfig::kNbChannels
               && inNbControllersPerChannel == MidiAssignmentConfig::kNbControllersPerChannel;
    }
    bool IsMidiAssignModeOn() const override { return false; }
    uint32_t GetMidiAssignParamId() const override { return 0x80000001u; }
    uint32_t GetMidiAssignmentChangedParamId() const override { return 0x80000004u; }
    std::string GetParameterName(int32_t inParamId) const override { return "Param" + std::to_string(inParamId); }
    std::string GetParameterDisplayName(int32_t inParamId) const override
    {
        return "Parameter " + std::to_string(inParamId);
    }

    void SetMIDICCRelative(bool inRelative, int32_t inMidiCC, int32_t inChannel, bool inControllerSet) override
    {
        SwitchToCurrentlyUsedConfig(inControllerSet);
        MidiConfigManager::SetMIDICCRelative(inRelative, inMidiCC, inChannel, inControllerSet);
    }
    void SetMIDICCRange(float inMin, float inMax, int32_t inMidiCC, int32_t inChannel, bool inControllerSet) override
    {
        SwitchToCurrentlyUsedConfig(inControllerSet);
        MidiConfigManager::SetMIDICCRange(inMin, inMax, inMidiCC, inChannel, inControllerSet);
    }
    bool SetMIDICCAssigned(int32_t inParamId, int32_t inMidiCC, int32_t inChannel, bool inControllerSet) override
    {
        SwitchToCurrentlyUsedConfig(inControllerSet);
        return MidiConfigManager::SetMIDICCAssigned(inParamId, inMidiCC, inChannel, inControllerSet);
    }
};

inline const MidiCCAssignment& CellOf(const MidiAssignmentConfig& inConfig, int32_t inMidiCC, int32_t inChannel)
{
    return inConfig.GetCell(inChannel * MidiAssignmentConfig::kNbControllersPerChannel + inMidiCC);
}

// Every cell of the table that binds a parameter.
inline int CountBoundCells(const MidiAssignmentConfig& inConfig)
{
    int count = 0;
    for (int32_t index = 0; index < MidiAssignmentConfig::kNbAssignableControllers; ++index)
        count += inConfig.GetCell(index).HoldsParam() ? 1 : 0;
    return count;
}
} // namespace Brevoni::WrapperLib::Testing
