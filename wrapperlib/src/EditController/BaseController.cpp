#include "EditController/BaseController.h"

#include "GUI/VozedBaseView.h"
#include "GUI/VozedUIBuilder.h"
#include "GUI/VozedViewComp.h"

#include "BrevoniProcessor/ContentLoader.h"
#include "look/JuceGuiLifetime.h"
#include "Midi/MidiAssignmentChangeRecord.h"
#include "Params/InstrumentTable.h"
#include "Preset/ProductIdentity.h"
#include "Preset/ReadablePresetsFolder.h"
#include "PresetBrowser/playlists/PlaylistController.h"
#include "SoundStore/SoundStoreController.h"
#include "EditController/BaseControllerMessageListener.h"
#include "VST3/DescriptionFiles.h"
#include "EditController/NKSColorUpdaterTimer.h"
#include "VST3/ParametersModifierHelpers.h"
#include "EditController/StateSyncWatch.h"
#include "actions/PresetManager.h"
#include "actions/PlaylistProjectModule.h"
#include "actions/ProjectManager.h"
#include "actions/SamplesManager.h"
#include "widgets/samples/SampleMissingPopup.h"
#include "basictools/CLog.h"
#include "basictools/MultiThreadLoader.h"
#include "basictools/Resources.h"
#include "basictools/SeedFolder.h"
#include "basictools/StringTools.h"
#include "basictools/UserNotices.h"

#include <pluginterfaces/base/ustring.h>

#include <filesystem>
#include <fstream>

namespace Brevoni::WrapperLib
{
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
constexpr const char* kRootUnitName = "Root";
constexpr const char* kProgramListName = "ProgramList";
constexpr const char* kProgramName = "ProgramChange";
// The user's assignments live with the user's data: the resources may be read-only.
constexpr const char* kUserMidiConfigs = "tmp/plugin.prefmidi.xml";
constexpr const char* kFactoryMidiConfigs = "/plugin.prefmidi.xml";
constexpr unsigned kHardwareFilterDisplayRow = 6;

std::string UserMidiConfigs()
{
    return Resources::GetInstance()->GetProductFolder() + kUserMidiConfigs;
}

bool CanOpen(const std::string& inPath)
{
    return std::ifstream(inPath).is_open();
}

// A data folder the user may not look into, or a loop of links, leaves the plug-in
// with the bundle's content only: the musician hears what that means.
void TellIfDataFolderUnreadable()
{
    Resources* resources = Resources::GetInstance();
    if (resources->GetProgramDataPath().empty())
        return;
    const std::filesystem::path folder = resources->GetProductFolder();
    std::error_code error;
    if (std::filesystem::status(folder, error).type() == std::filesystem::file_type::directory)
        const std::filesystem::directory_iterator listing(folder, error);
    if (!error || error == std::errc::no_such_file_or_directory)
        return;
    UserNotices::GetInstance()->Post("data-folder",
                                     "Your data folder cannot be read: the factory sounds are in use, and what you "
                                     "change now cannot be kept.",
                                     "The data folder " + folder.string() + " cannot be read (" + error.message() + ").");
}
} // namespace

BaseController::BaseController() : BaseController(std::unique_ptr<IMidiOutputDevices>())
{
}

BaseController::BaseController(std::unique_ptr<IMidiOutputDevices> inMidiOutputs)
    : mMessageAttributes(owned(new MessageAttributeList()))
    , mMappingMgr(*this, this)
    , mPreferences(*this)
    , mOutputMidi([this](uint32_t inParamId) -> ParamInterface* { return FindParam(inParamId); },
                  std::move(inMidiOutputs))
    , mHardwareDisplay(*this, &mMappingMgr, nullptr)
    , mActionLists(*this, mParamDescProxy)
{
    mStateSyncWatch = std::make_unique<StateSyncWatch>(
        [this](std::chrono::steady_clock::time_point inNow)
        {
            ExpireStateSync(inNow);
            return mStateSyncDeadline == std::chrono::steady_clock::time_point{};
        });
    BREVONI_LOG_PLAIN("init", CLog::kDebug, "In : " << CLog::SourcePrefix(__FILE__, __LINE__, __PRETTY_FUNCTION__) << this);
    mMappingMgr.SetHardwareDisplay(&mHardwareDisplay);
    mActionLists.SetSamplesManagerHandler(
        [this](const XMLNode& inElement, uint32_t inSlot, const ParamNameResolver& inResolver)
        {
            ControllerSlot& slot = mSlots[inSlot];
            const std::string instrument =
                JuceBrevoniLib::GetInstrumentFullName(static_cast<unsigned>(std::max(slot.mInstrumentIndex, 0)));
            // The new manager replaces the previous one only once it exists.
            auto manager = SamplesManager::Create(&inElement, inResolver, this, mPresetManager.get(),
                                                  kSourceInternal, instrument);
            ReleaseSamplesManager(inSlot);
            slot.mSamplesManager = std::move(manager);
            mSampleCollection.SetSlotSamplesManager(inSlot, slot.mInstrumentIndex, slot.mSamplesManager.get());
            // With the store, samples of the staged pack being previewed are found too.
            if (mPresetManager->HasPresetBrowserController())
                if (auto* store = dynamic_cast<JuceBrevoniLib::SoundStoreController*>(
                        &mPresetManager->GetPresetBrowserController()))
                    slot.mSamplesManager->SetProductSamplesFolder(store->GetCurrentPackFolder().string());
            // A part loaded while the panel exists reports its missing samples too.
            if (JuceBrevoniLib::SampleMissingPopup* popup = GetSampleMissingPopup())
                popup->RegisterSamplesManager(slot.mSamplesManager.get());
        });
    ResolveDescriptionFiles(DescriptionFiles::GetModuleName());
}

BaseController::~BaseController()
{
    BREVONI_LOG_PLAIN("exit", CLog::kDebug,
                      "In : " << CLog::SourcePrefix(__FILE__, __LINE__, __PRETTY_FUNCTION__) << this
                              << " FirstCtorLastDtor::Id " << LiveComponentCount::GetCount());
    // What terminate did not release: actions and samples managers listen to the
    // parameters and to the preset manager, so they go before both.
    for (uint32_t slot = 0; slot < ParamIds::kNbSlots; ++slot)
    {
        mActionLists.DeleteParamActions(slot);
        ReleaseSamplesManager(slot);
    }
    mMessageListener.reset();
    // A host that skips terminate leaves the program lists registered.
    RemoveUnitsAndProgramLists();
    if (mViewComp != nullptr || mPlugView != nullptr)
    {
        const juce::MessageManagerLock lock;
        ReleasePanel();
    }
    // A host that never called terminate must not leave the interface running for
    // a controller that is gone.
    if (mInJuceGuiUsers)
    {
        const juce::MessageManagerLock lock;
        JuceBrevoniLib::ShutdownJuceGui(this);
    }
}

FUnknown* BaseController::CreateInstance(void*)
{
    try
    {
        return static_cast<IEditController*>(new BaseController());
    }
    catch (...)
    {
        BREVONI_LOG_PLAIN("internal", CLog::kError, "could not create instance of controller\n");
        return nullptr;
    }
}

// ---------------------------------------------------------------- initialize

tresult PLUGIN_API BaseController::initialize(FUnknown* inContext)
{
    BREVONI_LOG_ENTRY();
    BREVONI_LOG_PLAIN("description", CLog::kNotice, "VST3 64 bits");
    // The host may call from any thread; JUCE's objects and ours belong to the
    // message thread.
    const juce::MessageManagerLock lock;
    // Stored contexts mean a second initialize: it must neither register a new JUCE
    // user nor replace the listener that queued messages are waiting for.
    if (hostContext != nullptr || mInJuceGuiUsers)
        return kResultFalse;
    try
    {
        if (!InitializeSteps(inContext))
            return kResultFalse;
    }
    catch (const std::exception& inError)
    {
        CLog::GetInstance()->LogAssert("internal", inError.what(), CLog::FileName(__FILE__), __LINE__);
        return kResultFalse;
    }
    catch (...)
    {
        CLog::GetInstance()->LogAssert("internal", "false", CLog::FileName(__FILE__), __LINE__);
        return kResultFalse;
    }
    BREVONI_LOG_PLAIN("init", CLog::kDebug, "Out : " << CLog::SourcePrefix(__FILE__, __LINE__, __PRETTY_FUNCTION__));
    return kResultOk;
}

bool BaseController::InitializeSteps(FUnknown* inContext)
{
    JuceBrevoniLib::InitialiseJuceGui(this);
    mInJuceGuiUsers = true;
    mMessageListener = std::make_unique<BaseControllerMessageListener>(this);
    if (EditControllerEx1::initialize(inContext) != kResultOk)
        return false;

    std::vector<std::string> controllerNames;
    if (!mControllersMidiXML.empty())
        controllerNames = OutputMidiManager::ParseControllerNames(mControllersMidiXML);
    mHostName = GetHostApplicationName(inContext);
    ContentLoader loader(0, std::move(controllerNames));
    if (MultiThreadLoader::LoadFile(loader, mParamXML, &mHostName) == MultiThreadLoader::kLoadFailed)
        return false;

    mSlots[0].mInstrumentIndex = InstrumentTable::GetCurrentInstrumentIndex();
    // Known before the featured preset is looked up: a fresh presets folder is filled
    // from the resources on that first look.
    const std::string resources = GetParentFolder(mParamXML);
    BREVONI_LOG_PLAIN("description", CLog::kNotice, "Set Resources Folder to : " << resources);
    Resources::GetInstance()->SetResourcesFolder(resources);
    InstallFeaturedPresets(*this);
    CreateAndAddAllParameters(0, mSlots[0].mInstrumentIndex);
    AddRootUnitAndProgramList();
    CheckInstrumentIds();
    InitializeServices();
    ApplyInitialPreset();

    if (FindParam(kMidiAssignmentChangedId) == nullptr)
    {
        BREVONI_LOG("internal", CLog::kError,
                    "The parameter kParamIdMidiAssignmentChanged could not be retrieved. param file = " << mParamXML);
        return false;
    }
    PostMidiAssignmentUnchanged();
    ApplyPreferencesToParameters();
    RegisterReservedListeners(true);
    SetUpHardwareControllers();
    mPresetManager->ResetEngineLoading();
    PostToHardwareFilterDisplay();
    mInitialized = true;
    return true;
}

// Steps I1 to I11 of the services, in their order.
void BaseController::InitializeServices()
{
    TellIfDataFolderUnreadable();
    mPreferences.Open();
    InitPatchdeckResourcesPaths();
    mPresetManager = std::make_unique<PresetManager>(this, this);
    mPresetManager->SetPresetsRoot(JuceBrevoniLib::GetReadablePresetsFolder());
    mPresetManager->AddListener(this);
    mHardwareDisplay.SetPresetManager(mPresetManager.get());
    CreateProjectManager();
    InitPresetDatabase();
    AddPlaylistProjectModule();
    CreateAndAddAllParamActions(0, {});
    const std::string factoryConfigs = Resources::GetInstance()->GetResourcesFolder() + kFactoryMidiConfigs;
    if (CanOpen(factoryConfigs))
        LoadMIDIConfigs(factoryConfigs);
    if (CanOpen(UserMidiConfigs()))
        LoadUserMIDIConfigs(UserMidiConfigs());
    if (!Resources::GetInstance()->GetResourcesFolder().empty())
        TrackUserMIDIConfigs(UserMidiConfigs());
    mMappingMgr.Initialize(mPresetManager.get());
    mMappingMgr.SetMappingPage(0, mPresetManager->GetCurrentPreset().mId.mInstrumentId);
    JuceBrevoniLib::PlaylistController::InitPlaylistConfFile();
}

void BaseController::CreateProjectManager()
{
    Resources* resources = Resources::GetInstance();
    // Without a data folder the concerts would land in the host's working folder.
    if (resources->GetProgramDataPath().empty() || !resources->HasResourcesFolder())
        return;
    const std::string userFolder = resources->GetProductFolder();
    SeedFolder(resources->GetResourcesFolder() + "projects/reserved", userFolder + "projects/reserved");
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(userFolder) / "projects", error);
    if (error)
        BREVONI_LOG("init", CLog::kWarning, "Cannot create the projects folder: " << error.message());
    mPresetManager->SetProjectsRoot(userFolder);
    mProjectManager = std::make_unique<ProjectManager>(mPresetManager.get(), userFolder);
    // The panel shows the current concert's name through the root's signal.
    mProjectManager->SetNameListener([this](const std::string& inName) {
        if (mViewComp != nullptr)
            mViewComp->FireProjectNameChanged(inName);
    });
    mProjectManager->ReadProjectInfo();
}

// Concerts carry the playlists of the browser, which exists only with a database.
void BaseController::AddPlaylistProjectModule()
{
    if (mProjectManager == nullptr || !mPresetManager->HasPresetBrowserController())
        return;
    mProjectManager->AddModule(std::make_unique<PlaylistProjectModule>(
        Resources::GetInstance()->GetResourcesFolder(),
        mPresetManager->GetPresetBrowserController().GetPlaylistController()));
}

void BaseController::ApplyInitialPreset()
{
    if (mFeaturedPresets.mId.mName.empty() || mFeaturedPresets.mId.mPack.empty())
        return;
    BREVONI_LOG_PLAIN("description", CLog::kNotice, "[Controller] Preset Initialization");
    setStateFromPresetData(mFeaturedPresets, true, false);
}

// Tells every listener of the assignment record that nothing changed, so that they
// start from the loaded tables.
void BaseController::PostMidiAssignmentUnchanged()
{
    const MidiAssignmentChangeRecord record;
    ParamValue value;
    value.SetData(&record, sizeof(record));
    PostParamMessage(kMessageSetFromSource, kSourceInternal, kMidiAssignmentChangedId, value);
}

void BaseController::PostToHardwareFilterDisplay()
{
    int32_t id = kNoParamId;
    if (GetHardwareParamId(kHardwareFilterDisplayRow, &id, 0) && id != kNoParamId)
        PostParamMessage(kMessageSetAndNotify, kSourceInternal, static_cast<uint32_t>(id), ParamValue(0.0f));
}

// The reserved parameters the controller reacts to: the four runs of the template
// table, every reserved VST and internal parameter, the two runs of mapped
// parameters.
std::vector<uint32_t> BaseController::GetReservedListenedIds() const
{
    struct Run
    {
        unsigned mRow;
        uint32_t mLength;
    };
    std::vector<uint32_t> ids;
    auto addRun = [&ids](int32_t inFirst, uint32_t inLength)
    {
        if (inFirst == kNoParamId)
            return;
        for (uint32_t offset = 0; offset < inLength; ++offset)
            ids.push_back(static_cast<uint32_t>(inFirst) + offset);
    };
    for (unsigned row = 0; row < kNbTemplateParams; ++row)
    {
        static constexpr Run kRuns[] = {{kKeyboardNote1, 128}, {kNoteColor1, 128}, {kSlotChoice1, 2}, {kControllerTabSelect1, 3}};
        uint32_t length = 1;
        for (const Run& run : kRuns)
            length = run.mRow == row ? run.mLength : length;
        addRun(mTemplateParamIds[0][row], length);
    }
    for (int32_t id : mBrowsingParamIds[0])
        addRun(id, 1);
    for (unsigned row = 0; row < kNbHardwareParams; ++row)
        addRun(mHardwareParamIds[0][row], row < 2 ? 20 : 1);
    return ids;
}

void BaseController::RegisterReservedListeners(bool inRegister)
{
    for (uint32_t id : GetReservedListenedIds())
    {
        BaseParameter& param = GetParamInterface(id);
        if (inRegister)
            param.AddListener(this);
        else
            param.RemoveListener(this);
    }
    if (inRegister)
        GetParamInterface(kMidiAssignModeId).AddListener(this);
}

// ---------------------------------------------------------------- units

void BaseController::AddRootUnitAndProgramList()
{
    constexpr UnitID kRootUnit = 0;
    constexpr ProgramListID kProgramList = 0;
    String128 name{};
    Steinberg::UString(name, 128).fromAscii(kRootUnitName);
    addUnit(new Unit(name, kRootUnit, kNoParentUnitId, kProgramList));
    Steinberg::UString(name, 128).fromAscii(kProgramListName);
    auto* list = new ProgramList(name, kProgramList, kRootUnit);
    Steinberg::UString(name, 128).fromAscii(kProgramName);
    list->addProgram(name);
    addProgramList(list);
}

// addProgramList made the controller a dependent of each list in the SDK's
// process-wide update handler, keyed by the list's address. The entry must go with
// the list: once the address is reused, a change of whatever lives there would call
// this controller, long destroyed.
void BaseController::RemoveUnitsAndProgramLists()
{
    units.clear();
    for (const auto& list : programLists)
    {
        if (list)
            list->removeDependent(static_cast<EditControllerEx1*>(this));
    }
    programLists.clear();
    programIndexMap.clear();
}

tresult PLUGIN_API BaseController::getUnitByBus(MediaType, BusDirection, int32, int32, UnitID& outUnitId)
{
    outUnitId = 0;
    return kResultOk;
}

// ---------------------------------------------------------------- terminate

tresult PLUGIN_API BaseController::terminate()
{
    BREVONI_LOG_PLAIN("exit", CLog::kDebug, "In : " << CLog::SourcePrefix(__FILE__, __LINE__, __PRETTY_FUNCTION__));
    const juce::MessageManagerLock lock;
    try
    {
        TerminateSteps();
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG_PLAIN("internal", CLog::kError, "could not terminate with exception : " << inError.what());
        return kResultFalse;
    }
    catch (...)
    {
        BREVONI_LOG_PLAIN("internal", CLog::kError, "could not terminate");
        return kResultFalse;
    }
    return kResultOk;
}

void BaseController::TerminateSteps()
{
    // The host hears the end of every gesture the controller opened for the user.
    EndActionGestures();
    ReleasePanel();
    mHardwareDisplay.DisplayText("");
    if (mInitialized)
        RegisterReservedListeners(false);
    ReleaseHardwareListeners();
    mMappingMgr.Terminate();
    mMappingMgr.ReleaseParameters();
    mMappingMgr.ReleasePresetManager();
    if (mPresetManager != nullptr)
        mPresetManager->RemoveListener(this);
    for (uint32_t slot = 0; slot < ParamIds::kNbSlots; ++slot)
        mActionLists.DeleteParamActions(slot);
    if (!Resources::GetInstance()->GetResourcesFolder().empty())
    {
        SyncUserMIDIConfigs();
        if (mInitialized)
            StoreParametersInPreferences(ParamPreferences::kAllParams);
    }
    for (uint32_t slot = 0; slot < ParamIds::kNbSlots; ++slot)
        ReleaseSamplesManager(slot);
    mHardwareDisplay.SetPresetManager(nullptr);
    mProjectManager.reset();
    mPresetManager.reset();
    for (uint32_t slot = 0; slot < ParamIds::kNbSlots; ++slot)
        DeleteSlotObjects(slot);
    BREVONI_LOG_PLAIN("exit", CLog::kDebug, "Out : " << CLog::SourcePrefix(__FILE__, __LINE__, __PRETTY_FUNCTION__));
    RemoveUnitsAndProgramLists();
    EditControllerEx1::terminate();
    mInitialized = false;
    mStateSyncWatch->Disarm();
    mStateSyncDeadline = {};
    if (mMessageListener != nullptr)
        mMessageListener->Detach();
    if (mInJuceGuiUsers)
    {
        JuceBrevoniLib::ShutdownJuceGui(this);
        mInJuceGuiUsers = false;
    }
}

void BaseController::DeleteSlotObjects(uint32_t inSlot)
{
    ControllerSlot& slot = mSlots[inSlot];
    slot.mVstParameters.clear();
    slot.mInternalParameters.clear();
    if (inSlot == 0)
        parameters.removeAll();
}
} // namespace Brevoni::WrapperLib
