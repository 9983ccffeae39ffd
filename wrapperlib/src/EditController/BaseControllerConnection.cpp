#include "EditController/BaseController.h"

#include "Params/ParamDescriptor.h"
#include "Preset/ProductIdentity.h"
#include "VST3/ControllerProcessorMessages.h"
#include "VST3/WrapperMessage.h"
#include "EditController/StateSyncWatch.h"
#include "ParamActions/PresetManager.h"
#include "ParamActions/SamplesManager.h"
#include "basictools/CLog.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Brevoni::WrapperLib
{
using namespace Steinberg;
using namespace Steinberg::Vst;
namespace Messages = ControllerProcessorMessages;

namespace
{
constexpr uint32_t kProgramChangeOffset = 17;
constexpr int kProcessorStateApplied = 4;
constexpr const char* kVariationsName = "Variations";
} // namespace

// ---------------------------------------------------------------- connection

tresult PLUGIN_API BaseController::connect(IConnectionPoint* inOther)
{
    BREVONI_LOG("init", CLog::kDebug, "BaseController connect()\n");
    const tresult result = EditControllerEx1::connect(inOther);
    if (SendsControllerLink() && !SendControllerLink())
        return kResultOk;
    // What the processor holds of samples and preferences may predate this
    // connection: it gets them again.
    {
        const juce::MessageManagerLock lock;
        ReapplySamples();
        if (mInitialized)
            ApplyPreferencesToParameters();
    }
    return result;
}

tresult PLUGIN_API BaseController::disconnect(IConnectionPoint* inOther)
{
    BREVONI_LOG_PLAIN("exit", CLog::kDebug, "BaseController::disconnect()\n");
    return EditControllerEx1::disconnect(inOther);
}

// Only the product at the preset player's entry of the instrument table has its
// processor map through the controller's manager; any other product's audio thread
// never applies mappings.
bool BaseController::SendsControllerLink()
{
    return JuceBrevoniLib::GetInstrumentFullName(JuceBrevoniLib::kPresetPlayerIndex) ==
           JuceBrevoniLib::kProductFullName;
}

// Hands the peer the address of the mapping manager. False when the message could not
// be made, which ends the connection's set-up; a peer that is missing or refuses it
// is only logged.
bool BaseController::SendControllerLink()
{
    IPtr<WrapperMessage> message = owned(new WrapperMessage());
    if (message->getAttributes() == nullptr)
    {
        BREVONI_LOG("message", CLog::kError, "could not retrive attributes");
        return false;
    }
    const IAudioMappingAccess* mapping = &mMappingMgr;
    if (!Messages::WriteControllerLink(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(mapping)), message))
    {
        BREVONI_LOG("internal", CLog::kError, "set binary of ControllerToProcessor message failed");
        return false;
    }
    IPtr<IConnectionPoint> peer = peerConnection;
    if (!peer || peer->notify(message) != kResultOk)
        BREVONI_LOG("message", CLog::kError, "BC::could not send steinberg ControllerToProcessor");
    return true;
}

void BaseController::ReapplySamples()
{
    for (ControllerSlot& slot : mSlots)
    {
        SamplesManager* manager = slot.mSamplesManager.get();
        if (manager == nullptr)
            continue;
        // A copy: loading a sample may change the manager's list.
        const std::vector<uint32_t> ids = manager->GetSampleParamIds();
        for (uint32_t id : ids)
        {
            std::string path;
            manager->LoadSample(manager->GetAudioSample(id), id, true, path);
        }
    }
}

// ---------------------------------------------------------------- messages from the processor

tresult PLUGIN_API BaseController::notify(IMessage* inMessage)
{
    const juce::MessageManagerLock lock;
    try
    {
        if (inMessage == nullptr)
        {
            BREVONI_LOG("message", CLog::kError, "input message ptr is null");
            return kResultFalse;
        }
        int32_t id = 0;
        const void* data = nullptr;
        uint64_t size = 0;
        const bool decoded = Messages::ReadInternalParamMessage(inMessage, &id, &data, &size);
        if (decoded)
            ApplyParameterFromProcessor(data, static_cast<uint32_t>(std::min<uint64_t>(size, UINT32_MAX)), id);
        if (EditControllerEx1::notify(inMessage) != kResultOk && !decoded)
        {
            BREVONI_LOG("message", CLog::kError, "could not convert message");
            return kResultFalse;
        }
        return kResultOk;
    }
    catch (...)
    {
        BREVONI_LOG("message", CLog::kError, "exception when sending message");
        return kResultFalse;
    }
}

bool BaseController::ApplyParameterFromProcessor(const void* inData, uint32_t inSize, int32_t inId)
{
    if (inData == nullptr)
    {
        BREVONI_LOG("internal", CLog::kError, "feedback data parameter of applyprocessing feedback is null");
        return false;
    }
    if (!mInitialized)
    {
        BREVONI_LOG("internal", CLog::kError, "[P->C] do not process as Controller not yet initialized [Id:" << inId << "]");
        return true;
    }
    const auto paramId = static_cast<uint32_t>(inId);
    const ParamDescriptor& descriptor = mParamDescProxy.GetDescriptorFromParamId(paramId);
    float number = 0.0f;
    const bool isFloat = descriptor.mDefaultValue.IsFloat();
    if (isFloat && inSize >= sizeof(number))
        std::memcpy(&number, inData, sizeof(number));
    int32_t syncId = kNoParamId;
    if (GetTemplateParamId(kStateSynchronisation, &syncId, 0) && inId == syncId && mStateSyncPhase == 2 &&
        inSize >= sizeof(number) && number == StateSyncStepValue(kProcessorStateApplied))
        ConfirmProcessorState();

    uint32_t slot = 0;
    if (!mParamDescProxy.GetSlotIdFromParamId(paramId, slot))
    {
        BREVONI_LOG("internal", CLog::kError, "[P->C] cannot find slot id associated to parameter [Id:" << inId << "]");
        return false;
    }
    if (RefusedWhileLoading(paramId, slot))
        return true;
    BaseParameter* param = FindParam(paramId);
    if (param == nullptr)
    {
        BREVONI_LOG_PLAIN("process", CLog::kError,
                          "can' t apply param " << CLog::NamedValue("inId", std::to_string(inId))
                                                << " as parameter is not found "
                                                << CLog::SourcePrefix(__FILE__, __LINE__, __PRETTY_FUNCTION__));
        return true;
    }
    BREVONI_LOG_PLAIN("parameters", CLog::kDebug,
                      "BaseController::Apply internal parameter (Proc->Cont) " << inId << " name:" << descriptor.mName);
    if (isFloat && inSize < sizeof(number))
    {
        BREVONI_LOG("internal", CLog::kError,
                    "[P->C] a float value of " << inSize << " bytes is dropped [Id:" << inId << "]");
        return false;
    }
    ParamValue value;
    if (isFloat)
        value.SetFloat(number);
    else
        value.SetData(inData, inSize);
    PostParamMessage(kMessageSetAndNotify, kSourceInternal, paramId, value);
    if (isFloat && descriptor.mName == "Mono" && number == 1.0f)
        ApplyMonoRule(slot);
    const uint32_t firstHelper = mParamDescProxy.GetFirstMIDICCHelperVstIndexOfSlot0();
    if (isFloat && firstHelper != ParamIds::kInvalidId && firstHelper >= kProgramChangeOffset &&
        paramId == firstHelper - kProgramChangeOffset)
        PostParamMessage(kMessageSetFromSource, kSourceInternal, paramId, value);
    return true;
}

// What the processor reports while the controller applies a state, or while other
// slots' engines load, is older than what is being applied; only streamed data is
// taken.
bool BaseController::RefusedWhileLoading(uint32_t inParamId, uint32_t inSlot)
{
    if (mParamDescProxy.GetDescriptorFromParamId(inParamId).mHasStream)
        return false;
    if (mStateSyncPending || mStateLoading)
    {
        BREVONI_LOG("internal", CLog::kNotice,
                    "[P->C] do not process as Controller is loading its state [Id:" << static_cast<int32_t>(inParamId)
                                                                                    << "][State Status "
                                                                                    << mStateSyncPhase << "]");
        return true;
    }
    if (inSlot != 0 && mPresetManager != nullptr && mPresetManager->IsPreloadPending())
    {
        BREVONI_LOG("internal", CLog::kNotice,
                    "[P->C] do not process other parameter than slot 0 during engine loading [Id:"
                        << static_cast<int32_t>(inParamId) << "][SlotId:" << inSlot << "]");
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- "Mono"

void BaseController::ApplyMonoRule(uint32_t inSlot)
{
    if (inSlot >= ParamIds::kNbSlots)
        return;
    for (uint32_t index = 0; index < mParamDescProxy.GetNbVstParams(inSlot); ++index)
    {
        const uint32_t id = ParamIds::MakeParamId(inSlot, index, false);
        if (!mParamDescProxy.GetDescriptorFromParamId(id).mStorageFlags.test(ParamDescriptor::kHiddenInMono))
            continue;
        if (auto* param = dynamic_cast<VstParam*>(FindVstParam(id)))
        {
            ParameterInfo& info = param->getInfo();
            info.flags = (info.flags & ~ParameterInfo::kCanAutomate) | ParameterInfo::kIsReadOnly;
        }
    }
    for (uint32_t index = 0; index < mParamDescProxy.GetNbInternalParams(inSlot); ++index)
    {
        const uint32_t id = ParamIds::MakeParamId(inSlot, index, true);
        if (mParamDescProxy.GetDescriptorFromParamId(id).mName != kVariationsName)
            continue;
        if (BaseParameter* param = FindParam(id))
            param->SetValue(ParamValue(1.0f), kSourceInternal);
        if (mPresetManager != nullptr)
        {
            JuceBrevoniLib::PresetDataId identity = mPresetManager->GetCurrentPreset().mId;
            identity.mVariation = 1;
            mPresetManager->UpdateCurrentPresetInfo(identity, mSlots[0].mInstrumentIndex);
        }
    }
    if (componentHandler != nullptr && mInitialized)
        componentHandler->restartComponent(kParamTitlesChanged);
}
} // namespace Brevoni::WrapperLib
