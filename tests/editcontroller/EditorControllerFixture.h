#pragma once

#include "plugincore/DescriptionLoading.h"
#include "VST3/DescriptionFiles.h"
#include "GUI/VozedBaseView.h"
#include "plugincore/HardwareTestSupport.h"
#include "plugincore/LogCapture.h"
#include "EditController/BaseController.h"
#include "common/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
// An initialised controller over a resources folder of the test's own, with the
// editor views it gave out; the views are released and the controller terminated at
// the end.
class EditorControllerFixture : public testing::Test
{
protected:
    // The controller reads the description named after the running binary.
    static inline const std::string kModuleName = DescriptionFiles::GetModuleName();

    explicit EditorControllerFixture(const std::string& inPrefix)
    {
        mResources = TestSupport::UniqueTempPath(inPrefix) / "resources";
        std::filesystem::create_directories(mResources);
        ResetStores();
        Resources::DestroyInstance();
        mDataRoot = std::make_unique<TestSupport::ScopedDataRoot>();
        Resources::GetInstance()->SetResourcesFolder(mResources.string());
    }

    ~EditorControllerFixture() override
    {
        for (Steinberg::IPlugView* view : mViews)
            view->release();
        if (mController != nullptr)
            mController->terminate();
        mController = nullptr;
        mLog.reset();
        std::error_code error;
        std::filesystem::remove_all(mResources.parent_path(), error);
        ResetStores();
    }

    static void ResetStores()
    {
        ProcessorDescriptors::DestroyInstance();
        InstrumentParamDescArray::DestroyInstance();
    }

    void Write(const std::string& inName, const std::string& inText) { std::ofstream(mResources / inName) << inText; }

    // The instrument's description, and its panel unless empty.
    BaseController& MakeController(const std::string& inDescription, const std::string& inPanel)
    {
        Write(std::string(kModuleName) + ".xml", inDescription);
        if (!inPanel.empty())
            Write(std::string(kModuleName) + "_gui.xml", inPanel);
        mController = Steinberg::owned(new BaseController(std::make_unique<FakeMidiOutputDevices>()));
        EXPECT_EQ(mController->initialize(nullptr), Steinberg::kResultOk) << testing::PrintToString(mLog->GetLines());
        return *mController;
    }

    VozedBaseView& OpenView()
    {
        Steinberg::IPlugView* view = mController->createView("editor");
        EXPECT_NE(view, nullptr) << testing::PrintToString(mLog->GetLines());
        mViews.push_back(view);
        return *static_cast<VozedBaseView*>(view);
    }

    std::filesystem::path mResources;
    std::unique_ptr<TestSupport::ScopedDataRoot> mDataRoot;
    std::unique_ptr<LogCapture> mLog = std::make_unique<LogCapture>();
    Steinberg::IPtr<BaseController> mController;
    std::vector<Steinberg::IPlugView*> mViews;
};
} // namespace Brevoni::WrapperLib::Testing
