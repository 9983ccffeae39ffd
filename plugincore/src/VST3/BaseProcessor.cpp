#include "VST3/BaseProcessor.h"

#include "BrevoniProcessor/ContentLoader.h"
#include "BrevoniProcessor/PlugInsManager.h"
#include "BrevoniProcessor/PlugInsMixer.h"
#include "BrevoniProcessor/ProcessDataManager.h"
#include "MidiAssignment/OutputMidiManager.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/InstrumentTable.h"
#include "VST3/DescriptionFiles.h"
#include "VST3/ParametersModifierHelpers.h"
#include "VST3/PluginClassIds.h"
#include "basictools/CLog.h"
#include "basictools/MultiThreadLoader.h"
#include "basictools/Resources.h"
#include "basictools/StringTools.h"

#include <public.sdk/source/vst/vstbus.h>

#include <atomic>
#include <filesystem>
#include <fstream>

namespace Brevoni::WrapperLib
{
using namespace Steinberg;
using namespace Steinberg::Vst;

const FUID BaseProcessor::kProcessorClassId = ClassIdFromText(kProcessorClassIdText);
const FUID BaseProcessor::kControllerClassId = ClassIdFromText(kControllerClassIdText);

namespace
{
std::atomic<void (*)()> sUserFolderSetUp{nullptr};

bool IsReadable(const std::string& inPath)
{
    return !inPath.empty() && std::ifstream(inPath).good();
}
} // namespace

void BaseProcessor::SetUserFolderSetUp(void (*inSetUp)())
{
    sUserFolderSetUp.store(inSetUp);
}

BaseProcessor::BaseProcessor() : mMessageAttributes(owned(new MessageAttributeList()))
{
    BREVONI_LOG_PLAIN("init", CLog::kDebug,
                      "In : " << CLog::SourcePrefix(__FILE__, __LINE__, __PRETTY_FUNCTION__) << this);
    setControllerClass(kControllerClassId);
    ResolveDescriptionFiles(DescriptionFiles::GetModuleName());
    mVstValues.resize(1);
    mInternalValues.resize(1);
    BREVONI_LOG_PLAIN("init", CLog::kDebug,
                      "In : " << CLog::SourcePrefix(__FILE__, __LINE__, __PRETTY_FUNCTION__) << this);
}

BaseProcessor::~BaseProcessor()
{
    DeleteEngineHosting();
}

FUnknown* BaseProcessor::CreateInstance(void*)
{
    try
    {
        return static_cast<IAudioProcessor*>(new BaseProcessor());
    }
    catch (...)
    {
        BREVONI_LOG_PLAIN("parameters", CLog::kError, "could not create instance of processor\n");
        return nullptr;
    }
}

void BaseProcessor::ResolveDescriptionFiles(const std::string& inModuleName)
{
    mParamXML = DescriptionFiles::FindDescriptionFile(inModuleName);
    mControllersMidiFile = DescriptionFiles::FindControllersMidiFile(mParamXML);
}

tresult PLUGIN_API BaseProcessor::initialize(FUnknown* inContext)
{
    BREVONI_LOG_ENTRY();
    bool succeeded = true;
    if (hostContext)
    {
        BREVONI_LOG("init", CLog::kError, "AudioEffect::initialize(context) failed: ");
        succeeded = false;
    }
    else
    {
        hostContext = inContext;
    }

    // A second initialize without terminate keeps the busses it already has.
    if (audioOutputs.empty())
        audioOutputs.push_back(owned(new AudioBus(u"Stereo Out", kMain, BusInfo::kDefaultActive, SpeakerArr::kStereo)));
    if (eventInputs.empty())
        eventInputs.push_back(owned(new EventBus(u"Midi In", kMain, BusInfo::kDefaultActive, 0)));

    std::vector<std::string> controllerNames;
    if (!mControllersMidiFile.empty())
        controllerNames = OutputMidiManager::ParseControllerNames(mControllersMidiFile);
    mHostName = GetHostApplicationName(inContext);
    if (!ReadDescription(inContext, std::move(controllerNames)))
        return kResultFalse;

    Resources* resources = Resources::GetInstance();
    if (resources->GetResourcesFolder().empty())
    {
        const std::string folder = GetParentFolder(mParamXML);
        BREVONI_LOG_PLAIN("description", CLog::kNotice, "Processor : Set Resources Folder to : " << folder);
        resources->SetResourcesFolder(folder);
    }
    EnsureTmpFolder();
    InitPatchdeckResourcesPaths();

    mInternalValues.resize(1);
    mVstValues.resize(1);
    if (!AllocateAndInitParameters(0))
    {
        BREVONI_LOG("init", CLog::kError, "AllocateAndInitParameters() failed: ");
        return kResultFalse;
    }

    if (!CreateEngineHosting())
        succeeded = false;
    AddEngineInputBusses(mHostName);

    const size_t nbSlots = std::max<size_t>(1, mPlugInsManager->GetNbSlots());
    mInternalValues.resize(nbSlots);
    mVstValues.resize(nbSlots);
    LoadMidiAssignments();
    if (void (*setUp)() = sUserFolderSetUp.load())
        setUp();
    mInitialized = true;
    SelectConnectedHardwareController();
    BREVONI_LOG_PLAIN("init", CLog::kDebug, "Out : " << CLog::SourcePrefix(__FILE__, __LINE__, __PRETTY_FUNCTION__));
    return succeeded ? kResultOk : kResultFalse;
}

bool BaseProcessor::ReadDescription(FUnknown*, std::vector<std::string> inControllerNames)
{
    ContentLoader loader(0, std::move(inControllerNames));
    return MultiThreadLoader::LoadFile(loader, mParamXML, &mHostName) != MultiThreadLoader::kLoadFailed;
}

void BaseProcessor::EnsureTmpFolder() const
{
    const std::filesystem::path tmp = std::filesystem::path(Resources::GetInstance()->GetProductFolder()) / "tmp";
    std::error_code error;
    if (!std::filesystem::exists(tmp, error))
        std::filesystem::create_directories(tmp, error);
}

bool BaseProcessor::CreateEngineHosting()
{
    DeleteEngineHosting();
    mPlugInsManager = std::make_unique<PlugInsManager>();
    mPlugInsMixer = std::make_unique<PlugInsMixer>();
    mProcessDataManager = std::make_unique<ProcessDataManager>();

    bool succeeded = true;
    mPlugInsManager->SetBlockFence(&mBlockFence);
    if (!mPlugInsManager->Init(this))
    {
        BREVONI_LOG("init", CLog::kError, "mPlugInsManager->Init(this) failed: ");
        succeeded = false;
    }
    if (!mPlugInsManager->LoadPlugIns())
    {
        BREVONI_LOG("init", CLog::kError, "mPlugInsManager->LoadPlugIns() failed: ");
        succeeded = false;
    }
    mProcessDataManager->SetUp(this);
    mPlugInsMixer->SetManagers(mProcessDataManager.get(), mPlugInsManager.get());
    mProcessDataManager->SetControllerMapping(mControllerMappingState);
    if (mPlugInsManager->GetNbSlots() == 0)
        BREVONI_LOG_PLAIN("process", CLog::kError, "invalid processor slot id");
    else if (PlugInHandler* handler = mPlugInsManager->GetPlugInHandler(0); handler != nullptr)
        mProcessDataManager->SetUpFeedbackStreams(
            0, static_cast<uint32_t>(std::max(handler->GetInfo().mFeedbackChannelCount, 0)), 0.0f);
    return succeeded;
}

void BaseProcessor::AddEngineInputBusses(const std::string& inHostName)
{
    PlugInHandler* handler = mPlugInsManager->GetNbSlots() > 0 ? mPlugInsManager->GetPlugInHandler(0) : nullptr;
    if (handler == nullptr || InstrumentTable::GetCurrentInstrumentIndex() == InstrumentTable::kPresetPlayerIndex ||
        !audioInputs.empty())
        return;
    const ProcessorInfo& info = handler->GetInfo();
    if (info.mInputChannelCount > 0)
        audioInputs.push_back(owned(new AudioBus(u"Stereo In", kMain, BusInfo::kDefaultActive, SpeakerArr::kStereo)));
    if (info.mAuxInputCount > 0)
    {
        const BusType type = inHostName == "VST2 Wrapper" ? kMain : kAux;
        const SpeakerArrangement arrangement =
            inHostName == "Brevoni AAX Wrapper" ? SpeakerArrangement(0x80000) : SpeakerArr::kStereo;
        audioInputs.push_back(owned(new AudioBus(u"Sidechain", type, BusInfo::kDefaultActive, arrangement)));
    }
}

void BaseProcessor::LoadMidiAssignments()
{
    std::string resources = Resources::GetInstance()->GetResourcesFolder();
    while (!resources.empty() && resources.back() == '/')
        resources.pop_back();
    const std::string factoryConfigs = resources + "/plugin.prefmidi.xml";
    if (IsReadable(factoryConfigs))
        LoadMIDIConfigs(factoryConfigs);
    const std::string userConfigs = Resources::GetInstance()->GetProductFolder() + "tmp/plugin.prefmidi.xml";
    if (IsReadable(userConfigs))
        LoadUserMIDIConfigs(userConfigs);
}

void BaseProcessor::SelectConnectedHardwareController()
{
    if (mControllersMidiFile.empty())
        return;
    const MidiNameResolver resolver = [this](const std::string& inName) -> int32_t {
        uint32_t index = 0;
        if (!mParamDescProxy.HasInstrument(0) || !mParamDescProxy.GetDescriptorIndexFromName(0, inName, index))
            return -1;
        return static_cast<int32_t>(index);
    };
    try
    {
        LoadControllerMIDIConfigs(mControllersMidiFile, resolver);
        OutputMidiManager hardware;
        hardware.LoadMIDIControllersFromFile(mControllersMidiFile, resolver);
        const std::string connected = hardware.DetectConnectedController();
        if (!connected.empty() && HasControllerMIDIConfig(connected))
            SetCurrentControllerMIDIConfig(connected);
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG("midi", CLog::kError, "hardware controllers not read: " << inError.what());
    }
}

bool BaseProcessor::AllocateAndInitParameters(uint32_t inSlot)
{
    if (inSlot >= mInternalValues.size())
        return false;
    SlotInternalValues& store = mInternalValues[inSlot];
    if (inSlot > 0)
        store = SlotInternalValues{};
    try
    {
        if (!store.mInitialized)
        {
            store.mValues.Reset(mParamDescProxy.GetInstrumentParamDesc(inSlot));
            store.mInitialized = true;
        }
        if (inSlot > 0 || mVstValues[inSlot].empty())
        {
            const auto& descriptors = mParamDescProxy.GetInstrumentParamDesc(inSlot).GetVstParamDescriptors();
            std::vector<float> values(descriptors.size());
            for (size_t i = 0; i < descriptors.size(); ++i)
                values[i] = descriptors[i].mDefaultValue.GetFloat();
            mVstValues[inSlot] = std::move(values);
        }
    }
    catch (const std::out_of_range&)
    {
        return false;
    }
    InitKnownParamIds(inSlot);
    return true;
}

void BaseProcessor::DeleteEngineHosting()
{
    // The data manager's timer runs on the message thread: it must not be inside a
    // tick while the manager goes away.
    std::unique_ptr<ProcessDataManager> dataManager = std::move(mProcessDataManager);
    if (dataManager != nullptr)
    {
        const juce::MessageManagerLock lock;
        dataManager.reset();
    }
    mPlugInsMixer.reset();
    mPlugInsManager.reset();
}

tresult PLUGIN_API BaseProcessor::terminate()
{
    try
    {
        BREVONI_LOG_PLAIN("exit", CLog::kDebug, "In : " << CLog::SourcePrefix(__FILE__, __LINE__, __PRETTY_FUNCTION__));
        mInitialized = false;
        SetControllerMapping(nullptr, nullptr);
        // The data manager's timer reads the values from the plug-in's message thread:
        // it stops before they go.
        DeleteEngineHosting();
        mInternalValues.clear();
        mVstValues.clear();
        removeAllBusses();
        const tresult result = Component::terminate();
        BREVONI_LOG_PLAIN("exit", CLog::kDebug, "Out : " << CLog::SourcePrefix(__FILE__, __LINE__, __PRETTY_FUNCTION__));
        return result;
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG("exit", CLog::kError, "exception caught in  what : " << inError.what());
    }
    catch (...)
    {
        BREVONI_LOG("exit", CLog::kError, "unknown exception caught in ");
    }
    return kResultFalse;
}

tresult PLUGIN_API BaseProcessor::setIoMode(IoMode)
{
    return kNotImplemented;
}

tresult PLUGIN_API BaseProcessor::getRoutingInfo(RoutingInfo&, RoutingInfo&)
{
    return kNotImplemented;
}
} // namespace Brevoni::WrapperLib
