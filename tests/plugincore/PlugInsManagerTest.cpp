#include "BrevoniProcessor/ContentLoader.h"
#include "BrevoniProcessor/PlugInsManager.h"
#include "EngineTestSupport.h"
#include "ParametersModifierTestSupport.h"

#include "Params/ParamIds.h"
#include "basictools/Resources.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

namespace BrevoniTest
{
namespace
{
using Brevoni::Resources;
using Brevoni::WrapperLib::ContentLoader;
using Brevoni::WrapperLib::InstrumentParamDesc;
using Brevoni::WrapperLib::IParametersModifier;
using Brevoni::WrapperLib::ParamDescriptor;
using Brevoni::WrapperLib::ParamIds;
using Brevoni::WrapperLib::PlugInHandler;
using Brevoni::WrapperLib::PlugInsManager;
using Brevoni::WrapperLib::ProcessorDescriptors;

constexpr const char* kEngine = "libfixtureengine.so";
constexpr const char* kBindingOk = "[XML] Binding between vst3 and engine parameters OK";
constexpr const char* kBindingFailed = "[XML] Binding between vst3 and engine parameters FAILED";
constexpr std::int32_t kInternal = static_cast<std::int32_t>(ParamIds::kInternalFlag);

// The fixture engine's ids (see fixtures/engines/FixtureEngine.cpp).
enum EngineId : std::int32_t
{
    kVolume = 10,
    kMode,
    kWave,
    kTable,
    kPresetLoading,
    kSetsWhileLoading,
    kIgnored,
    kListener,
    kRefuseSetup,
    kSampleRate
};

// Positions of the fixture instrument's descriptors.
enum VstIndex : std::uint32_t
{
    kVolumeIndex,
    kModeIndex,
    kWaveIndex,
    kIgnoredIndex,
    kOtherEngineIndex,
    kNotSentIndex,
    kListenerIndex,
    kFirstReservedVst
};
enum InternalIndex : std::uint32_t
{
    kTableIndex,
    kPresetLoadingIndex,
    kFirstReservedInternal
};

ParamDescriptor Discrete(const std::string& inName, std::vector<std::int32_t> inEngineValues, std::int32_t inInstance)
{
    ParamDescriptor descriptor = EngineParam(inName, inName, inInstance);
    descriptor.mIsDiscrete = true;
    descriptor.mItemNames = {"first", "second", "third"};
    descriptor.mItemProcessorValues = std::move(inEngineValues);
    return descriptor;
}

// The parameters of an instrument whose engine is instance inInstance, with the
// reserved descriptors every instrument ends with; inExtra come before those.
void DescribeInstrument(InstrumentParamDesc& ioInstrument, std::int32_t inInstance,
                        const std::vector<ParamDescriptor>& inExtra = {})
{
    ioInstrument.AddVstParamDescriptor(EngineParam("Volume", "Volume", inInstance));
    ioInstrument.AddVstParamDescriptor(Discrete("Mode", {0, 2, 4}, inInstance));
    // The engine counts 3 values here, too few for the item mapped to 4.
    ioInstrument.AddVstParamDescriptor(Discrete("Wave", {0, 1, 4}, inInstance));
    ParamDescriptor ignored = EngineParam("Ignored", "Ignored", inInstance);
    ignored.mStorageFlags.set(ParamDescriptor::kIgnoredOnPresetLoad);
    ioInstrument.AddVstParamDescriptor(ignored);
    ioInstrument.AddVstParamDescriptor(EngineParam("OtherEngine", "Volume", inInstance + 5));
    ParamDescriptor notSent = EngineParam("NotSent", ParamDescriptor::kDontTransmitToEngine, inInstance);
    notSent.mSendToEngine = false;
    ioInstrument.AddVstParamDescriptor(notSent);
    ParamDescriptor listener = EngineParam("Listener", "Listener", inInstance);
    listener.mEngineListener = true;
    listener.mHasStream = true;
    ioInstrument.AddVstParamDescriptor(listener);
    for (const ParamDescriptor& extra : inExtra)
        ioInstrument.AddVstParamDescriptor(extra);
    for (size_t i = 0; i < ContentLoader::kNbReservedVstParams; ++i)
        ioInstrument.AddVstParamDescriptor(EngineParam("ReservedVst" + std::to_string(i), "NoEngineParam", inInstance));

    ParamDescriptor table = EngineParam("Table", "Table", inInstance);
    table.mDefaultValue.SetData(nullptr, 8);
    ioInstrument.AddInternalParamDescriptor(table);
    ioInstrument.AddInternalParamDescriptor(EngineParam("PresetLoading", "PresetLoading", inInstance));
    for (size_t i = 0; i < ContentLoader::kNbInternalMandatoryParams; ++i)
        ioInstrument.AddInternalParamDescriptor(EngineParam("ReservedInt" + std::to_string(i), "None", inInstance));
}

float EngineValue(PlugInHandler* inHandler, std::int32_t inId)
{
    float value = -100.0f;
    EXPECT_NE(inHandler, nullptr);
    if (inHandler != nullptr)
        EXPECT_TRUE(inHandler->GetParameter(inId, &value));
    return value;
}

class PlugInsManagerTest : public ::testing::Test
{
protected:
    PlugInsManagerTest()
        : mLog("process debug\nparameters debug\ninternal debug\ninit debug\ndescription debug\n")
    {
    }

    void SetUp() override
    {
        Resources::DestroyInstance();
        ResetDescriptorStores();
        mOwner = std::make_unique<FakeComponent>();
        Resources::GetInstance()->AddNewResourcesPath(TARSINE_FIXTURE_ENGINE_DIR);
    }
    void TearDown() override
    {
        if (HasFailure())
        {
            for (const std::string& line : mLog.mLines)
                std::cout << line;
        }
        mManager.reset();
        mOwner.reset();
        ResetDescriptorStores();
        Resources::DestroyInstance();
    }

    void AddProcessor(const std::string& inPath, const std::string& inName, bool inIsMain)
    {
        ASSERT_TRUE(ProcessorDescriptors::GetInstance()->AddDescriptor(inPath, inName, inIsMain));
    }

    // A manager initialised for the processors added so far; mLoaded keeps what
    // LoadPlugIns answered.
    PlugInsManager& Load()
    {
        mManager = std::make_unique<PlugInsManager>();
        EXPECT_TRUE(mManager->Init(mOwner.get()));
        mLoaded = mManager->LoadPlugIns();
        return *mManager;
    }

    // Whether a written line holds inText.
    bool Logged(const std::string& inText) const
    {
        return std::any_of(mLog.mLines.begin(), mLog.mLines.end(),
                           [&inText](const std::string& inLine) { return inLine.find(inText) != std::string::npos; });
    }

    const ParamDescriptor& Vst(std::uint32_t inIndex, size_t inArrayIndex = 0)
    {
        return Instrument(inArrayIndex).GetDescriptor(inIndex);
    }

    LogCapture mLog;
    std::unique_ptr<FakeComponent> mOwner;
    std::unique_ptr<PlugInsManager> mManager;
    bool mLoaded = false;
};

TEST_F(PlugInsManagerTest, OneInstanceGivesOneSlotSeveralGiveThree)
{
    AddProcessor(kEngine, "main", true);
    EXPECT_EQ(Load().GetNbSlots(), 1u);
    EXPECT_TRUE(mLoaded);
    EXPECT_NE(mManager->GetPlugInHandler(0), nullptr);

    AddProcessor(kEngine, "second", false);
    PlugInsManager& manager = Load();
    ASSERT_EQ(manager.GetNbSlots(), 3u);
    // Only the main instance gets an engine while loading.
    EXPECT_NE(manager.GetPlugInHandler(0), nullptr);
    EXPECT_EQ(manager.GetProcessorIdOnSlot(0), 0);
    for (unsigned slot = 1; slot < 3; ++slot)
    {
        EXPECT_EQ(manager.GetPlugInHandler(slot), nullptr);
        EXPECT_EQ(manager.GetProcessorIdOnSlot(slot), -1);
    }
    EXPECT_TRUE(Logged(" -- Vendor  : Brevoni"));
    EXPECT_TRUE(Logged(" -- Name    : FixtureEngine"));
}

TEST_F(PlugInsManagerTest, MainEngineReceivesTheCurrentValueOfEveryBoundParameter)
{
    DescribeInstrument(Instrument(0), 0);
    mOwner->mVstValues[kVolumeIndex] = 0.25f;
    mOwner->mVstValues[kModeIndex] = 0.5f;
    mOwner->mVstValues[kWaveIndex] = 1.0f;
    mOwner->mVstValues[kIgnoredIndex] = 0.7f;
    mOwner->mVstValues[kListenerIndex] = 0.125f;
    const char block[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    mOwner->mInternalValues[kInternal | kTableIndex].assign(block, sizeof(block));
    AddProcessor(kEngine, "main", true);

    PlugInHandler* engine = Load().GetPlugInHandler(0);
    EXPECT_TRUE(mLoaded);
    EXPECT_TRUE(Logged(kBindingOk));
    EXPECT_EQ(EngineValue(engine, kVolume), 0.25f);
    // Item 1 of 3 is the engine's value 2 of 0 ... 4.
    EXPECT_EQ(EngineValue(engine, kMode), 0.5f);
    // The engine's value 4 does not exist among its 3: the engine gets -1.
    EXPECT_EQ(EngineValue(engine, kWave), -1.0f);
    EXPECT_TRUE(Logged("wrong value to map"));
    EXPECT_TRUE(Logged("couldnot map"));
    // Bound, but its value comes from elsewhere.
    EXPECT_EQ(Vst(kIgnoredIndex).mEngineParamIndex, kIgnored);
    EXPECT_EQ(EngineValue(engine, kIgnored), 0.0f);
    EXPECT_EQ(EngineValue(engine, kListener), 0.125f);

    std::int32_t size = 8;
    char received[8] = {};
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(engine->GetParameterData(kTable, received, &size));
    EXPECT_EQ(std::memcmp(received, block, sizeof(block)), 0);

    EXPECT_EQ(Vst(kVolumeIndex).mEngineParamIndex, kVolume);
    EXPECT_EQ(Vst(kOtherEngineIndex).mEngineParamIndex, -1);
    EXPECT_EQ(Vst(kNotSentIndex).mEngineParamIndex, -1);
    EXPECT_EQ(Instrument(0).GetDescriptor(ParamIds::kInternalFlag | kTableIndex).mEngineParamIndex, kTable);
    EXPECT_EQ(Instrument(0).GetEngineListeners(), (std::set<std::uint32_t>{kListenerIndex}));
    EXPECT_EQ(Instrument(0).GetStreams(), (std::set<std::uint32_t>{kListenerIndex}));
    // Reserved descriptors the engine does not know are quietly kept from it.
    EXPECT_FALSE(Vst(kFirstReservedVst).mSendToEngine);
    EXPECT_FALSE(Instrument(0).GetDescriptor(ParamIds::kInternalFlag | kFirstReservedInternal).mSendToEngine);
    // The slot-0 engine is not told about preset loading.
    EXPECT_EQ(EngineValue(engine, kSetsWhileLoading), 0.0f);
}

TEST_F(PlugInsManagerTest, UnknownEngineParameterFailsTheBindingButKeepsTheEngine)
{
    DescribeInstrument(Instrument(0), 0, {EngineParam("Unknown", "Nope"), EngineParam("Nameless", "")});
    mOwner->mVstValues[kVolumeIndex] = 0.25f;
    AddProcessor(kEngine, "main", true);

    PlugInHandler* engine = Load().GetPlugInHandler(0);
    EXPECT_FALSE(mLoaded);
    EXPECT_TRUE(Logged(kBindingFailed));
    EXPECT_TRUE(Logged("param Nope not found in the engine FixtureEngine. Meaning VST not recognized"));
    EXPECT_TRUE(
        Logged("the parameter Nameless did not provide processor_paramname informations and can't be connected"));
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(engine->IsInitialized());
    EXPECT_EQ(EngineValue(engine, kVolume), 0.25f);
}

TEST_F(PlugInsManagerTest, SecondLoadDoesNothing)
{
    // Paths of the description start with "./": still the install folder.
    AddProcessor("./" + std::string(kEngine), "main", true);
    PlugInsManager& manager = Load();
    EXPECT_TRUE(mLoaded);
    PlugInHandler* engine = manager.GetPlugInHandler(0);
    ASSERT_NE(engine, nullptr);

    mLog.mLines.clear();
    EXPECT_TRUE(manager.LoadPlugIns());
    EXPECT_EQ(manager.GetPlugInHandler(0), engine);
    ASSERT_EQ(mLog.Entries().size(), 1u);
    EXPECT_EQ(mLog.Entries().front().rfind("internal | error | ", 0), 0u);
    EXPECT_TRUE(Logged("Plugins already loaded, no need to reload"));
}

TEST_F(PlugInsManagerTest, InitialisingALoadedManagerAgainIsRefused)
{
    AddProcessor(kEngine, "main", true);
    PlugInsManager& manager = Load();
    EXPECT_FALSE(manager.Init(mOwner.get()));
    EXPECT_TRUE(Logged("twice the same \n[LOG] ## desc.mProcessorId = 0\n[LOG] ## desc.mProcessorInstanceName = main"));
    EXPECT_TRUE(Logged("ProcessorDescriptor idx0 Type:libfixtureengine.so Name:main Id:0"));
}

TEST_F(PlugInsManagerTest, BadLibrariesAreLoggedAndLeaveTheSlotEmpty)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tarsine-not-a-library-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "libtext.so") << "not a library\n";
    Resources::GetInstance()->AddNewResourcesPath(folder.string());
    Resources::GetInstance()->AddNewResourcesPath(TARSINE_FIXTURE_ENGINE_DIR);

    const struct
    {
        const char* mPath;
        const char* mLogged;
        const char* mSlotRefusal;
    } cases[] = {
        {"engines/libmissing.so", "unable to find lib: engines/libmissing.so", "invalid processorid 0"},
        {"libtext.so", "Library not loaded - Path = ", "invalid handler 0"},
        {"libfixturenoexport.so", "Factory Create Error : ", "invalid handler 0"},
        {"libfixturenullfactory.so", "ERROR : Factory could not be created", "invalid handler 0"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.mPath);
        ProcessorDescriptors::DestroyInstance();
        AddProcessor(test.mPath, "main", true);
        mLog.mLines.clear();
        PlugInsManager& manager = Load();
        EXPECT_FALSE(mLoaded);
        EXPECT_EQ(manager.GetPlugInHandler(0), nullptr);
        EXPECT_FALSE(manager.CreatePlugInOnSlot(0, 0, 7));
        EXPECT_EQ(manager.GetPlugInHandler(0), nullptr);
        EXPECT_TRUE(Logged(test.mLogged));
        EXPECT_TRUE(Logged("could not load the engine "));
        EXPECT_TRUE(Logged(test.mSlotRefusal));
    }
    std::filesystem::remove_all(folder);
}

// Makes a folder of its own the working directory while it lives.
class WorkingDirectory
{
public:
    explicit WorkingDirectory(const std::string& inName)
        : mFolder(std::filesystem::temp_directory_path() / (inName + "-" + std::to_string(getpid()))),
          mPrevious(std::filesystem::current_path())
    {
        std::filesystem::create_directories(mFolder);
        std::filesystem::current_path(mFolder);
    }
    ~WorkingDirectory()
    {
        std::filesystem::current_path(mPrevious);
        std::error_code error;
        std::filesystem::remove_all(mFolder, error);
    }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

    const std::filesystem::path mFolder;
    const std::filesystem::path mPrevious;
};

TEST_F(PlugInsManagerTest, CodeIsNeverLoadedFromTheWorkingDirectory)
{
    const WorkingDirectory host("tarsine-working-directory");
    std::filesystem::create_directories("engines");
    std::filesystem::copy_file(std::filesystem::path(TARSINE_FIXTURE_ENGINE_DIR) / kEngine,
                               std::filesystem::path("engines") / kEngine);

    // The plain resource search would take it from the working directory, and from
    // a resources folder given relative to it.
    Resources::DestroyInstance();
    Resources::GetInstance()->SetResourcesFolder("engines/");
    std::string found;
    EXPECT_TRUE(Resources::GetInstance()->FindFile("engines/" + std::string(kEngine), found, false));
    EXPECT_TRUE(Resources::GetInstance()->FindFile(kEngine, found, false));
    AddProcessor("engines/" + std::string(kEngine), "main", true);
    AddProcessor(kEngine, "second", false);

    PlugInsManager& manager = Load();
    EXPECT_FALSE(mLoaded);
    EXPECT_EQ(manager.GetPlugInHandler(0), nullptr);
    EXPECT_TRUE(Logged("unable to find lib: engines/libfixtureengine.so"));
    EXPECT_TRUE(Logged("unable to find lib: libfixtureengine.so"));
}

TEST_F(PlugInsManagerTest, EmptyingAnOccupiedSlotTerminatesItsEngine)
{
    AddProcessor(kEngine, "main", true);
    AddProcessor(kEngine, "second", false);
    PlugInsManager& manager = Load();
    ASSERT_TRUE(manager.CreatePlugInOnSlot(1, 1, 7));
    ASSERT_NE(manager.GetPlugInHandler(1), nullptr);
    EXPECT_EQ(manager.GetProcessorIdOnSlot(1), 1);

    mLog.mLines.clear();
    EXPECT_TRUE(manager.CreatePlugInOnSlot(-1, 1, 7));
    EXPECT_EQ(manager.GetPlugInHandler(1), nullptr);
    EXPECT_EQ(manager.GetProcessorIdOnSlot(1), -1);
    EXPECT_TRUE(mLog.Contains("process | info | Dtor (call terminate) for plugins FixtureEngine..."));
    EXPECT_NE(manager.GetPlugInHandler(0), nullptr);
}

TEST_F(PlugInsManagerTest, SlotsOutsideTheManagerAreRefused)
{
    AddProcessor(kEngine, "main", true);
    PlugInsManager& manager = Load();
    EXPECT_FALSE(manager.CreatePlugInOnSlot(0, 3, 7));
    EXPECT_FALSE(manager.CreatePlugInOnSlot(0, 1, 7));
    EXPECT_EQ(manager.GetProcessorIdOnSlot(1), -1);
    EXPECT_EQ(manager.GetPlugInHandler(5), nullptr);
    EXPECT_TRUE(Logged("invalid processor slot id:3"));
    EXPECT_TRUE(Logged("invalid processor slot id:1 (mSlotIdToProcessorIdCache Size:1)"));

    // Without an owner there is nowhere to take values from.
    PlugInsManager ownerless;
    EXPECT_TRUE(ownerless.Init(nullptr));
    EXPECT_FALSE(ownerless.CreatePlugInOnSlot(0, 0, 7));
}

TEST_F(PlugInsManagerTest, InstrumentOnAFurtherSlotIsToldAPresetIsLoading)
{
    DescribeInstrument(Instrument(0), 0);
    DescribeInstrument(Instrument(1), 1);
    mOwner->mParamDescProxy.SetInstrumentIndexForSlot(1, 1);
    mOwner->InitKnownParamIds(0);
    mOwner->InitKnownParamIds(1);
    const std::int32_t slot1Volume = static_cast<std::int32_t>(ParamIds::kSlotStride + kVolumeIndex);
    mOwner->mVstValues[slot1Volume] = 0.75f;
    AddProcessor(kEngine, "main", true);
    AddProcessor(kEngine, "second", false);

    PlugInsManager& manager = Load();
    ASSERT_TRUE(manager.CreatePlugInOnSlot(1, 1, 7));
    PlugInHandler* engine = manager.GetPlugInHandler(1);
    EXPECT_EQ(EngineValue(engine, kVolume), 0.75f);
    EXPECT_GT(EngineValue(engine, kSetsWhileLoading), 0.0f);
    EXPECT_EQ(EngineValue(engine, kPresetLoading), 0.0f);
    // Slot 1's descriptors are bound to the second instance's engine only.
    EXPECT_EQ(Vst(kVolumeIndex, 1).mEngineParamIndex, kVolume);
    EXPECT_EQ(EngineValue(manager.GetPlugInHandler(0), kSetsWhileLoading), 0.0f);
}

TEST_F(PlugInsManagerTest, SetUpFailureOfOneEngineDoesNotStopTheOthers)
{
    AddProcessor(kEngine, "main", true);
    AddProcessor(kEngine, "second", false);
    PlugInsManager& manager = Load();
    ASSERT_TRUE(manager.CreatePlugInOnSlot(1, 1, 7));
    ASSERT_TRUE(manager.GetPlugInHandler(0)->SetParameter(kRefuseSetup, 1.0f));

    EXPECT_FALSE(manager.SetUpProcessing(96000.0f));
    EXPECT_EQ(EngineValue(manager.GetPlugInHandler(1), kSampleRate), 96000.0f);
    EXPECT_TRUE(Logged("error when setting processor::setup on plug in handler FixtureEngine"));

    // Engines created later are set up at the last rate.
    ASSERT_TRUE(manager.CreatePlugInOnSlot(1, 2, 7));
    EXPECT_EQ(EngineValue(manager.GetPlugInHandler(2), kSampleRate), 96000.0f);
}

TEST_F(PlugInsManagerTest, EnginesOfLegacyInstrumentsGetTheShortInfo)
{
    AddProcessor(kEngine, "main", true);
    AddProcessor(kEngine, "second", false);
    PlugInsManager& manager = Load();
    const std::pair<std::int32_t, std::int32_t> cases[] = {{7, 4}, {11, 0}, {12, 0}, {13, 4}, {14, 0}, {16, 0}};
    for (const auto& [instrument, version] : cases)
    {
        ASSERT_TRUE(manager.CreatePlugInOnSlot(1, 1, instrument));
        EXPECT_EQ(manager.GetPlugInHandler(1)->GetInfo().mVersion, version) << "instrument " << instrument;
    }
}
} // namespace
} // namespace BrevoniTest
