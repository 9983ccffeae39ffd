#pragma once

// An initialised edit controller of the test instrument, for the tests of what the
// panel's widgets bind to: its resources, user data and log are the test's own.

#include "plugincore/DescriptionLoading.h"
#include "VST3/DescriptionFiles.h"
#include "plugincore/HardwareTestSupport.h"
#include "plugincore/LogCapture.h"
#include "EditController/BaseController.h"
#include "ParamActions/PresetManager.h"
#include "common/RecordingPresetBrowser.h"
#include "common/TempFolder.h"

#include "DeclarativeUI/smart/IViewControlled.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
// Lets the controller's message thread take what was posted meanwhile, ioLock let go
// for that time: an action's gestures end once the action is over. False when the
// message thread did not answer.
inline bool DeliverPosted(std::optional<juce::MessageManagerLock>& ioLock)
{
    ioLock.reset();
    // Posted after everything posted before it, so delivered after it.
    juce::WaitableEvent delivered;
    juce::MessageManager::callAsync([&delivered] { delivered.signal(); });
    const bool done = delivered.wait(10000);
    ioLock.emplace();
    return done;
}

// What the host's component handler was asked to begin and end.
class GestureHandler : public Steinberg::Vst::IComponentHandler
{
public:
    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID inId) override
    {
        mCalls.push_back({"begin", inId});
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue) override
    {
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID inId) override
    {
        mCalls.push_back({"end", inId});
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void** outObject) override
    {
        *outObject = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    std::vector<std::pair<std::string, Steinberg::Vst::ParamID>> mCalls;
};

// The controller without the preset database's browser.
class PanelController : public BaseController
{
public:
    PanelController() : BaseController(std::make_unique<FakeMidiOutputDevices>()) {}
    void CreatePresetBrowserController(const std::string&, const std::vector<std::string>&, bool) override
    {
        GetPresetManager()->SetPresetBrowserController(std::make_unique<TestSupport::RecordingPresetBrowser>());
    }
};

// A widget's binding that records what its controllers tell it; the value text that
// sliders would format is set by the test.
class RecordingView : public JuceBrevoniLib::DeclarativeUI::IViewControlled
{
public:
    using IViewControlled::IViewControlled;

    void ParamChanged(uint32_t inId) override { mRefreshed.push_back(inId); }
    void ParamChangedWithValue(uint32_t inId, float inValue) override { mPositions.push_back({inId, inValue}); }
    std::string GetValueString(uint32_t) override { return mValueString; }

    std::vector<uint32_t> mRefreshed;
    std::vector<std::pair<uint32_t, float>> mPositions;
    std::string mValueString = "0";
};

class PanelControllerTest : public testing::Test
{
protected:
    // The controller reads the description named after the running binary.
    static inline const std::string kModuleName = DescriptionFiles::GetModuleName();

    PanelControllerTest() : mRoot(TestSupport::UniqueTempPath("tarsine-panel-")), mResources(mRoot / "resources")
    {
        std::filesystem::create_directories(mResources);
        ResetStores();
        Resources::DestroyInstance();
        mDataRoot = std::make_unique<TestSupport::ScopedDataRoot>();
        Resources::GetInstance()->SetResourcesFolder(mResources.string());
        Write("log.conf", "gui debug\ninternal debug\nmidi notice\n");
        testing::internal::CaptureStdout();
        CLog::GetInstance()->Configure((mResources / "log.conf").string(), std::string());
        testing::internal::GetCapturedStdout();
    }

    ~PanelControllerTest() override
    {
        if (mController)
            mController->terminate();
        mController = nullptr;
        std::error_code error;
        std::filesystem::remove_all(mRoot, error);
        ResetStores();
    }

    static void ResetStores()
    {
        ProcessorDescriptors::DestroyInstance();
        InstrumentParamDescArray::DestroyInstance();
    }

    void Write(const std::string& inName, const std::string& inText)
    {
        std::filesystem::create_directories((mResources / inName).parent_path());
        std::ofstream(mResources / inName) << inText;
    }

    // Initialised with the description, connected to the gesture handler.
    PanelController& MakeController(const Description& inDescription, Steinberg::FUnknown* inHostContext = nullptr)
    {
        Write(std::string(kModuleName) + ".xml", inDescription.Text());
        Write(std::string(kModuleName) + "_gui.xml", "<?xml version=\"1.0\"?><rootnode><database/></rootnode>");
        mController = owned(new PanelController());
        EXPECT_EQ(mController->initialize(inHostContext), Steinberg::kResultOk) << testing::PrintToString(mLog.GetLines());
        mController->setComponentHandler(&mHandler);
        return *mController;
    }

    uint32_t Id(const std::string& inName, uint32_t inSlot = 0) const
    {
        uint32_t index = 0;
        EXPECT_TRUE(mController->mParamDescProxy.GetDescriptorIndexFromName(inSlot, inName, index)) << inName;
        return ParamIds::MakeParamId(inSlot, ParamIds::WithoutInternalFlag(index), ParamIds::IsInternalParam(index));
    }

    float FloatOf(uint32_t inId) const { return mController->GetParamInterface(inId).GetValue()->GetFloat(); }

    std::filesystem::path mRoot;
    std::filesystem::path mResources;
    std::unique_ptr<TestSupport::ScopedDataRoot> mDataRoot;
    LogCapture mLog;
    GestureHandler mHandler;
    Steinberg::IPtr<PanelController> mController;
};
} // namespace Brevoni::WrapperLib::Testing
