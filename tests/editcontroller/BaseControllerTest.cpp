// The edit controller on its own: its lifecycle and services, the parameters of its
// slots and the routing of every change, driven through its VST3 and parameter
// manager interfaces with a recording component handler and processor peer.
#include "plugincore/DescriptionLoading.h"
#include "VST3/DescriptionFiles.h"
#include "plugincore/HardwareTestSupport.h"
#include "look/JuceGuiLifetime.h"
#include "MidiAssignment/MidiAssignmentChangeRecord.h"
#include "MidiAssignment/MidiCCAssignment.h"
#include "MidiAssignment/MidiConfigNames.h"
#include "Params/ParamIds.h"
#include "EditController/BaseController.h"
#include "VST3/BaseProcessor.h"
#include "VST3/ControllerProcessorMessages.h"
#include "VST3/MessageAttributeList.h"
#include "VST3/WrapperMessage.h"
#include "Preset/archives/PresetArchive.h"
#include "Preset/ProductIdentity.h"
#include "PresetBrowser/browser/PresetBrowserController.h"
#include "SoundStore/SoundStoreController.h"
#include "ParamActions/PresetManager.h"
#include "ParamActions/ProjectManager.h"
#include "common/RecordingPresetBrowser.h"
#include "common/TempFolder.h"

#include <base/source/updatehandler.h>
#include <gmock/gmock.h>
#include <juce_events/juce_events.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <public.sdk/source/common/memorystream.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>
#include <utility>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using namespace Steinberg;
using namespace Steinberg::Vst;
using testing::ElementsAre;
using testing::HasSubstr;
namespace Messages = ControllerProcessorMessages;

// What the host's component handler was asked.
class RecordingHandler : public IComponentHandler
{
public:
    tresult PLUGIN_API beginEdit(ParamID inId) override { return Record("begin", inId, 0.0); }
    tresult PLUGIN_API performEdit(ParamID inId, Steinberg::Vst::ParamValue inValue) override { return Record("perform", inId, inValue); }
    tresult PLUGIN_API endEdit(ParamID inId) override { return Record("end", inId, 0.0); }
    tresult PLUGIN_API restartComponent(int32 inFlags) override
    {
        mRestarts.push_back(inFlags);
        return kResultOk;
    }
    tresult PLUGIN_API queryInterface(const TUID, void** outObject) override
    {
        *outObject = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    size_t Count(const std::string& inKind, ParamID inId) const
    {
        return static_cast<size_t>(std::count_if(mCalls.begin(), mCalls.end(), [&](const auto& inCall)
                                                 { return inCall.first == inKind && inCall.second.first == inId; }));
    }

    std::vector<std::pair<std::string, std::pair<ParamID, double>>> mCalls;
    std::vector<int32> mRestarts;

private:
    tresult Record(const char* inKind, ParamID inId, double inValue)
    {
        mCalls.push_back({inKind, {inId, inValue}});
        return kResultOk;
    }
};

// The processor component as the controller reaches it: every parameter message it
// is sent, decoded.
class RecordingPeer : public IConnectionPoint
{
public:
    struct Sent
    {
        uint32_t mId;
        std::vector<uint8_t> mBytes;
    };

    tresult PLUGIN_API connect(IConnectionPoint*) override { return kResultOk; }
    tresult PLUGIN_API disconnect(IConnectionPoint*) override { return kResultOk; }
    tresult PLUGIN_API notify(IMessage* inMessage) override
    {
        int32_t id = 0;
        const void* data = nullptr;
        uint64_t size = 0;
        if (Messages::ReadInternalParamMessage(inMessage, &id, &data, &size))
        {
            const auto* bytes = static_cast<const uint8_t*>(data);
            mSent.push_back({static_cast<uint32_t>(id), {bytes, bytes + size}});
        }
        return kResultOk;
    }
    tresult PLUGIN_API queryInterface(const TUID, void** outObject) override
    {
        *outObject = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    size_t Count(uint32_t inId) const
    {
        return static_cast<size_t>(
            std::count_if(mSent.begin(), mSent.end(), [inId](const Sent& inSent) { return inSent.mId == inId; }));
    }

    std::vector<Sent> mSent;
};

// The controller with a recording browser in place of the preset database's.
class TestController : public BaseController
{
public:
    struct BrowserRequest
    {
        std::string mDatabase;
        std::vector<std::string> mInstruments;
        bool mStore;
    };

    explicit TestController(std::unique_ptr<IMidiOutputDevices> inDevices) : BaseController(std::move(inDevices)) {}

    void CreatePresetBrowserController(const std::string& inDatabase, const std::vector<std::string>& inNames,
                                       bool inStore) override
    {
        mRequests.push_back({inDatabase, inNames, inStore});
        auto browser = std::make_unique<TestSupport::RecordingPresetBrowser>();
        mBrowser = browser.get();
        GetPresetManager()->SetPresetBrowserController(std::move(browser));
    }

    std::vector<BrowserRequest> mRequests;
    TestSupport::RecordingPresetBrowser* mBrowser = nullptr;
};

// Records the changes it hears with the thread they arrive on.
class RecordingListener : public IParamListener
{
public:
    void ParamChangedNotification(uint32_t inId, const ParamValue* inValue, int32_t inSource) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mHeard.push_back({inId, inValue != nullptr && inValue->IsFloat() ? inValue->GetFloat() : -1.0f, inSource,
                          std::this_thread::get_id()});
        mArrived.notify_all();
    }

    struct Heard
    {
        uint32_t mId;
        float mValue;
        int32_t mSource;
        std::thread::id mThread;
    };

    bool WaitFor(size_t inCount)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        return mArrived.wait_for(lock, std::chrono::seconds(10), [&] { return mHeard.size() >= inCount; });
    }

    std::mutex mMutex;
    std::condition_variable mArrived;
    std::vector<Heard> mHeard;
};

// The controller reads the description named after the running binary.
const std::string kModuleName = DescriptionFiles::GetModuleName();

// Every test starts from empty description stores: the loader remembers every path.
void ResetStores()
{
    ProcessorDescriptors::DestroyInstance();
    InstrumentParamDescArray::DestroyInstance();
}

// The instrument of these tests: a preference-and-preset float, two byte blocks, the
// window size, the choice of hardware controller.
Description TestInstrument()
{
    Description description;
    description.mVst = "<param name=\"Cutoff\" defaultvalnorm=\"0.5\" savedinpreset=\"1\"/>";
    description.mInternal =
        "<param name=\"Drive\" defaultvalnorm=\"0.25\" savedinpreffile=\"1\" notsetmodified=\"0\" savedinpreset=\"1\"/>"
        "<param name=\"Block\" datasize=\"8\"/>"
        "<param name=\"Blob\" datasize=\"8\" variablesize=\"1\" transmittedtoprocessor=\"0\"/>"
        "<param name=\"GUI Size\" default_item=\"0\" savedinpreffile=\"1\"><item text=\"100%\"/>"
        "<item text=\"125%\"/><item text=\"150%\"/></param>";
    return description;
}

const std::string kGuiFile = "<?xml version=\"1.0\" encoding=\"utf-8\"?><rootnode><database/></rootnode>";

const std::string kControllersFile =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><rootnode><defaultcontroller name=\"None\"/><defaultmidiconfig name=\"None\"/>"
    "<midiconfig name=\"None\"/>"
    "<controller name=\"A\" midiname=\"A Out\"/><controller name=\"B\" midiname=\"B Out\"/>"
    "<controller name=\"C\" midiname=\"C Out\"/></rootnode>";

// Each test gets a folder of its own holding "resources" (found by the module's name)
// with the files the test writes, and a data folder of its own for the user's files.
class BaseControllerTest : public testing::Test
{
protected:
    BaseControllerTest()
    {
        static std::atomic<int> sCounter{0};
        mRoot = std::filesystem::temp_directory_path() /
                ("tarsine-controller-" + std::to_string(getpid()) + "-" + std::to_string(sCounter++));
        mResources = mRoot / "resources";
        std::filesystem::create_directories(mResources);
        ResetStores();
        // The user's files (preferences, MIDI assignments) go to a data folder of the
        // test's own, read when the resource search is built.
        Resources::DestroyInstance();
        mDataRoot = std::make_unique<TestSupport::ScopedDataRoot>();
        Resources::GetInstance()->SetResourcesFolder(mResources.string());
        Write("log.conf", "gui debug\ninternal debug\nmessage debug\ninit debug\ndescription debug\nmidi debug\n"
                          "parameters debug\nexit debug\n");
        testing::internal::CaptureStdout();
        CLog::GetInstance()->Configure((mResources / "log.conf").string(), std::string());
        testing::internal::GetCapturedStdout();
    }

    ~BaseControllerTest() override
    {
        // A host always terminates; the interface runtime's user list then ends empty.
        for (auto& controller : mControllers)
            controller->terminate();
        mControllers.clear();
        std::error_code error;
        std::filesystem::remove_all(mRoot, error);
        ResetStores();
    }

    std::filesystem::path UserTmp() const
    {
        return mDataRoot->GetPath() / "Brevoni" / Resources::GetInstance()->GetProductName() / "tmp";
    }

    void UseResources(const std::string& inFolder)
    {
        ResetStores();
        mResources = mRoot / inFolder;
        std::filesystem::create_directories(mResources);
        Resources::GetInstance()->SetResourcesFolder(mResources.string());
    }

    void Write(const std::string& inName, const std::string& inText)
    {
        std::filesystem::create_directories((mResources / inName).parent_path());
        std::ofstream(mResources / inName) << inText;
    }

    void WriteInstrument(const Description& inDescription, const std::string& inGui = kGuiFile)
    {
        Write(std::string(kModuleName) + ".xml", inDescription.Text());
        Write(std::string(kModuleName) + "_gui.xml", inGui);
    }

    TestController& Make(std::vector<std::string> inDevices = {})
    {
        auto devices = std::make_unique<FakeMidiOutputDevices>();
        devices->mNames = std::move(inDevices);
        mControllers.push_back(owned(new TestController(std::move(devices))));
        return *mControllers.back();
    }

    // Initialised, connected to the recording peer and handler.
    TestController& MakeReady()
    {
        WriteInstrument(TestInstrument());
        TestController& controller = Make();
        EXPECT_EQ(controller.initialize(nullptr), kResultOk) << testing::PrintToString(mLog.GetLines());
        controller.setComponentHandler(&mHandler);
        controller.connect(&mPeer);
        mPeer.mSent.clear();
        return controller;
    }

    uint32_t Id(TestController& inController, const std::string& inName) const
    {
        uint32_t index = 0;
        EXPECT_TRUE(inController.mParamDescProxy.GetDescriptorIndexFromName(0, inName, index)) << inName;
        return index;
    }

    static float FloatOf(BaseParameter& inParam) { return inParam.GetValue()->GetFloat(); }

    std::filesystem::path mRoot;
    std::unique_ptr<TestSupport::ScopedDataRoot> mDataRoot;
    std::filesystem::path mResources;
    LogCapture mLog;
    RecordingHandler mHandler;
    RecordingPeer mPeer;
    std::vector<IPtr<TestController>> mControllers;
};

ParamValue Bytes(size_t inCount, uint8_t inFill)
{
    std::vector<uint8_t> bytes(inCount, inFill);
    ParamValue value;
    value.SetData(bytes.data(), bytes.size());
    return value;
}
} // namespace

TEST_F(BaseControllerTest, InitializeBuildsTheRootUnitAndProgramListAndASecondCallIsRefused)
{
    TestController& controller = MakeReady();
    ASSERT_EQ(controller.getUnitCount(), 1);
    UnitInfo unit{};
    ASSERT_EQ(controller.getUnitInfo(0, unit), kResultOk);
    EXPECT_EQ(unit.id, 0);
    EXPECT_EQ(unit.parentUnitId, -1);
    EXPECT_EQ(unit.programListId, 0);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(unit.name)), u"Root");
    ProgramListInfo list{};
    ASSERT_EQ(controller.getProgramListInfo(0, list), kResultOk);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(list.name)), u"ProgramList");
    EXPECT_EQ(list.programCount, 1);
    String128 program{};
    ASSERT_EQ(controller.getProgramName(0, 0, program), kResultOk);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(program)), u"ProgramChange");
    UnitID busUnit = -7;
    EXPECT_EQ(controller.getUnitByBus(MediaTypes::kAudio, BusDirections::kOutput, 3, 1, busUnit), kResultOk);
    EXPECT_EQ(busUnit, 0);

    // A second call neither registers another interface user nor replaces anything.
    const int users = JuceBrevoniLib::GetJuceGuiUserCount();
    FUnknown* context = &mPeer;
    EXPECT_EQ(controller.initialize(context), kResultFalse);
    EXPECT_EQ(JuceBrevoniLib::GetJuceGuiUserCount(), users);
    EXPECT_EQ(controller.getUnitCount(), 1);

    // The browser opens on the product's own instrument.
    ASSERT_EQ(controller.mRequests.size(), 1u);
    EXPECT_THAT(controller.mRequests[0].mInstruments, ElementsAre("Tarsine"));
    EXPECT_THAT(controller.mRequests[0].mDatabase, HasSubstr("db.db3"));
    EXPECT_FALSE(controller.mRequests[0].mStore);
}

TEST_F(BaseControllerTest, ConcertsCarryThePlaylistsOfTheBrowser)
{
    TestController& controller = MakeReady();
    ASSERT_NE(controller.mBrowser, nullptr);
    ASSERT_NE(controller.GetProjectManager(), nullptr);
    TestSupport::RecordingPlaylistController& playlists = controller.mBrowser->mPlaylists;
    playlists.mConfFile = (mRoot / "User" / "Playlist" / "plugin.concert.xml").string();
    playlists.mDatabase.mPlaylists.push_back({0, "Gig", {}});
    playlists.mCalls.clear();

    ASSERT_TRUE(controller.GetProjectManager()->SaveProject("Tour"));
    EXPECT_THAT(playlists.mCalls, ElementsAre("SaveCurrentPlaylistPreset", "SaveToFile current"));
}

TEST_F(BaseControllerTest, ControllersShareTheInterfaceRuntimeAndTheLastOneShutsItDown)
{
    WriteInstrument(TestInstrument());
    TestController& first = Make();
    TestController& second = Make();
    ASSERT_EQ(first.initialize(nullptr), kResultOk);
    ASSERT_EQ(second.initialize(nullptr), kResultOk);
    EXPECT_TRUE(mLog.Contains("JUCE INITIALIZE GUI"));
    EXPECT_TRUE(mLog.Contains("JUCE already initialized, 1 running."));
    EXPECT_EQ(first.terminate(), kResultOk);
    EXPECT_TRUE(mLog.Contains("JUCE shutdowned asked, still 1 running."));
    EXPECT_EQ(second.terminate(), kResultOk);
    EXPECT_TRUE(mLog.Contains("JUCE SHUTDOWN GUI 0 instance"));
    EXPECT_EQ(JuceBrevoniLib::GetJuceGuiUserCount(), 0);
}

TEST_F(BaseControllerTest, DescriptionFilesThatDisagreeWithTheInstrumentTableFailInitialize)
{
    struct Case
    {
        Description mDescription;
        std::string mGui;
        std::string mMessage;
    };
    Description wrongChoice = TestInstrument();
    wrongChoice.mInternal += "<param name=\"SlotChoice1\"><item text=\"X\" processorvalue=\"45\"/></param>"
                             "<param name=\"SlotChoice2\"><item text=\"\" processorvalue=\"0\"/></param>";
    const Case cases[] = {
        {wrongChoice, kGuiFile,
         "Error in " + (mRoot / "resources-0" / (kModuleName + ".xml")).string() +
             ":\ninstrument id 45 corresponds to name '', but the name in the param xml is 'X'.\n"
             "Please modify the param xml to match the content of InstrumentIds.\n"},
        {TestInstrument(), "<rootnode><database instruments=\"Tarsine,Zed\"/></rootnode>",
         "Error: Unknown instrument name 'Zed' in gui xml. "},
    };
    for (const Case& item : cases)
    {
        // The loader remembers a file that failed: each case has a folder of its own.
        UseResources("resources-" + std::to_string(&item - cases));
        WriteInstrument(item.mDescription, item.mGui);
        mLog.Clear();
        TestController& controller = Make();
        EXPECT_EQ(controller.initialize(nullptr), kResultFalse);
        EXPECT_TRUE(mLog.Contains(item.mMessage)) << testing::PrintToString(mLog.GetLines());
        // What the failed call built goes with terminate.
        EXPECT_EQ(controller.terminate(), kResultOk);
    }
}

TEST_F(BaseControllerTest, AGuiFileWithoutRootNodeLeavesTheControllerWithoutBrowser)
{
    WriteInstrument(TestInstrument(), "<?xml version=\"1.0\"?><other/>");
    TestController& controller = Make();
    EXPECT_EQ(controller.initialize(nullptr), kResultOk);
    EXPECT_TRUE(mLog.Contains("GUI XML file not found for database initialization " +
                              (mResources / (kModuleName + "_gui.xml")).string()));
    EXPECT_TRUE(controller.mRequests.empty());
    EXPECT_FALSE(controller.GetPresetManager()->HasPresetBrowserController());
}

// Only the preset player asks for the store's controller, and this product is never it:
// the flag is set by hand here.
TEST_F(BaseControllerTest, TheStoreFlagGivesTheBrowserTheStoresControllerAndAnUnopenableDatabaseAScratchCopy)
{
    TestController& controller = MakeReady();
    PresetManager& manager = *controller.GetPresetManager();
    for (const bool store : {true, false})
    {
        SCOPED_TRACE(store);
        controller.BaseController::CreatePresetBrowserController((mRoot / "db.db3").string(), {"Tarsine"}, store);
        ASSERT_TRUE(manager.HasPresetBrowserController());
        auto* browser = dynamic_cast<JuceBrevoniLib::PresetBrowserController*>(&manager.GetPresetBrowserController());
        ASSERT_NE(browser, nullptr);
        EXPECT_EQ(dynamic_cast<JuceBrevoniLib::SoundStoreController*>(browser) != nullptr, store);
    }
    EXPECT_TRUE(std::filesystem::exists(mRoot / "db.db3"));

    manager.SetPresetBrowserController(nullptr);
    mLog.Clear();
    controller.BaseController::CreatePresetBrowserController((mRoot / "missing" / "db.db3").string(), {"Tarsine"},
                                                             true);
    // The browser still lists what it can, and the panel is told why.
    EXPECT_TRUE(manager.HasPresetBrowserController());
    EXPECT_TRUE(mLog.Contains("The preset database " + (mRoot / "missing" / "db.db3").string() + " cannot be used"))
        << testing::PrintToString(mLog.GetLines());
}

TEST_F(BaseControllerTest, ChangeSourcesDecideMarkingStorageSendingAndPreferences)
{
    TestController& controller = MakeReady();
    const juce::MessageManagerLock lock;
    const uint32_t drive = Id(controller, "Drive");
    BaseParameter& param = controller.GetParamInterface(drive);
    const std::filesystem::path preferences = UserTmp() / "plugin.pref.xml";
    struct Row
    {
        int32_t mSource;
        bool mMarked;
        bool mStored;
        bool mSent;
        bool mPreference;
    };
    const Row rows[] = {
        {-1, false, true, false, true}, {0, true, true, false, true},  {1, false, true, true, true},
        {2, false, true, true, true},   {3, false, true, false, true}, {4, false, true, true, false},
        {5, true, true, false, true},   {6, false, false, false, false}, {7, true, true, true, true},
        {9, true, true, true, true},
    };
    float value = 0.3f;
    for (const Row& row : rows)
    {
        controller.GetPresetManager()->SetCurrentPresetModified(false);
        std::filesystem::remove(preferences);
        mPeer.mSent.clear();
        value += 0.05f;
        RecordingListener listener;
        param.AddListener(&listener);
        const bool result = controller.SetParamFromX(row.mSource, drive, ParamValue(value));
        param.RemoveListener(&listener);

        EXPECT_EQ(result, row.mSource != 6) << row.mSource;
        EXPECT_EQ(controller.GetPresetManager()->IsCurrentPresetModified(), row.mMarked) << row.mSource;
        EXPECT_EQ(FloatOf(param) == value, row.mStored) << row.mSource;
        EXPECT_EQ(mPeer.Count(drive), row.mSent ? 1u : 0u) << row.mSource;
        EXPECT_EQ(std::filesystem::exists(preferences), row.mPreference) << row.mSource;
        ASSERT_EQ(listener.mHeard.size(), 1u) << "listeners hear every source, 6 included";
        EXPECT_EQ(listener.mHeard[0].mValue, value);
        EXPECT_EQ(listener.mHeard[0].mSource, row.mSource);
    }

    // A widget's value equal to the current one is sent again without marking.
    controller.GetPresetManager()->SetCurrentPresetModified(false);
    mPeer.mSent.clear();
    EXPECT_TRUE(controller.SetParamFromX(kFirstListenerSource, drive, ParamValue(FloatOf(param))));
    EXPECT_EQ(mPeer.Count(drive), 1u);
    EXPECT_FALSE(controller.GetPresetManager()->IsCurrentPresetModified());

    // Host automation of a slot-0 VST parameter is stored, not sent back; a widget's
    // change goes to the host.
    const uint32_t cutoff = Id(controller, "Cutoff");
    EXPECT_TRUE(controller.SetParamFromX(kSourceHost, cutoff, ParamValue(0.7f)));
    EXPECT_EQ(mHandler.Count("perform", cutoff), 0u);
    EXPECT_TRUE(controller.SetParamFromX(kFirstListenerSource, cutoff, ParamValue(0.8f)));
    EXPECT_EQ(mHandler.Count("perform", cutoff), 1u);
    EXPECT_FLOAT_EQ(controller.GetVstValue(static_cast<int32_t>(cutoff)), 0.8f);
}

TEST_F(BaseControllerTest, ValuesMustMatchTheirDescriptorsTypeAndSize)
{
    TestController& controller = MakeReady();
    const juce::MessageManagerLock lock;
    const uint32_t block = Id(controller, "Block");
    const uint32_t blob = Id(controller, "Blob");
    EXPECT_FALSE(controller.SetParamFromX(kFirstListenerSource, block, ParamValue(0.5f)));
    EXPECT_FALSE(controller.SetParamFromX(kFirstListenerSource, block, Bytes(12, 1)));
    EXPECT_FALSE(controller.SetParamFromX(kFirstListenerSource, block, Bytes(4, 1))) << "a cut-short block is refused, not sent";
    EXPECT_EQ(mPeer.Count(block), 0u);
    EXPECT_TRUE(controller.SetParamFromX(kFirstListenerSource, block, Bytes(8, 2)));
    ASSERT_EQ(mPeer.mSent.size(), 1u);
    EXPECT_EQ(mPeer.mSent[0].mBytes, std::vector<uint8_t>(8, 2));
    EXPECT_EQ(controller.GetParamInterface(block).GetValue()->GetDataSize(), 8u);
    EXPECT_TRUE(controller.SetParamFromX(kFirstListenerSource, blob, Bytes(12, 3))) << "variablesize takes any size";
    EXPECT_EQ(controller.GetParamInterface(blob).GetValue()->GetDataSize(), 12u);
}

TEST_F(BaseControllerTest, AProgramChangeSelectsThePresetOfItsNumber)
{
    TestController& controller = MakeReady();
    const juce::MessageManagerLock lock;
    // This description lists no MIDI learn switch of its own, and the one added for it
    // does not start off as a session's does: switch it off.
    controller.GetParamInterface(BaseController::kMidiAssignModeId).SetValue(ParamValue(0.0f), 2);
    const auto programChange = static_cast<uint32_t>(controller.mParamDescProxy.GetFirstMIDICCHelperVstIndexOfSlot0() - 17);
    ASSERT_NE(controller.mBrowser, nullptr);
    EXPECT_TRUE(controller.SetParamFromX(kSourceHost, programChange, ParamValue(1.0f)));
    EXPECT_TRUE(controller.SetParamFromX(kSourceHost, programChange, ParamValue(0.5f)));
    controller.mBrowser->mAcceptProgram = false;
    EXPECT_FALSE(controller.SetParamFromX(kSourceHost, programChange, ParamValue(0.0f)));
    EXPECT_THAT(controller.mBrowser->mPrograms, ElementsAre(127, 64, 0));
    EXPECT_TRUE(mLog.Contains(" Program Change message catch to select a preset 127"));
}

TEST_F(BaseControllerTest, LookupsAndListenerRegistrations)
{
    TestController& controller = MakeReady();
    const juce::MessageManagerLock lock;
    RecordingListener listener;
    EXPECT_EQ(controller.AddParamListener(0x7000u, &listener, nullptr), 11);
    EXPECT_EQ(controller.AddParamListener(Id(controller, "Cutoff"), &listener, nullptr), 13);

    mLog.Clear();
    EXPECT_EQ(controller.FindParam(0x80000000u | 59999u), nullptr);
    EXPECT_TRUE(mLog.Contains("Error on read parameters \n[LOG] ## inParamId = 2147543647\n"
                              "[LOG] ## InternalParamIds::GetParamIndex(inParamId) = 59999\n"
                              "[LOG] ## mSlots[0].mInternalParameters.size() = "))
        << testing::PrintToString(mLog.GetLines());
    EXPECT_TRUE(mLog.Contains("[LOG] ## parameters.getParameterCount() = "));

    try
    {
        controller.GetReservedVstParam(16, 3);
        ADD_FAILURE() << "no exception";
    }
    catch (const std::out_of_range& inError)
    {
        EXPECT_STREQ(inError.what(), "ParamInterface for reserved vst Select TactalSeries2 Filter not found");
    }
    EXPECT_THROW(controller.GetParamInterface(0x7000u), std::out_of_range);
    EXPECT_EQ(&controller.GetReservedVstParam(0, 0), controller.FindParam(static_cast<uint32_t>(
                                                         controller.mParamDescProxy.GetFirstMIDICCHelperVstIndexOfSlot0() - 17)));
    EXPECT_THROW(controller.GetVstParam(Id(controller, "Drive")), std::logic_error);

    // A registration moves from one parameter to another; moving one that does not
    // exist is reported and registers nothing.
    const uint32_t cutoff = Id(controller, "Cutoff");
    const uint32_t drive = Id(controller, "Drive");
    controller.ChangeRegisteredController(&listener, cutoff, drive);
    controller.SetParamFromX(kSourceInternal, cutoff, ParamValue(0.1f));
    controller.SetParamFromX(kSourceInternal, drive, ParamValue(0.2f));
    ASSERT_EQ(listener.mHeard.size(), 1u);
    EXPECT_EQ(listener.mHeard[0].mId, drive);
    mLog.Clear();
    controller.ChangeRegisteredController(&listener, cutoff, drive);
    EXPECT_TRUE(mLog.Contains("assert fail  => was_registered"));
    controller.RemoveParamListener(drive, &listener);
    controller.RemoveParamListener(drive, &listener);
    controller.SetParamFromX(kSourceInternal, drive, ParamValue(0.3f));
    EXPECT_EQ(listener.mHeard.size(), 1u) << "both registrations on Drive are gone";
}

TEST_F(BaseControllerTest, ThePreferencesAreAppliedAtInitializeAndWrittenAtTerminate)
{
    std::filesystem::create_directories(UserTmp());
    std::ofstream(UserTmp() / "plugin.pref.xml")
        << "<?xml version=\"1.0\" encoding=\"utf-8\"?><rootnode><param name=\"GUI Size\" value=\"0.5\"/></rootnode>";
    TestController& controller = MakeReady();
    EXPECT_FLOAT_EQ(controller.GetFloatValue(static_cast<int32_t>(Id(controller, "GUI Size"))), 0.5f);
    std::filesystem::remove(UserTmp() / "plugin.pref.xml");
    EXPECT_EQ(controller.terminate(), kResultOk);
    EXPECT_TRUE(std::filesystem::exists(UserTmp() / "plugin.pref.xml"));
    EXPECT_TRUE(std::filesystem::exists(UserTmp() / "plugin.prefmidi.xml"));
}

TEST_F(BaseControllerTest, TheConnectedHardwareControllerIsShownByItsParameter)
{
    Write("controllers/controllers-common.prefmidi.xml", kControllersFile);
    WriteInstrument(TestInstrument());
    TestController& controller = Make({"B Out", "C Out"});
    EXPECT_EQ(controller.GetControllersMidiXML(), (mResources / "controllers/controllers-common.prefmidi.xml").string());
    ASSERT_EQ(controller.initialize(nullptr), kResultOk) << testing::PrintToString(mLog.GetLines());
    const uint32_t midiController = Id(controller, "MIDI Controller");
    EXPECT_THAT(controller.mParamDescProxy.GetDescriptorFromParamId(midiController).mItemNames,
                ElementsAre("None", "A", "B", "C"));
    // B is the first described controller that is present.
    EXPECT_FLOAT_EQ(controller.GetFloatValue(static_cast<int32_t>(midiController)), 2.0f / 3.0f);
}

TEST_F(BaseControllerTest, AChangePostedFromAnotherThreadReachesItsListenerOnTheMessageThread)
{
    TestController& controller = MakeReady();
    const uint32_t drive = Id(controller, "Drive");
    RecordingListener listener;
    std::thread::id messageThread;
    {
        const juce::MessageManagerLock lock;
        controller.GetParamInterface(drive).AddListener(&listener);
    }
    juce::MessageManager::getInstance()->callFunctionOnMessageThread(
        [](void* inThread) -> void*
        {
            *static_cast<std::thread::id*>(inThread) = std::this_thread::get_id();
            return nullptr;
        },
        &messageThread);

    controller.PostParamMessage(IParamManager::kMessageSetAndNotify, kSourceInternal, drive, ParamValue(0.9f));
    // A host call off the message thread is posted too, never run where it is made.
    controller.SetParamFromX(kFirstListenerSource, drive, ParamValue(0.6f));
    ASSERT_TRUE(listener.WaitFor(2));
    {
        const juce::MessageManagerLock lock;
        EXPECT_EQ(listener.mHeard[0].mThread, messageThread);
        EXPECT_EQ(listener.mHeard[0].mValue, 0.9f);
        EXPECT_EQ(listener.mHeard[1].mThread, messageThread);
        EXPECT_EQ(listener.mHeard[1].mSource, 11);
        EXPECT_EQ(mPeer.Count(drive), 1u);
        controller.GetParamInterface(drive).RemoveListener(&listener);
    }
    EXPECT_TRUE(mLog.Contains("AIE AIE AIE : BaseController::SetParamFromX should always be called from gui thread"));
}

TEST_F(BaseControllerTest, AProgramChangeWithoutBrowserFailsInsideTheMessageHandling)
{
    WriteInstrument(TestInstrument(), "<?xml version=\"1.0\"?><other/>");
    TestController& controller = Make();
    ASSERT_EQ(controller.initialize(nullptr), kResultOk);
    const auto programChange = static_cast<uint32_t>(controller.mParamDescProxy.GetFirstMIDICCHelperVstIndexOfSlot0() - 17);
    RecordingListener listener;
    {
        const juce::MessageManagerLock lock;
        controller.GetParamInterface(BaseController::kMidiAssignModeId).SetValue(ParamValue(0.0f), 2);
        controller.GetParamInterface(programChange).AddListener(&listener);
    }
    controller.PostParamMessage(IParamManager::kMessageSetFromSource, kSourceHost, programChange, ParamValue(0.25f));
    ASSERT_TRUE(listener.WaitFor(1));
    // The handler runs to its end on the message thread: wait for a later message.
    controller.PostParamMessage(IParamManager::kMessageSetAndNotify, kSourceInternal, programChange, ParamValue(0.5f));
    ASSERT_TRUE(listener.WaitFor(2));
    EXPECT_TRUE(mLog.Contains("The preset Browser Controller hasn't been created yet"));
    const juce::MessageManagerLock lock;
    controller.GetParamInterface(programChange).RemoveListener(&listener);
}
} // namespace Brevoni::WrapperLib::Testing

namespace Brevoni::WrapperLib::Testing
{
TEST_F(BaseControllerTest, TheOldPresetPlayerModuleNameFindsTheNewPlayersFiles)
{
    WriteInstrument(TestInstrument());
    for (const char* name : {"Patchdeck 4.xml", "Patchdeck 4_actions.xml", "Patchdeck 4_gui.xml"})
        Write(name, "<rootnode/>");
    Write("controllers/controllers.prefmidi.xml", kControllersFile);
    TestController& controller = Make();
    controller.ResolveDescriptionFiles("Patchdeck 3.so");
    EXPECT_EQ(controller.GetParamXML(), (mResources / "Patchdeck 4.xml").string());
    EXPECT_EQ(controller.GetActionsXML(), (mResources / "Patchdeck 4_actions.xml").string());
    EXPECT_EQ(controller.GetGUIXML(), (mResources / "Patchdeck 4_gui.xml").string());
    EXPECT_EQ(controller.GetControllersMidiXML(), (mResources / "controllers/controllers.prefmidi.xml").string())
        << "the controller set of its own comes before the common one";

    mLog.Clear();
    controller.ResolveDescriptionFiles("Nothing.so");
    EXPECT_TRUE(controller.GetParamXML().empty());
    EXPECT_TRUE(controller.GetControllersMidiXML().empty());
    EXPECT_TRUE(mLog.Contains("There's no parameter actions XML."));
    EXPECT_TRUE(mLog.Contains("assert fail  => fileStatus"));
}
} // namespace Brevoni::WrapperLib::Testing

namespace Brevoni::WrapperLib::Testing
{
TEST_F(BaseControllerTest, TheActionsFileGivesTheSlotItsLastSamplesManager)
{
    Description description = TestInstrument();
    description.mInternal += "<param name=\"SampleRoots\" transmittedtoprocessor=\"0\" is_file_indexer=\"1\"/>"
                             "<param name=\"Sample1\" processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\" "
                             "is_audio_sample_object=\"1\"/>"
                             "<param name=\"Sample1Path\" datasize=\"4\" is_audio_sample_path=\"1\"/>";
    WriteInstrument(description);
    const std::string manager = "<indexer param=\"SampleRoots\" extension=\".wav\"/>"
                                "<sample param=\"Sample1\" processor_param=\"Sample1Path\"/></samplesmanager>";
    Write(kModuleName + "_actions.xml", "<?xml version=\"1.0\"?><rootnode>"
                                          "<samplesmanager ignore-export-ext=\".first\">" + manager +
                                              "<samplesmanager ignore-export-ext=\".second\">" + manager +
                                              "</rootnode>");
    TestController& controller = Make();
    ASSERT_EQ(controller.initialize(nullptr), kResultOk) << testing::PrintToString(mLog.GetLines());
    ASSERT_NE(controller.GetSlot(0).mSamplesManager, nullptr);
    JuceBrevoniLib::SamplesManagerDescription samples;
    ASSERT_TRUE(controller.GetInstrumentSamplesDescription(
        static_cast<int32_t>(JuceBrevoniLib::GetCurrentInstrumentIndex()), samples));
    EXPECT_THAT(samples.mIgnoredExportExtensions, ElementsAre(".second"));
    EXPECT_THAT(samples.mSampleParamNames, ElementsAre("Sample1"));
    EXPECT_FALSE(controller.GetInstrumentSamplesDescription(3, samples)) << "an instrument without actions file";
}
} // namespace Brevoni::WrapperLib::Testing

namespace Brevoni::WrapperLib::Testing
{
TEST_F(BaseControllerTest, OnlyAVstTitleChangedAfterInitializeAsksTheHostToRestart)
{
    WriteInstrument(TestInstrument());
    TestController& controller = Make();
    ASSERT_EQ(controller.initialize(nullptr), kResultOk);
    controller.setComponentHandler(&mHandler);
    const juce::MessageManagerLock lock;
    const uint32_t cutoff = Id(controller, "Cutoff");
    const uint32_t drive = Id(controller, "Drive");
    controller.SetParamTitle(cutoff, "Brightness");
    controller.SetParamTitle(cutoff, "Brightness");
    controller.SetParamTitle(drive, "Crunch");
    controller.SetParamTitle(0x7000u, "Nothing");
    EXPECT_EQ(controller.GetParamInterface(cutoff).GetName(), "Brightness");
    EXPECT_EQ(controller.GetParamInterface(drive).GetName(), "Crunch");
    EXPECT_THAT(mHandler.mRestarts, ElementsAre(kParamTitlesChanged)) << "once, for the VST parameter only";
}

// What the plug-in changes by itself (a value the processor reports, a MIDI
// controller's value) the host is asked to read again, once, and records no edit of;
// a widget's change stays an edit.
TEST_F(BaseControllerTest, AValueThePlugInChangesByItselfIsReadByTheHostWithoutAnEdit)
{
    TestController& controller = MakeReady();
    const uint32_t cutoff = Id(controller, "Cutoff");
    const auto restartsAfter = [&](const std::function<void()>& inChange) {
        {
            const juce::MessageManagerLock lock;
            mHandler.mRestarts.clear();
            inChange();
        }
        std::vector<int32> restarts;
        for (int attempt = 0; attempt < 400 && restarts.empty(); ++attempt)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            const juce::MessageManagerLock lock;
            restarts = mHandler.mRestarts;
        }
        return restarts;
    };
    EXPECT_THAT(restartsAfter([&] {
                    controller.PostParamMessage(IParamManager::kMessageSetAndNotify, kSourceInternal, cutoff, ParamValue(0.3f));
                    controller.PostParamMessage(IParamManager::kMessageSetAndNotify, kSourceInternal, cutoff, ParamValue(0.35f));
                }),
                ElementsAre(kParamValuesChanged));
    EXPECT_THAT(restartsAfter([&] { controller.SetParamFromX(kSourceMidiApplied, cutoff, ParamValue(0.4f)); }),
                ElementsAre(kParamValuesChanged));
    EXPECT_EQ(mHandler.Count("perform", cutoff), 0u);
    EXPECT_DOUBLE_EQ(controller.getParamNormalized(cutoff), 0.4f);
    // The mapping keeping a target in step with an amount the plug-in moved: the host
    // reads the value, no gesture is opened for it and no edit recorded.
    EXPECT_THAT(restartsAfter([&] {
                    controller.SetParamFromX(kSourceSynchronised, cutoff, ParamValue(0.45f));
                }),
                ElementsAre(kParamValuesChanged));
    EXPECT_EQ(mHandler.Count("begin", cutoff), 0u);
    EXPECT_EQ(mHandler.Count("perform", cutoff), 0u);
    EXPECT_DOUBLE_EQ(controller.getParamNormalized(cutoff), 0.45f);
    const juce::MessageManagerLock lock;
    controller.SetParamFromX(kFirstListenerSource, cutoff, ParamValue(0.5f));
    EXPECT_EQ(mHandler.Count("perform", cutoff), 1u);
}

TEST_F(BaseControllerTest, AHeldPresetIsAppliedAsARestoredStateAndBecomesTheCurrentOne)
{
    TestController& controller = MakeReady();
    const uint32_t cutoff = Id(controller, "Cutoff");
    JuceBrevoniLib::PresetData preset = controller.GetPresetManager()->GetCurrentPreset();
    preset.mId.mName = "Held";
    preset.mId.mPack = "Pack";
    preset.mParams["Cutoff"] = 0.9f;
    controller.HoldPresetState(preset);
    controller.GetPresetManager()->SetCurrentPresetModified(true);
    const juce::MessageManagerLock lock;
    controller.PostParamMessage(IParamManager::kMessageApplyPresetState, kSourceInternal, 0, ParamValue(1.0f));
    EXPECT_FLOAT_EQ(controller.GetVstValue(static_cast<int32_t>(cutoff)), 0.9f);
    EXPECT_EQ(mHandler.Count("perform", cutoff), 0u) << "the host reads a restored state, it records no edit";
    EXPECT_EQ(controller.GetPresetManager()->GetCurrentPreset().mId.mName, "Held");
    EXPECT_FALSE(controller.GetPresetManager()->IsCurrentPresetModified());
    EXPECT_FALSE(controller.IsPresetLoading());
}
} // namespace Brevoni::WrapperLib::Testing

namespace Brevoni::WrapperLib::Testing
{
TEST_F(BaseControllerTest, AControllerReleasedWithoutTerminateLeavesTheInterfaceUsers)
{
    WriteInstrument(TestInstrument());
    ASSERT_EQ(Make().initialize(nullptr), kResultOk);
    EXPECT_EQ(JuceBrevoniLib::GetJuceGuiUserCount(), 1);
    mControllers.pop_back();
    EXPECT_EQ(JuceBrevoniLib::GetJuceGuiUserCount(), 0);
    EXPECT_TRUE(mLog.Contains("JUCE SHUTDOWN GUI 0 instance"));
}
} // namespace Brevoni::WrapperLib::Testing

namespace Brevoni::WrapperLib::Testing
{
// The SDK's update handler is one table for the whole process, keyed by address: an
// entry an instance leaves there makes a later object at that address call into the
// destroyed controller. Whatever a host does with an instance, the table ends as it
// was before the instance.
TEST_F(BaseControllerTest, NoLifeAHostGivesAnInstanceLeavesADependencyInTheUpdateHandler)
{
    WriteInstrument(TestInstrument());
    UpdateHandler& handler = *UpdateHandler::instance();
    const auto makeController = [] { return owned(new TestController(std::make_unique<FakeMidiOutputDevices>())); };
    // Registered while it lives: the count can tell a leftover entry at all.
    const auto initialize = [&handler](IPtr<TestController>& ioController, size_t inBefore)
    {
        EXPECT_EQ(ioController->initialize(nullptr), kResultOk);
        EXPECT_GT(handler.countDependencies(), inBefore);
    };
    // A host's pair: the component and the controller connected to each other.
    const auto pair = [&](bool inControllerFirst, size_t inBefore)
    {
        IPtr<BaseProcessor> component = owned(new BaseProcessor());
        IPtr<TestController> controller = makeController();
        component->initialize(nullptr);
        initialize(controller, inBefore);
        component->connect(controller);
        controller->connect(component);
        component->disconnect(controller);
        controller->disconnect(component);
        if (inControllerFirst)
        {
            controller->terminate();
            controller = nullptr;
        }
        component->terminate();
        component = nullptr;
        if (controller)
            controller->terminate();
    };
    const struct
    {
        const char* mLife;
        std::function<void(size_t)> mRun;
    } kLives[] = {
        {"initialize and terminate",
         [&](size_t inBefore)
         {
             IPtr<TestController> controller = makeController();
             initialize(controller, inBefore);
             EXPECT_EQ(controller->initialize(nullptr), kResultFalse);
             controller->terminate();
         }},
        {"released without terminate",
         [&](size_t inBefore)
         {
             IPtr<TestController> controller = makeController();
             initialize(controller, inBefore);
         }},
        {"initialized again after terminate",
         [&](size_t inBefore)
         {
             IPtr<TestController> controller = makeController();
             initialize(controller, inBefore);
             controller->terminate();
             initialize(controller, inBefore);
             controller->terminate();
         }},
        {"terminated twice",
         [&](size_t inBefore)
         {
             IPtr<TestController> controller = makeController();
             initialize(controller, inBefore);
             controller->terminate();
             controller->terminate();
         }},
        {"pair, controller released first", [&](size_t inBefore) { pair(true, inBefore); }},
        {"pair, component released first", [&](size_t inBefore) { pair(false, inBefore); }},
    };
    for (const auto& life : kLives)
    {
        SCOPED_TRACE(life.mLife);
        const size_t before = handler.countDependencies();
        life.mRun(before);
        EXPECT_EQ(handler.countDependencies(), before);
    }
}
} // namespace Brevoni::WrapperLib::Testing

namespace Brevoni::WrapperLib::Testing
{
TEST_F(BaseControllerTest, APositionSelectsTheFilterDisplayItemAndEveryListenerCanBeToldAgain)
{
    TestController& controller = MakeReady();
    const juce::MessageManagerLock lock;
    BaseParameter& display = controller.GetReservedInternalParam(6, 0);
    const size_t items = display.GetItemNames().size();
    ASSERT_GT(items, 3u);
    const float before = FloatOf(display);
    controller.SetIndexParamFromPosition(true, 2.7f);
    EXPECT_EQ(FloatOf(display), before) << "skipped";
    controller.SetIndexParamFromPosition(false, 2.7f);
    EXPECT_FLOAT_EQ(FloatOf(display), 2.0f / static_cast<float>(items - 1));

    RecordingListener cutoffListener;
    RecordingListener driveListener;
    controller.GetParamInterface(Id(controller, "Cutoff")).AddListener(&cutoffListener);
    controller.GetParamInterface(Id(controller, "Drive")).AddListener(&driveListener);
    controller.NotifyAllParamListeners(0);
    ASSERT_EQ(cutoffListener.mHeard.size(), 1u);
    EXPECT_EQ(cutoffListener.mHeard[0].mSource, 2);
    EXPECT_FLOAT_EQ(cutoffListener.mHeard[0].mValue, 0.5f);
    ASSERT_EQ(driveListener.mHeard.size(), 1u);
    EXPECT_FLOAT_EQ(driveListener.mHeard[0].mValue, 0.25f);
    EXPECT_TRUE(mPeer.mSent.empty()) << "telling listeners sends nothing";
    controller.GetParamInterface(Id(controller, "Cutoff")).RemoveListener(&cutoffListener);
    controller.GetParamInterface(Id(controller, "Drive")).RemoveListener(&driveListener);
}
} // namespace Brevoni::WrapperLib::Testing

// ---------------------------------------------------------------- host values and MIDI learn

namespace Brevoni::WrapperLib::Testing
{
namespace
{
// Records the assignment blocks it hears.
class BlockListener : public IParamListener
{
public:
    void ParamChangedNotification(uint32_t, const ParamValue* inValue, int32_t) override
    {
        const void* data = nullptr;
        int32_t size = 0;
        if (inValue != nullptr && inValue->IsData())
            inValue->GetData(data, size);
        const auto* bytes = static_cast<const uint8_t*>(data);
        mBlocks.emplace_back(bytes, bytes + size);
    }

    std::vector<std::vector<uint8_t>> mBlocks;
};

// Waits until every message posted before it has been handled.
void Flush()
{
    juce::MessageManager::getInstance()->callFunctionOnMessageThread([](void*) -> void* { return nullptr; }, nullptr);
}

class BaseControllerMidiTest : public BaseControllerTest
{
protected:
    TestController& MakeMidiReady()
    {
        Description description = TestInstrument();
        description.mVst += "<param name=\"Resonance\" defaultvalnorm=\"0.5\" savedinpreset=\"1\"/>";
        WriteInstrument(description);
        TestController& controller = Make();
        EXPECT_EQ(controller.initialize(nullptr), kResultOk) << testing::PrintToString(mLog.GetLines());
        controller.setComponentHandler(&mHandler);
        mHelper = controller.mParamDescProxy.GetFirstMIDICCHelperVstIndexOfSlot0();
        // The user's assignments file is shared by every test process: start empty.
        const juce::MessageManagerLock lock;
        controller.SetMIDIConfig(kCurrentlyUsedMidiConfigName, MidiAssignmentConfig(kCurrentlyUsedMidiConfigName), false);
        controller.SetCurrentMIDIConfig(kCurrentlyUsedMidiConfigName);
        controller.GetParamInterface(BaseController::kMidiAssignModeId).SetValue(ParamValue(0.0f), 2);
        return controller;
    }

    static void Assign(TestController& ioController, uint32_t inParam, int32_t inMidiCC, int32_t inChannel)
    {
        const juce::MessageManagerLock lock;
        ASSERT_TRUE(ioController.SetMIDICCAssigned(static_cast<int32_t>(inParam), inMidiCC, inChannel, false));
    }

    static float Value(TestController& inController, uint32_t inParam)
    {
        Flush();
        const juce::MessageManagerLock lock;
        return FloatOf(inController.GetParamInterface(inParam));
    }

    static void Set(TestController& inController, uint32_t inParam, float inValue)
    {
        const juce::MessageManagerLock lock;
        inController.GetParamInterface(inParam).SetValue(ParamValue(inValue), 2);
    }

    uint32_t mHelper = 0;
};
} // namespace

TEST_F(BaseControllerMidiTest, HostValuesOutsideTheRangeAndControllerThirtyTwoChangeNothing)
{
    TestController& controller = MakeMidiReady();
    const uint32_t cutoff = Id(controller, "Cutoff");
    EXPECT_EQ(controller.setParamNormalized(cutoff, -1.0), kResultOk);
    EXPECT_EQ(controller.setParamNormalized(mHelper + 20, -1.0), kResultOk);
    EXPECT_EQ(controller.setParamNormalized(cutoff, 1.5), kResultFalse);
    EXPECT_EQ(controller.setParamNormalized(cutoff, std::nan("")), kResultFalse);
    for (uint32_t channel : {0u, 15u})
        EXPECT_EQ(controller.setParamNormalized(mHelper + channel * 130 + 32, 0.7), kResultOk);
    EXPECT_FLOAT_EQ(Value(controller, cutoff), 0.5f);
    EXPECT_EQ(mHandler.mRestarts.size(), 0u);

    // Just outside the helpers the ids are ordinary parameters.
    ASSERT_EQ(controller.setParamNormalized(mHelper - 1, 0.25), kResultOk);
    EXPECT_FLOAT_EQ(Value(controller, mHelper - 1), 0.25f);
    EXPECT_DOUBLE_EQ(controller.getParamNormalized(mHelper - 1), 0.25);
    EXPECT_EQ(controller.setParamNormalized(mHelper + 2080, 0.25), kResultFalse);
    EXPECT_FALSE(mLog.Contains("MidiAssignment Parameter: midi cc 0 chan 16"));
}

TEST_F(BaseControllerMidiTest, ARelativeAssignmentMovesItsParameterFromTheCentre)
{
    TestController& controller = MakeMidiReady();
    const uint32_t cutoff = Id(controller, "Cutoff");
    Assign(controller, cutoff, 20, 0);
    {
        const juce::MessageManagerLock lock;
        controller.SetMIDICCRelative(true, 20, 0, false);
    }
    EXPECT_EQ(controller.setParamNormalized(mHelper + 20, 64.0 / 127.0), kResultOk);
    EXPECT_FLOAT_EQ(Value(controller, cutoff), 0.5f);
    EXPECT_EQ(controller.setParamNormalized(mHelper + 20, 65.0 / 127.0), kResultOk);
    EXPECT_NEAR(Value(controller, cutoff), 0.5f + 0.0079f, 1e-4);
    EXPECT_EQ(controller.GetCurrentMIDIConfigName(), "Currently Used");
}

TEST_F(BaseControllerMidiTest, HostAutomationClearsTheControllerDisplayBeforeTheValueIsApplied)
{
    TestController& controller = MakeMidiReady();
    const uint32_t cutoff = Id(controller, "Cutoff");
    Assign(controller, cutoff, 7, 0);
    RecordingListener listener;
    {
        const juce::MessageManagerLock lock;
        controller.GetParamInterface(mHelper + 7).AddListener(&listener);
        controller.GetParamInterface(cutoff).AddListener(&listener);
    }
    ASSERT_EQ(controller.setParamNormalized(cutoff, 0.3), kResultOk);
    ASSERT_TRUE(listener.WaitFor(2));
    const juce::MessageManagerLock lock;
    EXPECT_EQ(listener.mHeard[0].mId, mHelper + 7);
    EXPECT_EQ(listener.mHeard[0].mValue, -1.0f);
    EXPECT_EQ(listener.mHeard[1].mId, cutoff);
    EXPECT_FLOAT_EQ(listener.mHeard[1].mValue, 0.3f);
    EXPECT_EQ(listener.mHeard[1].mSource, 0);
    controller.GetParamInterface(mHelper + 7).RemoveListener(&listener);
    controller.GetParamInterface(cutoff).RemoveListener(&listener);
}

// The host may send a controller's values from a thread of its own while the user
// switches MIDI configurations and edits a range on the message thread: nothing races
// (a ThreadSanitizer build shows it), and once both are done the last configuration
// decides where the controller goes and over which range.
TEST_F(BaseControllerMidiTest, ControllerValuesFromAHostThreadFollowTheConfigurationsTheUserSwitches)
{
    TestController& controller = MakeMidiReady();
    const uint32_t cutoff = Id(controller, "Cutoff");
    const uint32_t resonance = Id(controller, "Resonance");
    const auto keep = [&controller](const char* inName) {
        MidiAssignmentConfig config = controller.GetCurrentMIDIConfig(false);
        config.SetName(inName);
        controller.SetMIDIConfig(inName, config, false);
    };
    Assign(controller, cutoff, 20, 0);
    {
        const juce::MessageManagerLock lock;
        keep("To Cutoff");
    }
    Assign(controller, resonance, 20, 0);
    {
        const juce::MessageManagerLock lock;
        keep("To Resonance");
    }
    std::atomic<bool> hostDone = false;
    std::thread host([&] {
        for (int value = 0; value < 10000; ++value)
            EXPECT_EQ(controller.setParamNormalized(mHelper + 20, (value % 128) / 127.0), kResultOk);
        hostDone = true;
    });
    for (int round = 0; !hostDone; ++round)
    {
        const juce::MessageManagerLock lock;
        controller.SetCurrentMIDIConfig(round % 2 == 0 ? "To Cutoff" : "To Resonance");
        if (round % 3 == 0)
            controller.SetMIDICCRange(0.1f, 0.9f, 20, 0, false);
    }
    host.join();
    {
        const juce::MessageManagerLock lock;
        controller.SetCurrentMIDIConfig("To Resonance");
        controller.SetMIDICCRange(0.25f, 0.75f, 20, 0, false);
        Set(controller, cutoff, 0.5f);
    }
    Flush();
    for (const auto& [sent, expected] : {std::pair{1.0, 0.75f}, std::pair{0.0, 0.25f}})
    {
        ASSERT_EQ(controller.setParamNormalized(mHelper + 20, sent), kResultOk);
        EXPECT_NEAR(Value(controller, resonance), expected, 0.01f) << sent;
        EXPECT_FLOAT_EQ(Value(controller, cutoff), 0.5f) << sent;
    }
}

// A host calling from a thread of its own while the message thread is busy (a preset
// load, a redraw) must not be held up by it: every call returns at once, and once the
// message thread is free again the values reach the parameter in the order they came.
TEST_F(BaseControllerMidiTest, ControllerValuesFromAHostThreadNeverWaitForABusyMessageThread)
{
    TestController& controller = MakeMidiReady();
    const uint32_t cutoff = Id(controller, "Cutoff");
    Assign(controller, cutoff, 20, 0);
    RecordingListener listener;
    {
        const juce::MessageManagerLock lock;
        controller.GetParamInterface(cutoff).AddListener(&listener);
    }
    constexpr int kValues = 10000;
    std::atomic<bool> busy = false;
    juce::MessageManager::callAsync([&busy] {
        busy = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        busy = false;
    });
    while (!busy)
        std::this_thread::yield();
    std::chrono::steady_clock::duration longest{};
    int sentWhileBusy = 0;
    std::thread host([&] {
        for (int value = 1; value <= kValues; ++value)
        {
            const auto start = std::chrono::steady_clock::now();
            EXPECT_EQ(controller.setParamNormalized(mHelper + 20, value / static_cast<double>(kValues)), kResultOk);
            longest = std::max(longest, std::chrono::steady_clock::now() - start);
            sentWhileBusy += busy ? 1 : 0;
        }
    });
    host.join();
    const auto longestMs = std::chrono::duration<double, std::milli>(longest).count();
    RecordProperty("LongestHostCallMs", std::to_string(longestMs));
    std::cout << "longest host call: " << longestMs << " ms, " << sentWhileBusy << " of " << kValues
              << " sent while the message thread was busy\n";
    // Half the message thread's half second: a call that waited for it cannot pass,
    // while a loaded sanitized run that logs every call keeps its room.
    EXPECT_LT(longestMs, 250.0);
    EXPECT_GT(sentWhileBusy, 0);

    // Each value is shown (source 6), then applied (source 5).
    ASSERT_TRUE(listener.WaitFor(2 * kValues));
    const juce::MessageManagerLock lock;
    std::vector<float> applied;
    for (const RecordingListener::Heard& heard : listener.mHeard)
    {
        ASSERT_EQ(heard.mId, cutoff);
        if (heard.mSource == 5)
            applied.push_back(heard.mValue);
    }
    ASSERT_EQ(applied.size(), static_cast<size_t>(kValues));
    for (int index = 0; index < kValues; ++index)
        ASSERT_FLOAT_EQ(applied[static_cast<size_t>(index)], static_cast<float>((index + 1) / static_cast<double>(kValues)))
            << index;
    EXPECT_FLOAT_EQ(FloatOf(controller.GetParamInterface(cutoff)), 1.0f);
    controller.GetParamInterface(cutoff).RemoveListener(&listener);
}

TEST_F(BaseControllerMidiTest, LearningAControllerMovesItFromItsHolderAndTellsTheHost)
{
    TestController& controller = MakeMidiReady();
    const uint32_t p = Id(controller, "Cutoff");
    const uint32_t q = Id(controller, "Resonance");
    Assign(controller, p, 11, 0);
    Assign(controller, q, 10, 0);
    BlockListener blocks;
    {
        const juce::MessageManagerLock lock;
        controller.GetParamInterface(BaseController::kMidiAssignmentChangedId).AddListener(&blocks);
        controller.SetLastSelectedParameterId(static_cast<int32_t>(p), false, true, nullptr);
        EXPECT_TRUE(controller.IsMidiAssignModeOn());
        EXPECT_EQ(controller.MIDICCAssignmentParamChanged(), static_cast<int32_t>(p));
    }
    mHandler.mRestarts.clear();

    EXPECT_EQ(controller.setParamNormalized(mHelper + 10, 0.5), kResultOk);
    Flush();
    const juce::MessageManagerLock lock;
    EXPECT_EQ(controller.GetAssignedParamId(10, 0, false), static_cast<int32_t>(p));
    EXPECT_EQ(controller.GetAssignedParamId(11, 0, false), -1);
    int32_t controllerOfQ = 0;
    int32_t channelOfQ = 0;
    controller.GetCCAssignedToParam(static_cast<int32_t>(q), controllerOfQ, channelOfQ, false);
    EXPECT_EQ(controllerOfQ, -1);
    ASSERT_EQ(blocks.mBlocks.size(), 3u);
    MidiAssignmentChangeRecord expected = MidiAssignmentChangeRecord::ForUnassignment(static_cast<int32_t>(q), false);
    ASSERT_EQ(blocks.mBlocks[0].size(), 24u);
    EXPECT_EQ(std::memcmp(blocks.mBlocks[0].data(), &expected, 24), 0);
    MidiAssignmentChangeRecord last;
    ASSERT_TRUE(MidiAssignmentChangeRecord::FromBytes(blocks.mBlocks[2].data(), blocks.mBlocks[2].size(), last));
    EXPECT_EQ(last.mParamId, static_cast<int32_t>(p));
    EXPECT_EQ(last.mController, 10);
    EXPECT_EQ(last.mChannel, 0);
    // Besides, the host reads again the value the controller moved (once it runs).
    EXPECT_THAT(mHandler.mRestarts, testing::IsSupersetOf({32, 32, 32}));
    EXPECT_THAT(mHandler.mRestarts, testing::Each(testing::AnyOf(32, kParamValuesChanged)));
    controller.GetParamInterface(BaseController::kMidiAssignmentChangedId).RemoveListener(&blocks);
}

TEST_F(BaseControllerMidiTest, TheHostsMappingFollowsTheMidiChannelFilter)
{
    TestController& controller = MakeMidiReady();
    void* rawMapping = nullptr;
    ASSERT_EQ(controller.queryInterface(IMidiMapping::iid, &rawMapping), kResultOk);
    void* rawUnits = nullptr;
    ASSERT_EQ(controller.queryInterface(IUnitInfo::iid, &rawUnits), kResultOk);
    // Each answer took a reference that the smart pointers now own.
    IPtr<IMidiMapping> mapping = owned(static_cast<IMidiMapping*>(rawMapping));
    IPtr<IUnitInfo> units = owned(static_cast<IUnitInfo*>(rawUnits));

    Set(controller, BaseController::kMidiChannelId, 3.5f / 17.0f);
    ParamID id = 0;
    ASSERT_EQ(mapping->getMidiControllerAssignment(0, 2, 20, id), kResultOk);
    EXPECT_EQ(id, mHelper + 2 * 130 + 20);
    EXPECT_EQ(mapping->getMidiControllerAssignment(0, 0, 20, id), kResultFalse);
    EXPECT_TRUE(mLog.Contains("MidiChannel not enabled : received = 0 midichannel activated : 3"));

    Set(controller, BaseController::kMidiChannelId, 0.0f);
    for (int16 channel = 0; channel < 16; ++channel)
        EXPECT_EQ(mapping->getMidiControllerAssignment(0, channel, 129, id), kResultOk) << channel;
    EXPECT_EQ(id, mHelper + 15 * 130 + 129);
    EXPECT_EQ(mapping->getMidiControllerAssignment(0, 0, 130, id), kResultFalse);
    EXPECT_EQ(mapping->getMidiControllerAssignment(0, 16, 1, id), kResultFalse);
}

TEST_F(BaseControllerMidiTest, BankSelectChoosesAPlaylistThatExists)
{
    TestController& controller = MakeMidiReady();
    ASSERT_NE(controller.mBrowser, nullptr);
    controller.mBrowser->mNbPlaylists = 128;
    {
        // Even a caller holding the message thread's lock only posts the choice: the
        // browser is written by the message thread itself.
        const juce::MessageManagerLock lock;
        EXPECT_EQ(controller.setParamNormalized(mHelper, 1.0), kResultOk);
        EXPECT_EQ(controller.mBrowser->mPlaylistIndex, -1);
    }
    Flush();
    EXPECT_EQ(controller.mBrowser->mPlaylistIndex, 127);

    controller.mBrowser->mNbPlaylists = 127;
    controller.mBrowser->mPlaylistIndex = 4;
    EXPECT_EQ(controller.setParamNormalized(mHelper + 3 * 130, 1.0), kResultFalse);
    Flush();
    EXPECT_EQ(controller.mBrowser->mPlaylistIndex, 4);
}

// The browser's toolbar asks the preset manager before it steps to another preset: a
// load while the user assigns controls would take them away.
TEST_F(BaseControllerMidiTest, ThePresetManagerAnswersTheControllersMidiAssignMode)
{
    TestController& controller = MakeMidiReady();
    const juce::MessageManagerLock lock;
    PresetManager& presets = *controller.GetPresetManager();
    EXPECT_FALSE(presets.IsMidiAssignModeOn(0, 0, 0));
    controller.GetParamInterface(BaseController::kMidiAssignModeId).SetValue(ParamValue(1.0f), 2);
    EXPECT_TRUE(presets.IsMidiAssignModeOn(0, 0, 0));
    controller.GetParamInterface(BaseController::kMidiAssignModeId).SetValue(ParamValue(0.0f), 2);
    EXPECT_FALSE(presets.IsMidiAssignModeOn(0, 0, 0));
    EXPECT_FALSE(PresetManager(&controller, nullptr).IsMidiAssignModeOn(0, 0, 0)) << "no controller";
}

TEST_F(BaseControllerMidiTest, LearnRefusalsAndBadLearnState)
{
    TestController& controller = MakeMidiReady();
    EXPECT_TRUE(controller.HasTableDimensions(16, 130));
    EXPECT_FALSE(controller.HasTableDimensions(16, 128));
    const uint32_t drive = Id(controller, "Drive");
    const juce::MessageManagerLock lock;
    const int32_t target = controller.MIDICCAssignmentParamChanged();
    controller.SetLastSelectedParameterId(static_cast<int32_t>(drive), false, true, nullptr);
    EXPECT_TRUE(mLog.Contains("SetLastSelectedParameterId::Framework does not allow to perform MIDI assignement on a "
                              "internal parameter Drive"));
    EXPECT_FALSE(controller.IsMidiAssignModeOn());
    EXPECT_EQ(controller.MIDICCAssignmentParamChanged(), target);

    // A learn target that is no 4-byte block counts as none.
    controller.GetParamInterface(BaseController::kLearnTargetId).SetValue(Bytes(6, 0), 2);
    EXPECT_EQ(controller.MIDICCAssignmentParamChanged(), -1);
    EXPECT_TRUE(mLog.Contains("MIDICCAssignmentParamChanged - current id selected has a size which is different of 4"));

    // Unassigning a parameter that holds nothing announces nothing.
    BlockListener blocks;
    controller.GetParamInterface(BaseController::kMidiAssignmentChangedId).AddListener(&blocks);
    EXPECT_FALSE(controller.SetMIDICCAssigned(static_cast<int32_t>(Id(controller, "Cutoff")), -1, -1, false));
    EXPECT_TRUE(blocks.mBlocks.empty());
    EXPECT_TRUE(mHandler.mRestarts.empty());
    controller.GetParamInterface(BaseController::kMidiAssignmentChangedId).RemoveListener(&blocks);
}

TEST_F(BaseControllerMidiTest, AnAssignmentToAParameterThatIsGoneFails)
{
    TestController& controller = MakeMidiReady();
    Assign(controller, 59999, 21, 0);
    EXPECT_EQ(controller.setParamNormalized(mHelper + 21, 0.5), kResultFalse);
    EXPECT_TRUE(mLog.Contains("false"));
}

TEST_F(BaseControllerMidiTest, InPickUpModeTheControllerIsShownUntilItReachesTheParameter)
{
    TestController& controller = MakeMidiReady();
    const uint32_t cutoff = Id(controller, "Cutoff");
    Assign(controller, cutoff, 22, 0);
    RecordingListener listener;
    {
        const juce::MessageManagerLock lock;
        MidiAssignmentConfig config = controller.GetCurrentMIDIConfig(false);
        config.GetCell(22).mTakeover = kMidiTakeoverHook;
        controller.SetMIDIConfig(controller.GetCurrentMIDIConfigName(), config, false);
        controller.GetParamInterface(cutoff).AddListener(&listener);
    }
    EXPECT_EQ(controller.setParamNormalized(mHelper + 22, 0.2), kResultOk);
    EXPECT_FLOAT_EQ(Value(controller, cutoff), 0.5f);
    EXPECT_EQ(controller.setParamNormalized(mHelper + 22, 0.5), kResultOk);
    EXPECT_EQ(controller.setParamNormalized(mHelper + 22, 0.7), kResultOk);
    EXPECT_FLOAT_EQ(Value(controller, cutoff), 0.7f);
    const juce::MessageManagerLock lock;
    ASSERT_GE(listener.mHeard.size(), 2u);
    EXPECT_FLOAT_EQ(listener.mHeard[0].mValue, 0.2f);
    EXPECT_EQ(listener.mHeard[0].mSource, 6);
    EXPECT_EQ(listener.mHeard.back().mSource, 5);
    controller.GetParamInterface(cutoff).RemoveListener(&listener);
}
} // namespace Brevoni::WrapperLib::Testing

// ---------------------------------------------------------------- host state and the processor link

namespace Brevoni::WrapperLib::Testing
{
namespace
{
std::vector<uint8_t> FloatBytes(float inValue, size_t inSize = sizeof(float))
{
    std::vector<uint8_t> bytes(std::max(inSize, sizeof(float)), 0xAB);
    std::memcpy(bytes.data(), &inValue, sizeof(float));
    bytes.resize(inSize);
    return bytes;
}

float FloatOfBytes(const std::vector<uint8_t>& inBytes)
{
    float value = 0.0f;
    if (inBytes.size() == sizeof(value))
        std::memcpy(&value, inBytes.data(), sizeof(value));
    return value;
}

// The instrument of a synchronised state: the hand-shake parameter, "Mono" with the
// parameter it hides and the "Variations" it sets, and a streamed block.
Description SyncedInstrument()
{
    Description description = TestInstrument();
    description.mVst += "<param name=\"Detune\" defaultvalnorm=\"0.5\" hide-on-mono=\"1\"/>"
                        "<param name=\"Steps\" default_item=\"0\"><item text=\"A\"/><item text=\"B\"/>"
                        "<item text=\"C\"/></param>";
    description.mInternal += "<param name=\"StateSynchronisation\" defaultvalnorm=\"0\" notsetmodified=\"1\"/>"
                             "<param name=\"Mono\" default_item=\"0\"><item text=\"Off\"/><item text=\"On\"/></param>"
                             "<param name=\"Variations\" defaultvalnorm=\"0\"/>"
                             "<param name=\"Scope\" datasize=\"8\" stream=\"1\"/>";
    return description;
}

class BaseControllerStateTest : public BaseControllerTest
{
protected:
    BaseControllerStateTest()
    {
        // Notices of "state" and "process" are part of what these tests check; the
        // debug level also writes the dumps of restored states.
        Write("log.conf", "internal debug\nmessage debug\nstate debug\nprocess debug\nparameters debug\nexit debug\n"
                          "init debug\n");
        testing::internal::CaptureStdout();
        CLog::GetInstance()->Configure((mResources / "log.conf").string(), std::string());
        testing::internal::GetCapturedStdout();
    }

    TestController& MakeSynced()
    {
        WriteInstrument(SyncedInstrument());
        TestController& controller = Make();
        EXPECT_EQ(controller.initialize(nullptr), kResultOk) << testing::PrintToString(mLog.GetLines());
        controller.setComponentHandler(&mHandler);
        controller.connect(&mPeer);
        mSync = Id(controller, "StateSynchronisation");
        mPeer.mSent.clear();
        return controller;
    }

    static std::string GetState(TestController& inController)
    {
        IPtr<MemoryStream> stream = owned(new MemoryStream());
        EXPECT_EQ(inController.getState(stream), kResultOk);
        return std::string(stream->getData(), static_cast<size_t>(stream->getSize()));
    }

    static tresult SetState(TestController& ioController, const std::string& inBytes)
    {
        IPtr<MemoryStream> stream =
            owned(new MemoryStream(const_cast<char*>(inBytes.data()), static_cast<TSize>(inBytes.size())));
        return ioController.setState(stream);
    }

    // What the processor component sends: one value through the controller's notify.
    static tresult FromProcessor(TestController& ioController, uint32_t inId, const std::vector<uint8_t>& inBytes)
    {
        IPtr<WrapperMessage> message = owned(new WrapperMessage());
        IPtr<MessageAttributeList> scratch = owned(new MessageAttributeList());
        EXPECT_TRUE(Messages::SendInternalParamMessage(static_cast<int32_t>(inId), inBytes.data(), inBytes.size(),
                                                       message, scratch));
        return ioController.notify(message);
    }

    std::vector<float> SyncSent() const
    {
        std::vector<float> values;
        for (const RecordingPeer::Sent& sent : mPeer.mSent)
            if (sent.mId == mSync)
                values.push_back(FloatOfBytes(sent.mBytes));
        return values;
    }

    float Value(TestController& inController, const std::string& inName)
    {
        const juce::MessageManagerLock lock;
        return inController.GetFloatValue(static_cast<int32_t>(Id(inController, inName)));
    }

    uint32_t mSync = 0;
};

// Calls back while the parameter it listens to changes.
class CallbackListener : public IParamListener
{
public:
    explicit CallbackListener(std::function<void()> inCall) : mCall(std::move(inCall)) {}
    void ParamChangedNotification(uint32_t, const ParamValue*, int32_t) override { mCall(); }

private:
    std::function<void()> mCall;
};
} // namespace

TEST_F(BaseControllerStateTest, ARestoredStateWaitsForTheProcessorsConfirmationBeforeTakingItsValues)
{
    TestController& controller = MakeSynced();
    const uint32_t cutoff = Id(controller, "Cutoff");
    const uint32_t drive = Id(controller, "Drive");
    {
        const juce::MessageManagerLock lock;
        controller.SetParamFromX(kFirstListenerSource, cutoff, ParamValue(0.8f));
    }
    const std::string state = GetState(controller);
    {
        const juce::MessageManagerLock lock;
        controller.SetParamFromX(kFirstListenerSource, cutoff, ParamValue(0.2f));
    }
    mPeer.mSent.clear();
    mHandler.mCalls.clear();
    mHandler.mRestarts.clear();

    ASSERT_EQ(SetState(controller, state), kResultOk);
    EXPECT_EQ(controller.GetStateSyncPhase(), 2);
    EXPECT_TRUE(controller.IsStateLoading());
    EXPECT_THAT(SyncSent(), ElementsAre(0.1f));
    EXPECT_EQ(mPeer.mSent.size(), 1u) << "nothing but the hand-shake reaches the processor meanwhile";
    EXPECT_FLOAT_EQ(Value(controller, "Cutoff"), 0.8f);
    EXPECT_DOUBLE_EQ(controller.getParamNormalized(cutoff), 0.8f);
    EXPECT_THAT(mHandler.mRestarts, ElementsAre(kParamValuesChanged)) << "the host reads the restored values";
    EXPECT_EQ(mHandler.Count("perform", cutoff), 0u) << "read by the host, not recorded as an edit";
    EXPECT_THAT(controller.mBrowser->mChangedSlots, testing::Contains(0));

    // The processor's values are older than the state, except what it streams.
    EXPECT_EQ(FromProcessor(controller, drive, FloatBytes(0.9f)), kResultOk);
    EXPECT_FLOAT_EQ(Value(controller, "Drive"), 0.25f);
    EXPECT_TRUE(mLog.Contains("[P->C] do not process as Controller is loading its state [Id:" +
                              std::to_string(static_cast<int32_t>(drive)) +
                              "][State Status 2]"));
    const uint32_t scope = Id(controller, "Scope");
    EXPECT_EQ(FromProcessor(controller, scope, std::vector<uint8_t>(8, 7)), kResultOk);
    {
        const juce::MessageManagerLock lock;
        EXPECT_EQ(controller.GetParamInterface(scope).GetValue()->GetDataSize(), 8u);
    }

    EXPECT_EQ(FromProcessor(controller, mSync, FloatBytes(0.4f)), kResultOk);
    EXPECT_EQ(controller.GetStateSyncPhase(), 5);
    EXPECT_FALSE(controller.IsStateLoading());
    EXPECT_THAT(SyncSent(), ElementsAre(0.1f, 0.2f));
    EXPECT_TRUE(mLog.Contains("[SYNCHRO] C<-P : Processor done"));
    EXPECT_EQ(FromProcessor(controller, drive, FloatBytes(0.9f)), kResultOk);
    EXPECT_FLOAT_EQ(Value(controller, "Drive"), 0.9f);
    EXPECT_EQ(mPeer.Count(drive), 0u) << "a processor value is never sent back";
    // A late repetition is an ordinary value.
    EXPECT_EQ(FromProcessor(controller, mSync, FloatBytes(0.4f)), kResultOk);
    EXPECT_THAT(SyncSent(), ElementsAre(0.1f, 0.2f));
}

TEST_F(BaseControllerStateTest, AConfirmationWhileTheStateIsStillBeingAppliedEndsNothing)
{
    TestController& controller = MakeSynced();
    const uint32_t cutoff = Id(controller, "Cutoff");
    JuceBrevoniLib::PresetData preset = controller.GetPresetManager()->GetCurrentPreset();
    preset.mParams["Cutoff"] = 0.9f;
    std::ostringstream archive;
    JuceBrevoniLib::WritePresetDataToStream(archive, preset);
    int32_t phaseSeen = -1;
    CallbackListener early(
        [&]
        {
            phaseSeen = controller.GetStateSyncPhase();
            FromProcessor(controller, mSync, FloatBytes(0.4f));
        });
    {
        const juce::MessageManagerLock lock;
        controller.GetParamInterface(cutoff).AddListener(&early);
    }
    ASSERT_EQ(SetState(controller, archive.str()), kResultOk);
    EXPECT_EQ(phaseSeen, 1);
    EXPECT_EQ(controller.GetStateSyncPhase(), 2);
    EXPECT_THAT(SyncSent(), ElementsAre(0.1f));
    const juce::MessageManagerLock lock;
    controller.GetParamInterface(cutoff).RemoveListener(&early);
}

TEST_F(BaseControllerStateTest, AProcessorThatNeverConfirmsIsWaitedForOnlyUntilTheDeadline)
{
    TestController& controller = MakeSynced();
    const std::string state = GetState(controller);
    EXPECT_EQ(controller.disconnect(&mPeer), kResultOk);
    EXPECT_EQ(controller.disconnect(&mPeer), kResultFalse);
    ASSERT_EQ(SetState(controller, state), kResultOk);
    const auto now = std::chrono::steady_clock::now();
    EXPECT_FALSE(controller.ExpireStateSync(now + std::chrono::seconds(1)));
    EXPECT_EQ(controller.GetStateSyncPhase(), 2);
    EXPECT_TRUE(controller.ExpireStateSync(now + std::chrono::seconds(6)));
    EXPECT_EQ(controller.GetStateSyncPhase(), 5);
    EXPECT_FALSE(controller.IsStateLoading());
    EXPECT_TRUE(mLog.Contains("[SYNCHRO] the processor did not confirm the restored state in time"));
    EXPECT_FALSE(controller.ExpireStateSync(now + std::chrono::seconds(12))) << "nothing left to end";

    // Values of the processor and changes for it flow again.
    EXPECT_EQ(controller.connect(&mPeer), kResultOk);
    const uint32_t drive = Id(controller, "Drive");
    EXPECT_EQ(FromProcessor(controller, drive, FloatBytes(0.6f)), kResultOk);
    EXPECT_FLOAT_EQ(Value(controller, "Drive"), 0.6f);
    const juce::MessageManagerLock lock;
    mPeer.mSent.clear();
    controller.SetParamFromX(kFirstListenerSource, drive, ParamValue(0.7f));
    EXPECT_EQ(mPeer.Count(drive), 1u);
}

TEST_F(BaseControllerStateTest, GetStateAfterSetStateGivesTheSameBytesInAFreshController)
{
    TestController& first = MakeSynced();
    {
        const juce::MessageManagerLock lock;
        first.SetParamFromX(kFirstListenerSource, Id(first, "Cutoff"), ParamValue(0.123456f));
        first.SetParamFromX(kFirstListenerSource, Id(first, "Steps"), ParamValue(1.0f));
    }
    const std::string state = GetState(first);
    ASSERT_NE(state.find("__STATE__RESERVED__MODIFIED"), std::string::npos);

    TestController& second = Make();
    ASSERT_EQ(second.initialize(nullptr), kResultOk);
    second.connect(&mPeer);
    ASSERT_EQ(SetState(second, state), kResultOk);
    EXPECT_EQ(GetState(second), state);
    EXPECT_FLOAT_EQ(Value(second, "Cutoff"), 0.123456f);
    EXPECT_FLOAT_EQ(Value(second, "Steps"), 1.0f);
}

TEST_F(BaseControllerStateTest, TheModifiedMarkIsRestoredBySetStateOnly)
{
    struct Case
    {
        const char* mMark; // nullptr: no entry
        bool mNamed;
        bool mThroughSetState;
        bool mModifiedBefore;
        bool mModifiedAfter;
    };
    const Case cases[] = {
        {"1", true, true, false, true},   {"1", true, false, false, false}, {"0", true, true, true, false},
        {nullptr, false, true, true, true}, {nullptr, false, true, false, false},
    };
    TestController& controller = MakeSynced();
    for (const Case& item : cases)
    {
        JuceBrevoniLib::PresetData preset = controller.GetPresetManager()->GetCurrentPreset();
        preset.mId.mName = item.mNamed ? "Saved" : "";
        preset.mId.mPack = item.mNamed ? "Pack" : "";
        preset.mStringParams.clear();
        if (item.mMark != nullptr)
            preset.mStringParams["__STATE__RESERVED__MODIFIED"] = item.mMark;
        controller.GetPresetManager()->SetCurrentPresetModified(item.mModifiedBefore);
        if (item.mThroughSetState)
        {
            std::ostringstream archive;
            JuceBrevoniLib::WritePresetDataToStream(archive, preset);
            EXPECT_EQ(SetState(controller, archive.str()), kResultOk);
        }
        else
        {
            const juce::MessageManagerLock lock;
            EXPECT_EQ(controller.setStateFromPresetData(preset, true, false), kResultOk);
        }
        EXPECT_EQ(controller.GetPresetManager()->IsCurrentPresetModified(), item.mModifiedAfter) << &item - cases;
        EXPECT_EQ(controller.GetPresetManager()->GetCurrentPreset().mStringParams.count("__STATE__RESERVED__MODIFIED"),
                  0u);
    }
}

TEST_F(BaseControllerStateTest, StatesThatAreEmptyOrUnreadableChangeNothing)
{
    TestController& controller = MakeSynced();
    const std::string good = GetState(controller);
    {
        const juce::MessageManagerLock lock;
        controller.SetParamFromX(kFirstListenerSource, Id(controller, "Cutoff"), ParamValue(0.7f));
    }
    const std::string running = GetState(controller);
    std::string newer = good;
    newer.replace(0, std::string("22 serialization::archive 10 0 7").size(), "22 serialization::archive 10 0 10");
    struct Case
    {
        std::string mBytes;
        tresult mResult;
        const char* mLog;
    };
    const Case cases[] = {
        {"", kResultOk, "Size null"},
        {newer, kResultFalse, "the controller's half of the state does not read"},
        {good.substr(0, good.size() / 2), kResultFalse, "the controller's half of the state does not read"},
    };
    for (const Case& item : cases)
    {
        mLog.Clear();
        EXPECT_EQ(SetState(controller, item.mBytes), item.mResult) << item.mLog;
        EXPECT_TRUE(mLog.Contains(item.mLog)) << testing::PrintToString(mLog.GetLines());
        EXPECT_EQ(controller.GetStateSyncPhase(), 0);
    }
    // An unreadable half ends the restore it announced to the processor; no state at
    // all tells it nothing.
    mLog.Clear();
    mPeer.mSent.clear();
    EXPECT_EQ(controller.setState(nullptr), kResultOk);
    EXPECT_TRUE(mLog.Contains("Empty state"));
    EXPECT_TRUE(mPeer.mSent.empty());
    EXPECT_EQ(GetState(controller), running);
}

TEST_F(BaseControllerStateTest, TwoRestoredStatesLeaveDumpsNumberedOneAfterTheOther)
{
    TestController& controller = MakeSynced();
    const std::string state = GetState(controller);
    // With the user's data: the resources may be a read-only bundle.
    const std::filesystem::path folder = Resources::GetInstance()->GetProductFolder();
    EXPECT_TRUE(std::filesystem::exists(folder / "debug_getStateController.bin"));
    ASSERT_EQ(SetState(controller, state), kResultOk);
    ASSERT_EQ(SetState(controller, state), kResultOk);
    std::vector<int> numbers;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        const std::string name = entry.path().filename().string();
        const std::string prefix = "debug_setStateController";
        if (name.rfind(prefix, 0) == 0 && name.find("IBStream") == std::string::npos)
            numbers.push_back(std::stoi(name.substr(prefix.size())));
    }
    std::sort(numbers.begin(), numbers.end());
    ASSERT_EQ(numbers.size(), 2u);
    EXPECT_EQ(numbers[1], numbers[0] + 1);
    EXPECT_TRUE(std::filesystem::exists(folder / ("debug_setStateControllerIBStream" + std::to_string(numbers[0]) + ".bin")));
}

TEST_F(BaseControllerStateTest, ProcessorValuesAreCheckedBeforeTheyAreShown)
{
    TestController& controller = MakeSynced();
    const uint32_t drive = Id(controller, "Drive");
    const uint32_t block = Id(controller, "Block");
    struct Case
    {
        uint32_t mId;
        std::vector<uint8_t> mBytes;
        bool mApplied;
        float mDrive;
    };
    const Case cases[] = {
        {drive, FloatBytes(0.7f, 8), true, 0.7f},  // a float's first 4 bytes
        {drive, FloatBytes(0.3f, 2), false, 0.7f}, // too short to be one
        {block, std::vector<uint8_t>(8, 9), true, 0.7f},
        {0x80000000u | 59999u, FloatBytes(0.5f), true, 0.7f}, // no such parameter: logged, dropped
    };
    for (const Case& item : cases)
    {
        const juce::MessageManagerLock lock;
        EXPECT_EQ(controller.ApplyParameterFromProcessor(item.mBytes.data(), static_cast<uint32_t>(item.mBytes.size()),
                                                         static_cast<int32_t>(item.mId)),
                  item.mApplied)
            << &item - cases;
        EXPECT_FLOAT_EQ(controller.GetFloatValue(static_cast<int32_t>(drive)), item.mDrive) << &item - cases;
    }
    EXPECT_TRUE(mLog.Contains("[P->C] a float value of 2 bytes is dropped"));
    EXPECT_TRUE(mLog.Contains("can' t apply param \n[LOG] ## inId = "));
    EXPECT_TRUE(mPeer.mSent.empty());
    EXPECT_TRUE(mHandler.mCalls.empty());
    {
        const juce::MessageManagerLock lock;
        EXPECT_EQ(controller.GetParamInterface(block).GetValue()->GetDataSize(), 8u);
        EXPECT_FALSE(controller.ApplyParameterFromProcessor(nullptr, 4, static_cast<int32_t>(drive)));
    }
    EXPECT_TRUE(mLog.Contains("feedback data parameter of applyprocessing feedback is null"));
    EXPECT_EQ(controller.notify(nullptr), kResultFalse);
    EXPECT_TRUE(mLog.Contains("input message ptr is null"));

    // A controller not yet initialised takes nothing.
    TestController& fresh = Make();
    EXPECT_EQ(FromProcessor(fresh, drive, FloatBytes(0.5f)), kResultOk);
    EXPECT_TRUE(mLog.Contains("[P->C] do not process as Controller not yet initialized [Id:" +
                              std::to_string(static_cast<int32_t>(drive)) + "]"))
        << testing::PrintToString(mLog.GetLines());
}

TEST_F(BaseControllerStateTest, MonoLocksTheParametersItHidesAndSetsTheVariation)
{
    TestController& controller = MakeSynced();
    const uint32_t mono = Id(controller, "Mono");
    const uint32_t detune = Id(controller, "Detune");
    const int32 detuneFlags = controller.GetParameterContainer().getParameter(detune)->getInfo().flags;
    ASSERT_NE(detuneFlags & ParameterInfo::kCanAutomate, 0);

    EXPECT_EQ(FromProcessor(controller, mono, FloatBytes(0.5f)), kResultOk);
    EXPECT_EQ(controller.GetParameterContainer().getParameter(detune)->getInfo().flags, detuneFlags);
    EXPECT_FLOAT_EQ(Value(controller, "Variations"), 0.0f);
    EXPECT_TRUE(mHandler.mRestarts.empty());

    EXPECT_EQ(FromProcessor(controller, mono, FloatBytes(1.0f)), kResultOk);
    const int32 flags = controller.GetParameterContainer().getParameter(detune)->getInfo().flags;
    EXPECT_EQ(flags & ParameterInfo::kCanAutomate, 0);
    EXPECT_NE(flags & ParameterInfo::kIsReadOnly, 0);
    EXPECT_EQ(controller.GetParameterContainer().getParameter(Id(controller, "Cutoff"))->getInfo().flags & ParameterInfo::kIsReadOnly, 0);
    EXPECT_FLOAT_EQ(Value(controller, "Variations"), 1.0f);
    EXPECT_EQ(controller.GetPresetManager()->GetCurrentPreset().mId.mVariation, 1);
    EXPECT_THAT(mHandler.mRestarts, ElementsAre(kParamTitlesChanged));
}

TEST_F(BaseControllerStateTest, TheProcessorsProgramChangeSelectsAPresetAsTheHostsWould)
{
    TestController& controller = MakeSynced();
    {
        // This description's MIDI learn switch does not start off as a session's does.
        const juce::MessageManagerLock lock;
        controller.GetParamInterface(BaseController::kMidiAssignModeId).SetValue(ParamValue(0.0f), 2);
    }
    const auto programChange = static_cast<uint32_t>(controller.mParamDescProxy.GetFirstMIDICCHelperVstIndexOfSlot0() - 17);
    EXPECT_EQ(FromProcessor(controller, programChange, FloatBytes(1.0f)), kResultOk);
    EXPECT_THAT(controller.mBrowser->mPrograms, ElementsAre(127));
    EXPECT_EQ(mHandler.Count("perform", programChange), 1u) << "source 2 also tells the host";
}

TEST_F(BaseControllerStateTest, TheParametersModifierAccessorsRefuseWhatDoesNotFit)
{
    TestController& controller = MakeSynced();
    const juce::MessageManagerLock lock;
    EXPECT_EQ(controller.GetVstValue(0x7000), -1.0f);
    EXPECT_FLOAT_EQ(controller.GetVstValue(static_cast<int32_t>(Id(controller, "Drive"))), 0.25f) << "internal ids too";
    const auto block = static_cast<int32_t>(Id(controller, "Block"));
    const auto blob = static_cast<int32_t>(Id(controller, "Blob"));
    const auto drive = static_cast<int32_t>(Id(controller, "Drive"));
    const std::vector<uint8_t> twelve(12, 5);
    EXPECT_FALSE(controller.ApplyInternalValue(block, 12, twelve.data(), kSourceInternal));
    EXPECT_TRUE(mLog.Contains(" desc size shorter than param size received \n[LOG] ## inByteSize = 12\n"
                              "[LOG] ## desc.mData.GetDataSize() = 8"));
    EXPECT_TRUE(controller.ApplyInternalValue(blob, 12, twelve.data(), kSourceInternal)) << "variablesize";
    EXPECT_EQ(controller.GetParamInterface(static_cast<uint32_t>(blob)).GetValue()->GetDataSize(), 12u);
    const std::vector<uint8_t> two = FloatBytes(0.9f, 2);
    EXPECT_FALSE(controller.ApplyInternalValue(drive, 2, two.data(), kSourceInternal));
    EXPECT_FLOAT_EQ(controller.GetFloatValue(drive), 0.25f);
    EXPECT_FALSE(controller.ApplyInternalValue(0x80000000 | 59999, 4, two.data(), kSourceInternal));
    EXPECT_TRUE(mLog.Contains("descriptor is not initialized"));

    mLog.Clear();
    controller.SetVstValue(0x7000, 0.5f, kSourceInternal);
    EXPECT_TRUE(mLog.Contains("descriptor is not initialized"));
    controller.SetVstValue(static_cast<int32_t>(Id(controller, "Cutoff")), 0.3f, 2);
    EXPECT_FLOAT_EQ(controller.GetVstValue(static_cast<int32_t>(Id(controller, "Cutoff"))), 0.3f);
}

TEST_F(BaseControllerStateTest, TheMidiControllerHelpersReportADefaultTheHostCanUse)
{
    TestController& controller = MakeSynced();
    const uint32_t first = controller.mParamDescProxy.GetFirstMIDICCHelperVstIndexOfSlot0();
    const juce::MessageManagerLock lock;
    for (const uint32_t helper : {first, first + 2079})
    {
        Parameter* parameter = controller.GetParameterContainer().getParameter(helper);
        ASSERT_NE(parameter, nullptr);
        EXPECT_GE(parameter->getInfo().defaultNormalizedValue, 0.0);
        EXPECT_LE(parameter->getInfo().defaultNormalizedValue, 1.0);
        EXPECT_EQ(controller.mParamDescProxy.GetDescriptorFromParamId(helper).mDefaultValue.GetFloat(), -1.0f)
            << "inside, -1 still means no value yet";
    }
}

TEST_F(BaseControllerStateTest, ANewConnectionGetsThePreferencesAgain)
{
    std::filesystem::create_directories(UserTmp());
    std::ofstream(UserTmp() / "plugin.pref.xml") << "<?xml version=\"1.0\" encoding=\"utf-8\"?><rootnode>"
                                                    "<param name=\"GUI Size\" value=\"0.5\"/>"
                                                    "<param name=\"Drive\" value=\"0.4\"/></rootnode>";
    TestController& controller = MakeSynced();
    EXPECT_EQ(controller.connect(&mPeer), kResultFalse) << "already connected";
    EXPECT_EQ(controller.connect(nullptr), kInvalidArgument);
    EXPECT_EQ(controller.disconnect(&mPeer), kResultOk);
    mPeer.mSent.clear();
    EXPECT_EQ(controller.connect(&mPeer), kResultOk);
    EXPECT_EQ(mPeer.Count(Id(controller, "Drive")), 1u);
    EXPECT_EQ(mPeer.Count(Id(controller, "GUI Size")), 1u);
    EXPECT_TRUE(mLog.Contains("BaseController connect()"));
}

TEST_F(BaseControllerStateTest, ARestoredStateSelectsTheHardwareControllerItWasSavedWith)
{
    Write("controllers/controllers-common.prefmidi.xml", kControllersFile);
    TestController& controller = MakeSynced();
    const uint32_t name = Id(controller, "MidiControllerName");
    const uint32_t choice = Id(controller, "MIDI Controller");
    {
        const juce::MessageManagerLock lock;
        std::vector<uint8_t> text(controller.GetParamInterface(name).GetValue()->GetDataSize(), 0);
        text[0] = 'C';
        ParamValue value;
        value.SetData(text.data(), text.size());
        ASSERT_TRUE(controller.SetParamFromX(kFirstListenerSource, name, value));
    }
    const std::string state = GetState(controller);
    {
        const juce::MessageManagerLock lock;
        controller.GetParamInterface(choice).SetValue(ParamValue(0.0f), 2);
    }
    ASSERT_EQ(SetState(controller, state), kResultOk);
    EXPECT_EQ(controller.GetOutputMidiManager().GetCurrentControllerName(), "C");
    EXPECT_FLOAT_EQ(Value(controller, "MIDI Controller"), 1.0f) << "the last of None, A, B, C";
    EXPECT_TRUE(mLog.Contains("Reset the midi controller config to C for state except for standalone"));
}

TEST_F(BaseControllerStateTest, AnEditTheHostHandsStraightBackIsNotNewAutomation)
{
    // As JUCE's hosting does: performEdit sets the host's parameter, which tells the
    // controller at once.
    class EchoingHandler : public RecordingHandler
    {
    public:
        tresult PLUGIN_API performEdit(ParamID inId, Steinberg::Vst::ParamValue inValue) override
        {
            RecordingHandler::performEdit(inId, inValue);
            return mController->setParamNormalized(inId, inValue);
        }
        IEditController* mController = nullptr;
    };
    TestController& controller = MakeSynced();
    EchoingHandler handler;
    handler.mController = &controller;
    controller.setComponentHandler(&handler);
    const uint32_t cutoff = Id(controller, "Cutoff");
    RecordingListener listener;
    const juce::MessageManagerLock lock;
    controller.GetParamInterface(cutoff).AddListener(&listener);
    EXPECT_TRUE(controller.SetParamFromX(kFirstListenerSource, cutoff, ParamValue(0.8f)));
    controller.GetParamInterface(cutoff).RemoveListener(&listener);
    EXPECT_EQ(handler.Count("perform", cutoff), 1u);
    ASSERT_EQ(listener.mHeard.size(), 1u) << "the echo is not applied again as host automation";
    EXPECT_EQ(listener.mHeard[0].mSource, 11);
    EXPECT_EQ(controller.setParamNormalized(cutoff, 0.8), kResultOk) << "the same value from the host itself";
    controller.setComponentHandler(&mHandler);
}

TEST_F(BaseControllerStateTest, InTheAaxWrapperTheEngineLoadIsEndedBeforeTheStateIsApplied)
{
    class NamedHost : public IHostApplication
    {
    public:
        explicit NamedHost(const char16_t* inName) : mName(inName) {}
        tresult PLUGIN_API getName(String128 outName) override
        {
            std::fill(outName, outName + 128, 0);
            std::copy(mName.begin(), mName.end(), outName);
            return kResultOk;
        }
        tresult PLUGIN_API createInstance(TUID, TUID, void** outObject) override
        {
            *outObject = nullptr;
            return kNotImplemented;
        }
        tresult PLUGIN_API queryInterface(const TUID inIid, void** outObject) override
        {
            *outObject = FUnknownPrivate::iidEqual(inIid, IHostApplication::iid) ? this : nullptr;
            return *outObject != nullptr ? kResultOk : kNoInterface;
        }
        uint32 PLUGIN_API addRef() override { return 1; }
        uint32 PLUGIN_API release() override { return 1; }

    private:
        std::u16string mName;
    };
    struct Case
    {
        const char16_t* mHost;
        float mEngineLoadingWhileApplied;
    };
    const Case cases[] = {{u"Brevoni AAX Wrapper", 0.0f}, {u"Another Host", 1.0f}};
    Description description = SyncedInstrument();
    description.mInternal += "<param name=\"EngineLoading\" defaultvalnorm=\"0\" notsetmodified=\"1\"/>";
    WriteInstrument(description);
    for (const Case& item : cases)
    {
        NamedHost host(item.mHost);
        TestController& controller = Make();
        ASSERT_EQ(controller.initialize(&host), kResultOk);
        const uint32_t cutoff = Id(controller, "Cutoff");
        const uint32_t engineLoading = Id(controller, "EngineLoading");
        float seen = -1.0f;
        CallbackListener listener([&] { seen = controller.GetFloatValue(static_cast<int32_t>(engineLoading)); });
        const juce::MessageManagerLock lock;
        controller.GetParamInterface(engineLoading).SetValue(ParamValue(1.0f), 2);
        controller.GetParamInterface(cutoff).AddListener(&listener);
        JuceBrevoniLib::PresetData preset = controller.GetPresetManager()->GetCurrentPreset();
        preset.mParams["Cutoff"] = 0.9f;
        EXPECT_EQ(controller.setStateFromPresetData(preset, true, false), kResultOk);
        controller.GetParamInterface(cutoff).RemoveListener(&listener);
        EXPECT_EQ(seen, item.mEngineLoadingWhileApplied);
        EXPECT_EQ(controller.GetFloatValue(static_cast<int32_t>(engineLoading)), 0.0f) << "reset in every host at the end";
        controller.terminate();
    }
}
// Only the preset player's processor maps through its controller's manager: this
// product's controller hands its processor no mapping manager, so its audio thread
// applies no mappings, connected or not.
TEST_F(BaseControllerTest, ThisProductsControllerHandsTheProcessorNoMappingManager)
{
    WriteInstrument(TestInstrument());
    IPtr<BaseProcessor> component = owned(new BaseProcessor());
    IPtr<TestController> controller = owned(new TestController(std::make_unique<FakeMidiOutputDevices>()));
    component->initialize(nullptr);
    ASSERT_EQ(controller->initialize(nullptr), kResultOk);
    ASSERT_EQ(component->connect(controller), kResultOk);
    ASSERT_EQ(controller->connect(component), kResultOk);
    EXPECT_EQ(component->GetControllerMapping(), nullptr);
    controller->disconnect(component);
    component->disconnect(controller);
    controller->terminate();
    component->terminate();
}

} // namespace Brevoni::WrapperLib::Testing
