#include "VST3/BaseController.h"

#include "BrevoniProcessor/ContentLoader.h"
#include "Midi/OutputMidiManager.h"
#include "Params/VstParam.h"
#include "VST3/ControllerProcessorMessages.h"
#include "VST3/DescriptionFiles.h"
#include "VST3/PresetStateStream.h"
#include "VST3/WrapperMessage.h"
#include "actions/PresetManager.h"
#include "actions/PresetParamWrapper.h"
#include "actions/ProjectManager.h"
#include "Preset/ProductIdentity.h"
#include "basictools/CLog.h"
#include "basictools/MultiThreadLoader.h"
#include "basictools/Resources.h"
#include "basictools/SeedFolder.h"

#include <cstring>
#include <filesystem>

namespace Brevoni::WrapperLib
{
using namespace Steinberg;
using namespace Steinberg::Vst;
namespace Messages = ControllerProcessorMessages;

BaseController::BaseController() : mMessageAttributes(owned(new MessageAttributeList()))
{
    mParamXML = DescriptionFiles::FindDescriptionFile(DescriptionFiles::GetModuleName());
}

BaseController::~BaseController() = default;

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

tresult PLUGIN_API BaseController::initialize(FUnknown* inContext)
{
    BREVONI_LOG_ENTRY();
    if (EditController::initialize(inContext) != kResultOk)
        return kResultFalse;
    const std::string controllers = DescriptionFiles::FindControllersMidiFile(mParamXML);
    ContentLoader loader(0, controllers.empty() ? std::vector<std::string>{}
                                                : OutputMidiManager::ParseControllerNames(controllers));
    if (MultiThreadLoader::LoadFile(loader, mParamXML, nullptr) == MultiThreadLoader::kLoadFailed)
        return kResultFalse;
    try
    {
        mInternalValues.Reset(mParamDescProxy.GetInstrumentParamDesc(0));
        CreateVstParameters();
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG("init", CLog::kError, "parameters not created: " << inError.what());
        return kResultFalse;
    }
    InitKnownParamIds(0);
    mPresetManager = std::make_unique<PresetManager>(this, this);
    mPresetManager->SetPresetsRoot(JuceBrevoniLib::GetPresetsFolder());
    mPresetManager->ResetEngineLoading();
    CreateProjectManager();
    mInitialized = true;
    return kResultOk;
}

// The playlist part joins the concerts once the preset browser creates its
// playlist controller. Concerts are the user's: they live with the user's data, and
// the shipped demo concert is copied there from the resources, which may be read-only.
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
    mProjectManager->ReadProjectInfo();
}

void BaseController::CreateVstParameters()
{
    const auto& descriptors = mParamDescProxy.GetInstrumentParamDesc(0).GetVstParamDescriptors();
    for (uint32_t index = 0; index < descriptors.size(); ++index)
    {
        const ParamDescriptor& desc = descriptors[index];
        parameters.addParameter(new VstParam(index, desc.mIsDiscrete, desc.mDisplayName, desc.mUnit,
                                             desc.mDefaultValue.GetFloat(), desc.mVstFlags, desc.mItemNames,
                                             desc.mVstUnitId, desc.mMapping));
    }
}

tresult PLUGIN_API BaseController::terminate()
{
    mInitialized = false;
    mProjectManager.reset();
    mPresetManager.reset();
    parameters.removeAll();
    return EditController::terminate();
}

tresult PLUGIN_API BaseController::connect(IConnectionPoint* inOther)
{
    const tresult result = EditController::connect(inOther);
    if (result != kResultOk)
        return result;
    // The mapping manager comes with the instrument panel; until then the processor
    // learns that there is none.
    IPtr<WrapperMessage> message = owned(new WrapperMessage());
    if (Messages::WriteControllerLink(0, message))
        peerConnection->notify(message);
    return result;
}

tresult PLUGIN_API BaseController::notify(IMessage* inMessage)
{
    int32_t id = 0;
    const void* data = nullptr;
    uint64_t size = 0;
    if (inMessage == nullptr || !Messages::ReadInternalParamMessage(inMessage, &id, &data, &size))
        return EditController::notify(inMessage);
    if (ParamIds::IsInternalParam(static_cast<uint32_t>(id)))
        return StoreInternalValue(id, static_cast<int32_t>(size), data) ? kResultOk : kResultFalse;
    if (size != sizeof(float))
        return kResultFalse;
    float value = 0.0f;
    std::memcpy(&value, data, sizeof(value));
    SetVstValue(id, value, kChangeSourceProcessor);
    return kResultOk;
}

float BaseController::GetVstValue(int32_t inId)
{
    return static_cast<float>(getParamNormalized(static_cast<ParamID>(inId)));
}

void BaseController::SetVstValue(int32_t inId, float inValue, int32_t)
{
    setParamNormalized(static_cast<ParamID>(inId), inValue);
}

void BaseController::GetInternalValue(int32_t inId, int32_t* outSize, const void** outData)
{
    *outSize = 0;
    *outData = nullptr;
    const uint32_t position = ParamIds::GetIndex(static_cast<uint32_t>(inId));
    if (ParamIds::GetSlot(static_cast<uint32_t>(inId)) != 0 || position >= mInternalValues.GetCount())
        return;
    mInternalValues.GetValue(ParamIds::MakeParamId(0, position, true)).GetData(*outData, *outSize);
}

void BaseController::SetInternalValue(int32_t inId, int32_t inSize, const void* inData, int32_t inSource)
{
    // Values of a restored host state stay here: the processor restores its own.
    if (StoreInternalValue(inId, inSize, inData) && inSource != kChangeSourceProcessor && inSource != kChangeSourceState)
        SendParamToProcessor(inId, inData, static_cast<uint64_t>(inSize));
}

bool BaseController::StoreInternalValue(int32_t inId, int32_t inSize, const void* inData)
{
    const auto id = static_cast<uint32_t>(inId);
    const uint32_t position = ParamIds::GetIndex(id);
    if (!ParamIds::IsInternalParam(id) || ParamIds::GetSlot(id) != 0 || position >= mInternalValues.GetCount() ||
        inSize < 0 || static_cast<uint64_t>(inSize) > mInternalValues.GetValue(ParamIds::MakeParamId(0, position, true)).GetDataSize())
    {
        BREVONI_LOG_PLAIN("parameters", CLog::kError, "controller: internal value refused, id " << inId << " size " << inSize);
        return false;
    }
    return mInternalValues.SetData(ParamIds::MakeParamId(0, position, true), inSize, inData);
}

bool BaseController::SendParamToProcessor(int32_t inId, const void* inData, uint64_t inSize)
{
    IPtr<WrapperMessage> message = owned(new WrapperMessage());
    IPtr<IConnectionPoint> peer = peerConnection;
    return peer && Messages::SendInternalParamMessage(inId, inData, inSize, message, mMessageAttributes) &&
           peer->notify(message) == kResultOk;
}
} // namespace Brevoni::WrapperLib
