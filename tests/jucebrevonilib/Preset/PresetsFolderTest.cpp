// The presets folder is the user's, under the data folder: it starts with a copy of the
// factory presets that the resources carry, and takes the user's presets, even when the
// resources are a read-only bundle.
#include "PresetManagerTestSupport.h"

#include "Preset/PresetData.h"
#include "Preset/ProductIdentity.h"
#include "basictools/Resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace
{
using namespace PresetManagerTesting;
namespace fs = std::filesystem;

std::string Read(const fs::path& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class ReadOnlyBundlePresets : public PresetManagerFixture
{
protected:
    void SetUp() override
    {
        PresetManagerFixture::SetUp();
        // The data root is read when the resource search is built.
        Resources::DestroyInstance();
        mDataRoot = std::make_unique<TestSupport::ScopedDataRoot>();
        mResources = mRoot / "bundle" / "Contents" / "Resources";
        const fs::path factory = mResources / "preset" / "Tarsine Synth3" / "Factory" / "Factory";
        fs::create_directories(factory);
        std::ofstream(factory / "Default") << "factory default";
        RunChmod("a-w");
        Resources::GetInstance()->SetResourcesFolder(mResources.string());
    }
    void TearDown() override
    {
        RunChmod("u+w");
        Resources::DestroyInstance();
        mDataRoot.reset();
        PresetManagerFixture::TearDown();
    }

    void RunChmod(const std::string& inMode) const
    {
        const std::string command = "chmod -R " + inMode + " '" + (mRoot / "bundle").string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    std::unique_ptr<TestSupport::ScopedDataRoot> mDataRoot;
    fs::path mResources;
};
} // namespace

TEST_F(ReadOnlyBundlePresets, TheUserFolderGetsTheFactoryPresetsAndTakesTheUsersOwn)
{
    const fs::path presets = GetPresetsFolder();
    EXPECT_EQ(presets, mDataRoot->GetPath() / "Brevoni" / "Presets");
    EXPECT_EQ(Read(presets / "Tarsine Synth3" / "Factory" / "Factory" / "Default"), "factory default");

    mManager->SetPresetsRoot(presets.string());
    PresetData request = Named("Mine", "Mine");
    ASSERT_TRUE(mManager->Save(request, 0)) << mLog;
    PresetData stored;
    const fs::path saved = presets / GetInstrumentFullName(7) / "User" / "Mine" / "Mine";
    ASSERT_TRUE(PresetData::ReadPresetFile(saved.string(), stored, false, false)) << mLog;
    EXPECT_EQ(stored.mId.mName, "Mine");
    // The bundle holds what it held.
    size_t bundleFiles = 0;
    for (const auto& entry : fs::recursive_directory_iterator(mRoot / "bundle"))
        bundleFiles += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(bundleFiles, 1u);
}
