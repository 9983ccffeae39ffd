#pragma once

// A preset manager over a parameter wrapper whose "live" parameters are a table in
// the test's hands, with a browser controller that keeps its rows in memory.

#include "common/RecordingPresetBrowser.h"
#include "common/TempFolder.h"
#include "Preset/IPresetManager.h"
#include "basictools/CLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace PresetManagerTesting
{
using namespace Brevoni;
using namespace Brevoni::JuceBrevoniLib;

struct LiveParam
{
    std::string mName;
    int mPart = 0;
    float mValue = 0.0f;
    float mDefault = 0.0f;
};

class TableWrapper : public IPresetParamWrapper
{
public:
    using IPresetParamWrapper::IPresetParamWrapper;

    void BeginLoad() override { mHooks.push_back("load"); }
    void BeginSave() override { mHooks.push_back("save"); }
    void SetParamFromPreset(const PresetData& inPreset, unsigned inId) override
    {
        LiveParam& param = mParams.at(inId);
        const auto stored = inPreset.mParams.find(param.mName);
        param.mValue = stored != inPreset.mParams.end() ? stored->second : param.mDefault;
        mApplied.push_back(inId);
    }
    void StoreParamInPreset(PresetData& ioPreset, unsigned inId) override
    {
        ioPreset.mParams[mParams.at(inId).mName] = mParams.at(inId).mValue;
    }
    std::string GetParamName(unsigned inId) override { return mParams.at(inId).mName; }
    int GetParamPart(unsigned inId) override { return mParams.at(inId).mPart; }
    void GetParamIds(std::vector<unsigned>& outIds, unsigned) override
    {
        outIds.clear();
        for (const auto& [id, param] : mParams)
            outIds.push_back(id);
    }

    std::map<unsigned, LiveParam> mParams;
    std::vector<unsigned> mApplied;
    std::vector<std::string> mHooks;
    bool mFails = false;
};

class TestManager : public IPresetManager
{
public:
    explicit TestManager(bool inWithWrapper = true)
    {
        if (!inWithWrapper)
            return;
        auto wrapper = std::make_unique<TableWrapper>(this);
        mWrapper = wrapper.get();
        SetParamWrapper(std::move(wrapper));
    }

    void SetLoading(bool inStart, int inSlot) override { mLoadingCalls.emplace_back(inStart, inSlot); }
    bool IsSoundDesignMode() const override { return mSoundDesign; }
    PresetData& Current() { return CurrentPreset(); }

    TableWrapper* mWrapper = nullptr;
    std::vector<std::pair<bool, int>> mLoadingCalls;
    bool mSoundDesign = false;
};

class CountingListener : public IPresetManager::IListener
{
public:
    void OnCurrentPresetChanged() override { ++mChanges; }
    void OnPresetToDisplayChanged(const PresetDataId& inId, int inSlot, int inState) override
    {
        mDisplayed.push_back(inId.mName + "/" + std::to_string(inSlot) + "/" + std::to_string(inState));
    }

    int mChanges = 0;
    std::vector<std::string> mDisplayed;
};

class PresetManagerFixture : public ::testing::Test, public CLog::Output
{
protected:
    void SetUp() override
    {
        mRoot = TestSupport::UniqueTempPath("tarsine-presetmanager-");
        std::filesystem::create_directories(mRoot);
        CLog::GetInstance()->mOutput = this;
        mManager = std::make_unique<TestManager>();
        mManager->SetPresetsRoot(mRoot.generic_string());
        auto browser = std::make_unique<TestSupport::RecordingPresetBrowser>();
        mBrowser = browser.get();
        mManager->SetPresetBrowserController(std::move(browser));
        mManager->mWrapper->mParams = {{1, {"Cutoff", 0, 0.25f, 0.5f}},
                                      {2, {"Res", 0, 0.75f, 0.1f}},
                                      {3, {"PROG1_Level", 1, 0.6f, 0.9f}}};
    }
    void TearDown() override
    {
        mManager.reset();
        CLog::GetInstance()->mOutput = nullptr;
        std::error_code ignored;
        std::filesystem::remove_all(mRoot, ignored);
    }
    void Write(const std::string& inLine) override { mLog += inLine + "\n"; }
    bool Logged(const std::string& inText) const { return mLog.find(inText) != std::string::npos; }

    static PresetData Named(const std::string& inName, const std::string& inPack, int inInstrument = 7)
    {
        PresetData preset;
        preset.mId.mName = inName;
        preset.mId.mPack = inPack;
        preset.mId.mInstrumentId = inInstrument;
        return preset;
    }

    std::filesystem::path mRoot;
    std::string mLog;
    std::unique_ptr<TestManager> mManager;
    TestSupport::RecordingPresetBrowser* mBrowser = nullptr;
};
} // namespace PresetManagerTesting
