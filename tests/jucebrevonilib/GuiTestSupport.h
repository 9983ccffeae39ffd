#pragma once

#include "look/AColour.h"
#include "look/AFont.h"
#include "look/ALookAndFeel.h"
#include "look/BrevoniImageManager.h"

#include "basictools/CLog.h"
#include "basictools/Resources.h"
#include "common/SolidPicture.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace TestSupport
{
// A folder of its own for the running test, emptied first and removed afterwards.
class ScratchFolder
{
public:
    ScratchFolder()
    {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        mPath = std::filesystem::path(TARSINE_TEST_BINARY_DIR) / "scratch"
                / (std::string(test->test_suite_name()) + "." + test->name());
        std::filesystem::remove_all(mPath);
        std::filesystem::create_directories(mPath);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }

    // Ends with "/", as resource folders do.
    std::string Folder() const { return mPath.string() + "/"; }

    std::string WriteFile(const std::string& inRelativePath, const std::string& inBytes) const
    {
        const std::filesystem::path path = mPath / inRelativePath;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << inBytes;
        return path.string();
    }

    std::string WritePng(const std::string& inRelativePath, int inWidth, int inHeight,
                         juce::Colour inColour = juce::Colours::red) const
    {
        const std::filesystem::path path = mPath / inRelativePath;
        TestSupport::WriteSolidPng(path, inWidth, inHeight, inColour);
        return path.string();
    }

private:
    std::filesystem::path mPath;
};

// The interface singletons start afresh for every test, with the resource search
// pointing at a folder of the test's choice and the interface's log lines let through.
class InterfaceTest : public testing::Test
{
protected:
    InterfaceTest()
    {
        Brevoni::CLog::GetInstance()->Configure(std::string(TARSINE_TEST_SOURCE_DIR) + "/fixtures/interface-log.conf",
                                                "");
        UseResources(TARSINE_RESOURCES_DIR);
    }

    ~InterfaceTest() override
    {
        using namespace Brevoni::JuceBrevoniLib;
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
        ALookAndFeel::DestroyInstance();
        AColour::DestroyInstance();
        AFont::DestroyInstance();
        BrevoniImageManager::DestroyInstance();
        Brevoni::Resources::GetInstance()->SetResourcesFolder("");
        Brevoni::CLog::GetInstance()->Configure("", "");
    }

    static void UseResources(const std::string& inFolder)
    {
        Brevoni::Resources::GetInstance()->SetResourcesFolder(inFolder);
    }

    // Runs the message loop until the condition holds, for 10 seconds at most.
    template <typename Condition>
    static bool RunUntil(Condition inCondition)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!inCondition() && std::chrono::steady_clock::now() < deadline)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
        return inCondition();
    }

    // A fresh image of that size, cleared to transparent black.
    static juce::Image Canvas(int inWidth, int inHeight)
    {
        return juce::Image(juce::Image::ARGB, inWidth, inHeight, true);
    }
};
} // namespace TestSupport
