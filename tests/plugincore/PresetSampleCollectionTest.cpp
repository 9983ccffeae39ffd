// Sample files travelling in the plug-in's preset bundles: the preset manager asks
// its controller, which collects them as the preset's instrument describes them.
#include "common/TempFolder.h"
#include "Preset/samples/ISamplesManager.h"
#include "Preset/archives/PresetBundle.h"
#include "Preset/ProductIdentity.h"
#include "ParamActions/IPresetController.h"
#include "ParamActions/PresetManager.h"
#include "ParamActions/PresetSampleCollection.h"
#include "basictools/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace Brevoni;
using namespace Brevoni::JuceBrevoniLib;
using Brevoni::WrapperLib::IPresetController;
using Brevoni::WrapperLib::PresetManager;
using Brevoni::WrapperLib::PresetSampleCollection;
namespace fs = std::filesystem;

namespace
{
// Another instrument of the maker, known here only through its actions file, which
// gives it samples.
constexpr int32_t kSampler = 1;

std::string ReadFile(const fs::path& inPath)
{
    std::ifstream in(inPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& inPath, const std::string& inContent)
{
    fs::create_directories(inPath.parent_path());
    std::ofstream(inPath, std::ios::binary) << inContent;
}

std::string Reference(const std::string& inPath)
{
    ISamplesManager::AudioSample sample;
    sample.SetPath(inPath);
    return SaveAudioSampleToString(sample);
}

std::string ReferencedPath(const PresetData& inPreset)
{
    return ISamplesManager::AudioSample(inPreset.mStringParams.at("Sample1")).GetPath();
}

// What the edit controller does with the preset manager's sample requests.
class CollectingController : public IPresetController
{
public:
    void PostParamMessage(int, int32_t, int32_t, float) override {}
    void LoadSlotParameterFile(unsigned, int) override {}
    void CollectPresetSamplesToExport(PresetData& ioPreset, std::vector<FileToExport>& ioFiles) override
    {
        mCollection.CollectPresetSamplesToExport(ioPreset, ioFiles);
    }
    void CollectPresetSamplesToImport(PresetData& ioPreset, std::vector<FileToImport>& ioFiles) override
    {
        mCollection.CollectPresetSamplesToImport(ioPreset, ioFiles);
    }

    PresetSampleCollection mCollection;
};

class PresetSampleCollectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mResources = TestSupport::UniqueTempPath("tarsine-sampler-resources-");
        WriteFile(mResources / (GetInstrumentFullName(kSampler) + "_actions.xml"),
                  "<rootnode><samplesmanager><indexer param=\"SampleRoots\" extension=\".wav\"/>"
                  "<sample param=\"Sample1\" processor_param=\"Sample1Path\"/></samplesmanager></rootnode>");
        Resources::GetInstance()->SetResourcesFolder(mResources.string() + "/");
        mManager = std::make_unique<PresetManager>(nullptr, &mController);
    }
    void TearDown() override
    {
        mManager.reset();
        fs::remove_all(mResources);
    }

    // The sampler's samples folder on the machine whose data folder is active.
    static fs::path SamplesFolder() { return fs::path(GetBundleFilesRoot()) / GetInstrumentFullName(kSampler); }

    static PresetData SamplerPreset(int32_t inInstrument, const std::string& inSample)
    {
        PresetData preset;
        preset.mId.mName = "Warm Pad";
        preset.mId.mPack = "Keys";
        preset.mId.mInstrumentId = inInstrument;
        preset.mStringParams["Sample1"] = Reference(inSample);
        return preset;
    }

    fs::path mResources;
    CollectingController mController;
    std::unique_ptr<PresetManager> mManager;
};
} // namespace

TEST_F(PresetSampleCollectionTest, ABundleCarriesThePresetsSampleAndAnotherMachineGetsItBack)
{
    const fs::path bundle = TestSupport::UniqueTempPath("tarsine-sampler-bundle-").string() + ".zip";
    {
        TestSupport::ScopedDataRoot exporting;
        WriteFile(SamplesFolder() / "Pads" / "warm.wav", "RIFF warm pad");
        std::vector<PresetData> presets{SamplerPreset(kSampler, "Pads/warm.wav")};
        ASSERT_TRUE(mManager->ExportPresets(bundle.string(), presets, {}));
    }

    TestSupport::ScopedDataRoot importing;
    ASSERT_FALSE(fs::exists(SamplesFolder() / "Pads" / "warm.wav"));
    std::vector<PresetData> imported;
    ASSERT_TRUE(Import(bundle.string(), imported, nullptr,
                       [this](PresetData& ioPreset, std::vector<FileToImport>& ioFiles)
                       { mManager->AddFilesToImport(ioPreset, ioFiles); }));
    fs::remove(bundle);
    ASSERT_EQ(imported.size(), 1u);
    // A file one folder deep is placed in the preset's pack folder there.
    EXPECT_EQ(ReadFile(SamplesFolder() / "Pads" / "Keys" / "warm.wav"), "RIFF warm pad");
    EXPECT_EQ(ReferencedPath(imported[0]), "Pads/Keys/warm.wav");
}

TEST_F(PresetSampleCollectionTest, ImportedNamesStayInsideTheSamplesFolder)
{
    TestSupport::ScopedDataRoot importing;
    PresetData preset = SamplerPreset(kSampler, "../../escaped.wav");
    std::vector<FileToImport> files{{L"../../escaped.wav", "RIFF escaped"}};
    mManager->AddFilesToImport(preset, files);
    // Nothing is left to write, and the reference still names the file it named.
    EXPECT_TRUE(files.empty());
    EXPECT_EQ(ReferencedPath(preset), "../../escaped.wav");
    EXPECT_FALSE(fs::exists(SamplesFolder().parent_path().parent_path() / "escaped.wav"));
}

TEST_F(PresetSampleCollectionTest, PresetsOfInstrumentsWithoutSamplesCarryNone)
{
    TestSupport::ScopedDataRoot exporting;
    WriteFile(SamplesFolder() / "Pads" / "warm.wav", "RIFF warm pad");
    // This instrument has no samples manager; instrument 3 has no name, so no actions file.
    for (const int32_t instrument : {static_cast<int32_t>(GetCurrentInstrumentIndex()), 3})
    {
        PresetData preset = SamplerPreset(instrument, "Pads/warm.wav");
        const PresetData before = preset;
        std::vector<FileToExport> files;
        mManager->AddFilesToExport(preset, files);
        EXPECT_TRUE(files.empty()) << instrument;
        EXPECT_EQ(preset.mStringParams, before.mStringParams) << instrument;
    }
}

TEST(PresetManagerWithoutController, AddsAndPlacesNoSampleFiles)
{
    PresetManager manager(nullptr, nullptr);
    PresetData preset;
    preset.mId.mInstrumentId = kSampler;
    preset.mStringParams["Sample1"] = Reference("Pads/warm.wav");
    std::vector<FileToExport> exported;
    manager.AddFilesToExport(preset, exported);
    std::vector<FileToImport> imported{{L"Pads/warm.wav", "RIFF"}};
    manager.AddFilesToImport(preset, imported);
    EXPECT_TRUE(exported.empty());
    EXPECT_EQ(imported.size(), 1u);
}
