// The samples manager over live parameters of a description of our own.
#include "ParamActionTestSupport.h"
#include "ParamActions/PresetSampleCollection.h"
#include "ParamActions/SamplesManager.h"

#include "Preset/archives/PresetBundle.h"
#include "Preset/ProductIdentity.h"
#include "common/TempFolder.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <tuple>

namespace Brevoni::WrapperLib::Testing
{
using JuceBrevoniLib::ISamplesManager;
using JuceBrevoniLib::SampleLoadResult;
using testing::HasSubstr;
namespace fs = std::filesystem;

namespace
{
using AudioSample = ISamplesManager::AudioSample;

// The base manager answers neutrally; the test sees who listens to it.
class FakePresetManager : public JuceBrevoniLib::IPresetManager
{
};

struct RecordingListener : ISamplesManager::IListener
{
    void SampleStatusChanged(uint32_t inId, SampleLoadResult inResult, const std::string& inPath) override
    {
        mEvents.emplace_back(inId, inResult, inPath);
    }
    std::vector<std::tuple<uint32_t, SampleLoadResult, std::string>> mEvents;
};

constexpr int32_t kChangeSource = 40;
constexpr int32_t kQuiet = 2;
const std::string kElement = "<samplesmanager ignore-export-ext=\".sfz\">"
                             "<indexer param=\"SampleRoots\" extension=\".wav;.aif\"/>"
                             "<sample param=\"Sample1\" processor_param=\"Sample1Path\"/></samplesmanager>";

class SamplesManagerTest : public ParamActionTest
{
protected:
    void SetUp() override
    {
        LoadInstrument("", "<param name=\"SampleRoots\" transmittedtoprocessor=\"0\" is_file_indexer=\"1\"/>"
                           "<param name=\"Sample1\" processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\" "
                           "is_audio_sample_object=\"1\"/>"
                           "<param name=\"Sample1Path\" datasize=\"4\" is_audio_sample_path=\"1\"/>");
        mInstrument = TestSupport::UniqueTempPath("samples-manager-").filename().string();
        mSamples = fs::path(JuceBrevoniLib::GetBundleFilesRoot()) / mInstrument;
        fs::create_directories(mSamples);
        mSamples = fs::canonical(mSamples);
        mOutside = fs::canonical(fs::temp_directory_path()) / (mInstrument + "-outside");
        fs::create_directories(mOutside);
    }
    void TearDown() override
    {
        mManager.reset();
        std::error_code ignored;
        fs::remove_all(mSamples, ignored);
        fs::remove_all(mOutside, ignored);
    }

    std::unique_ptr<SamplesManager> Create(const std::string& inXml)
    {
        return SamplesManager::Create(&Element(inXml), Resolver(), mController.get(), &mPresets, kChangeSource,
                                      mInstrument);
    }
    void Start()
    {
        mManager = Create(kElement);
        mManager->AddListener(&mListener);
    }
    static void Touch(const fs::path& inPath)
    {
        fs::create_directories(inPath.parent_path());
        std::ofstream(inPath) << "RIFF";
    }
    std::string Data(const std::string& inName)
    {
        int32_t size = 0;
        const void* data = nullptr;
        mController->GetInternalValue(static_cast<int32_t>(Id(inName)), &size, &data);
        return size > 0 ? std::string(static_cast<const char*>(data), static_cast<size_t>(size)) : std::string();
    }
    void SetData(const std::string& inName, const std::string& inBytes, int32_t inSource = kQuiet)
    {
        mController->SetInternalValue(static_cast<int32_t>(Id(inName)), static_cast<int32_t>(inBytes.size()),
                                      inBytes.data(), inSource);
    }
    static std::string Reference(const std::string& inPath, int32_t inIndexer, int32_t inIndex)
    {
        AudioSample sample;
        sample.SetPath(inPath);
        sample.mIndexerId = inIndexer;
        sample.mIndex = inIndex;
        return JuceBrevoniLib::SaveAudioSampleToString(sample);
    }
    std::string ProcessorPath() { return Data("Sample1Path"); }

    std::string mInstrument;
    fs::path mSamples;
    fs::path mOutside;
    FakePresetManager mPresets;
    RecordingListener mListener;
    std::unique_ptr<SamplesManager> mManager;
};

TEST_F(SamplesManagerTest, CreationRefusesMalformedElements)
{
    const auto error = [&](const std::string& inXml) { return ErrorOf([&] { Create(inXml); }); };
    EXPECT_THAT(ErrorOf([&] { SamplesManager::Create(nullptr, Resolver(), mController.get(), &mPresets, 0, ""); }),
                HasSubstr("No samplesmanager node."));
    EXPECT_THAT(error("<samplesmanager><indexer param=\"Nope\"/></samplesmanager>"),
                HasSubstr("[SAMPLES MANAGER] unknown parameter Nope"));
    EXPECT_THAT(error("<samplesmanager><indexer/></samplesmanager>"),
                HasSubstr("[SAMPLES MANAGER] missing param id for indexer indexer"));
    EXPECT_THAT(error("<samplesmanager><indexer param=\"SampleRoots\"/><sample param=\"Sample1\"/></samplesmanager>"),
                HasSubstr("[SAMPLES MANAGER] missing param id for sample and/or processor path sample"));
    EXPECT_THAT(error("<samplesmanager><other/></samplesmanager>"), HasSubstr("[SAMPLES MANAGER] unknown tag name other"));
    EXPECT_THAT(error("<samplesmanager/>"), HasSubstr("[SAMPLE MGR] Indexer count insufficient"));
    EXPECT_EQ(mPresets.GetListenerCount(), 0u);
    EXPECT_EQ(mController->GetNbListeners("Sample1"), 0u);
}

TEST_F(SamplesManagerTest, ASampleBelowTheSamplesFolderTravelsToAnotherMachine)
{
    Start();
    EXPECT_EQ(mManager->GetExtensions(), (std::vector<std::string>{".wav", ".aif"}));
    Touch(mSamples / "Pads" / "warm.WAV");
    const std::string file = (mSamples / "Pads" / "warm.WAV").string();
    EXPECT_EQ(mManager->SetSamplePath(file, Id("Sample1"), true), JuceBrevoniLib::SampleOk);
    const AudioSample stored(Data("Sample1"));
    EXPECT_EQ(stored.GetPath(), "Pads/warm.WAV");
    EXPECT_EQ(stored.mIndexerId, 0);
    EXPECT_EQ(stored.mIndex, 0);
    EXPECT_EQ(ProcessorPath(), file + '\0');

    // The preset as another machine saved it: its own folder in entry 0.
    int32_t index = -1;
    JuceBrevoniLib::SampleIndexerTables tables;
    tables.GetTables().push_back(std::make_unique<JuceBrevoniLib::FilePathIndexer>(0, 16));
    ASSERT_TRUE(tables.AddIndexerPath(0, "/other/machine/Samples", index, -1));
    SetData("SampleRoots", tables.Find(0)->SaveToString());
    SetData("Sample1Path", "");
    mPresets.NotifyListeners();

    const std::string here = mManager->GetDefaultSamplesFolder() + "/Pads/warm.WAV";
    EXPECT_EQ(ProcessorPath(), here);
    ASSERT_EQ(mListener.mEvents.size(), 1u);
    EXPECT_EQ(mListener.mEvents[0], std::make_tuple(Id("Sample1"), JuceBrevoniLib::SampleOk, here));
    EXPECT_EQ(JuceBrevoniLib::FilePathIndexer(Data("SampleRoots")).mEntries[0].GetPath(),
              mManager->GetDefaultSamplesFolder());
}

TEST_F(SamplesManagerTest, MissingOrEmptySamplesEmptyTheEnginePathAndAreReported)
{
    Start();
    SetData("Sample1Path", "stale");
    SetData("Sample1", Reference("Pads/none.wav", 0, 0));
    mPresets.NotifyListeners();
    EXPECT_EQ(ProcessorPath(), "");
    ASSERT_EQ(mListener.mEvents.size(), 1u);
    EXPECT_EQ(std::get<1>(mListener.mEvents[0]), JuceBrevoniLib::SampleFileNotFound);

    SetData("Sample1", Reference("", -1, -1));
    mPresets.NotifyListeners();
    EXPECT_EQ(std::get<1>(mListener.mEvents.back()), JuceBrevoniLib::SampleEmptyPath);

    // Garbage in the parameter is no sample at all.
    SetData("Sample1", "garbage");
    SetData("SampleRoots", "garbage");
    mPresets.NotifyListeners();
    EXPECT_EQ(std::get<1>(mListener.mEvents.back()), JuceBrevoniLib::SampleEmptyPath);
}

TEST_F(SamplesManagerTest, ASampleOutsideEveryRootIsKeptAsAFullPath)
{
    Start();
    const std::string file = (mOutside / "loop.wav").string();
    Touch(file);
    mManager->SetSamplePath(file, Id("Sample1"), true);
    const AudioSample stored(Data("Sample1"));
    EXPECT_EQ(stored.GetPath(), file);
    EXPECT_EQ(stored.mIndex, -1);
    std::string path;
    EXPECT_EQ(mManager->LoadSample(stored, Id("Sample1"), false, path), JuceBrevoniLib::SampleOk);
    fs::remove(file);
    EXPECT_EQ(mManager->LoadSample(stored, Id("Sample1"), false, path), JuceBrevoniLib::SamplePathNotInIndexer);
    EXPECT_EQ(mManager->LoadSample(stored, Id("SampleRoots"), false, path), JuceBrevoniLib::SampleNotManaged);
}

TEST_F(SamplesManagerTest, TheEnginePathLengthLimits)
{
    Start();
    const std::string root = mManager->GetDefaultSamplesFolder();
    const auto fileOfLength = [&](size_t inLength)
    {
        std::string relative;
        while (root.size() + 1 + relative.size() + 100 < inLength)
            relative += std::string(90, 'd') + "/";
        relative += std::string(inLength - root.size() - 1 - relative.size() - 4, 'f') + ".wav";
        Touch(fs::path(root) / relative);
        return relative;
    };
    std::string path;
    const std::string fits = fileOfLength(255);
    EXPECT_EQ(mManager->LoadSample(AudioSample(Reference(fits, 0, 0)), Id("Sample1"), false, path),
              JuceBrevoniLib::SampleOk);
    EXPECT_EQ(ProcessorPath().size(), 255u);
    const std::string tooLong = fileOfLength(256);
    EXPECT_EQ(mManager->LoadSample(AudioSample(Reference(tooLong, 0, 0)), Id("Sample1"), false, path),
              JuceBrevoniLib::SamplePathTooLong);
    EXPECT_EQ(ProcessorPath(), "");

    EXPECT_EQ(mManager->SetProcessorSamplePath("/" + std::string(258, 'p'), Id("Sample1Path")),
              JuceBrevoniLib::SampleOk);
    EXPECT_EQ(ProcessorPath().size(), 260u);
    EXPECT_EQ(mManager->SetProcessorSamplePath("/" + std::string(259, 'p'), Id("Sample1Path")),
              JuceBrevoniLib::SamplePathTooLong);
    EXPECT_EQ(ProcessorPath(), "");
}

TEST_F(SamplesManagerTest, ARelativePathWrittenForTheEngineIsCompletedAndTheReferenceFollows)
{
    Start();
    Touch(mSamples / "Keys" / "ep.wav");
    SetData("Sample1Path", std::string("Keys/ep.wav") + '\0', 0);
    EXPECT_EQ(ProcessorPath(), mManager->GetDefaultSamplesFolder() + "/Keys/ep.wav" + '\0');
    const AudioSample stored(Data("Sample1"));
    EXPECT_EQ(stored.GetPath(), "Keys/ep.wav");
    EXPECT_EQ(stored.mIndex, 0);
}

TEST_F(SamplesManagerTest, ExportNamesComeFromTheParameterDescriptors)
{
    Start();
    JuceBrevoniLib::SamplesManagerDescription description;
    mManager->ResolveExportParamNames(description);
    EXPECT_EQ(description.mIndexerParamNames, std::vector<std::string>{"SampleRoots"});
    EXPECT_EQ(description.mSampleParamNames, std::vector<std::string>{"Sample1"});
    EXPECT_EQ(description.mProcessorPathParamNames, std::vector<std::string>{"Sample1Path"});
    EXPECT_EQ(description.mIgnoredExportExtensions, std::vector<std::string>{".sfz"});
    EXPECT_EQ(description.mSamplesFolder, mManager->GetDefaultSamplesFolder());
    mManager.reset();
    EXPECT_EQ(mPresets.GetListenerCount(), 0u);
}

TEST_F(SamplesManagerTest, PresetsOfTheInstrumentOnASlotCarryTheFilesItsManagerNames)
{
    Start();
    Touch(mSamples / "Pads" / "warm.wav");
    PresetSampleCollection collection;
    const auto own = static_cast<int32_t>(JuceBrevoniLib::GetCurrentInstrumentIndex());
    JuceBrevoniLib::PresetData preset;
    preset.mId.mInstrumentId = own;
    preset.mStringParams["Sample1"] = Reference("Pads/warm.wav", 0, 0);
    std::vector<JuceBrevoniLib::FileToExport> files;
    collection.CollectPresetSamplesToExport(preset, files);
    EXPECT_TRUE(files.empty()) << "no samples manager on slot 0 yet";

    collection.SetSlotSamplesManager(0, own, mManager.get());
    collection.CollectPresetSamplesToExport(preset, files);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(fs::path(files[0].mSourcePath), mSamples / "Pads" / "warm.wav");
    EXPECT_EQ(fs::path(files[0].mPathInBundle), fs::path("Pads") / "warm.wav");
}

TEST_F(SamplesManagerTest, AStagedPackFolderIsSearchedForSamplesAlsoAfterAPresetChange)
{
    Start();
    mManager->SetProductSamplesFolder(mOutside.string());
    const fs::path folder(mManager->GetProductSamplesFolder());
    EXPECT_EQ(folder.string().rfind(mOutside.string() + "/Samples/", 0), 0u);
    Touch(folder / "Pads" / "warm.wav");
    const std::string file = fs::canonical(folder / "Pads" / "warm.wav").string();
    for (int change = 0; change < 2; ++change)
    {
        std::string root;
        std::string relative;
        int32_t index = -1;
        ASSERT_TRUE(mManager->SplitSamplePath(file, root, relative, index)) << change;
        EXPECT_EQ(relative, "Pads/warm.wav") << change;
        EXPECT_GT(index, 0) << change;
        mPresets.NotifyListeners();
    }
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
