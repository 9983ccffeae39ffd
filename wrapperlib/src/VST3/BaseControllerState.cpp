#include "VST3/BaseController.h"

#include "BrevoniProcessor/ContentLoader.h"
#include "Params/ParamIds.h"
#include "Preset/ProductIdentity.h"
#include "VST3/PresetStateStream.h"
#include "actions/PresetManager.h"
#include "actions/PresetParamWrapper.h"
#include "basictools/CLog.h"
#include "basictools/MultiThreadLoader.h"
#include "basictools/Resources.h"

namespace Brevoni::WrapperLib
{
using namespace Steinberg;
using JuceBrevoniLib::PresetData;

namespace
{
constexpr int kControllerStateLoading = 1;
constexpr int kControllerStateDone = 2;
} // namespace

tresult PLUGIN_API BaseController::getState(IBStream* ioState)
{
    if (ioState == nullptr)
        return kInvalidArgument;
    const juce::MessageManagerLock lock;
    if (mPresetManager == nullptr)
        return kInvalidArgument;
    try
    {
        PresetParamWrapper& wrapper = mPresetManager->GetPresetParamWrapper();
        wrapper.BeginStateContext();
        PresetData preset = wrapper.GetPresetData(0);
        const PresetData& current = mPresetManager->GetCurrentPreset();
        preset.mId = current.mId;
        preset.mParts = current.mParts;
        preset.mPartGroups = current.mPartGroups;
        preset.mStringParams[kStateModifiedKey] = mPresetManager->IsCurrentPresetModified() ? "1" : "0";
        return WritePresetStateToStream(*ioState, preset) ? kResultOk : kResultFalse;
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG("state", CLog::kError, "the controller state could not be written: " << inError.what());
        return kResultFalse;
    }
}

tresult PLUGIN_API BaseController::setState(IBStream* inState)
{
    if (!HasPresetState(inState))
        return kResultOk;
    const juce::MessageManagerLock lock;
    if (mPresetManager == nullptr)
        return kResultFalse;
    PresetData received;
    try
    {
        ReadPresetStateFromStream(received, *inState);
        received.mId.mBrowserFlag = true;
        received.mId.mIsConvertedMulti = false;
        received.mId.mPlaylistPreset = 0;
        received.mId.mCurrentSlot = 0;
        received.mId.mRuntimeText = received.mId.mVersion;
        received.UpdateToCurrentVersion();
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG("state", CLog::kError, "the host state is not a readable preset, the current one is kept: "
                                               << inError.what());
        return kResultFalse;
    }
    SendStateSynchronisation(kControllerStateLoading);
    try
    {
        ApplyHostState(received);
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG("state", CLog::kError, "the controller state could not be applied: " << inError.what());
        SendStateSynchronisation(kControllerStateDone);
        return kResultFalse;
    }
    SendStateSynchronisation(kControllerStateDone);
    return kResultOk;
}

void BaseController::ApplyHostState(PresetData& ioPreset)
{
    const auto reserved = ioPreset.mStringParams.find(kStateModifiedKey);
    const bool modified = reserved != ioPreset.mStringParams.end() && reserved->second == "1";
    if (reserved != ioPreset.mStringParams.end())
        ioPreset.mStringParams.erase(reserved);
    PresetParamWrapper& wrapper = mPresetManager->GetPresetParamWrapper();
    // The processor restores its own side of a host state.
    wrapper.mChangeSource = kSourceLocalOnly;
    wrapper.mFlagMask = PresetParamWrapper::kHostStateMask;
    wrapper.SetPresetData(ioPreset, 0);
    mPresetManager->SetCurrentPreset(ioPreset, 0);
    if (modified)
        mPresetManager->MarkCurrentPresetModified(0);
}

void BaseController::SendStateSynchronisation(int inStep)
{
    int32_t id = kNoParamId;
    if (!GetTemplateParamId(kStateSynchronisation, &id, 0) || id == kNoParamId)
        return;
    BREVONI_LOG("state", CLog::kNotice, "[SYNCHRO] C->P : step " << inStep);
    PostParamMessage(IPresetController::kSetFromX, kChangeSourceProcessor, id, StateSyncStepValue(inStep));
}

// ---------------------------------------------------------------- IPresetController

void BaseController::LoadSlotParameterFile(unsigned inSlot, int inInstrument)
{
    if (inSlot == 0 || inSlot >= ParamIds::kNbSlots || inInstrument <= 0)
        return;
    const std::string file = JuceBrevoniLib::GetInstrumentFullName(static_cast<unsigned>(inInstrument)) + ".xml";
    std::string folder;
    if (!Resources::GetInstance()->FindFile(file, folder, true))
        return;
    ContentLoader loader(inSlot, {});
    if (MultiThreadLoader::LoadFile(loader, folder + file, nullptr) == MultiThreadLoader::kLoadFailed)
    {
        BREVONI_LOG("parameters", CLog::kError, "The parameter file '" << folder + file << "' has not been parsed correctly");
        return;
    }
    mParamDescProxy.SetInstrumentIndexForSlot(inSlot, inInstrument);
}

void BaseController::CollectPresetSamplesToExport(JuceBrevoniLib::PresetData& ioPreset,
                                                  std::vector<JuceBrevoniLib::FileToExport>& ioFiles)
{
    mSampleCollection.CollectPresetSamplesToExport(ioPreset, ioFiles);
}

void BaseController::CollectPresetSamplesToImport(JuceBrevoniLib::PresetData& ioPreset,
                                                  std::vector<JuceBrevoniLib::FileToImport>& ioFiles)
{
    mSampleCollection.CollectPresetSamplesToImport(ioPreset, ioFiles);
}
} // namespace Brevoni::WrapperLib
