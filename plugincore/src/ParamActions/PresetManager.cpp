#include "ParamActions/PresetManager.h"

#include "Params/InstrumentTable.h"
#include "Params/ParamIds.h"
#include "Preset/ProductIdentity.h"
#include "Params/IParametersModifier.h"
#include "ParamActions/IPresetController.h"
#include "ParamActions/PresetParamWrapper.h"
#include "basictools/CLog.h"
#include "basictools/ProductVersion.h"
#include "basictools/Resources.h"

#include <cmath>
#include <cstring>
#include <fstream>

namespace Brevoni::WrapperLib
{
using JuceBrevoniLib::FileToExport;
using JuceBrevoniLib::FileToImport;
using JuceBrevoniLib::PresetData;

namespace
{
constexpr const char* kEngineChannel = "audio_engine";
constexpr int kPresetPlayer = static_cast<int>(JuceBrevoniLib::kPresetPlayerIndex);
constexpr unsigned kVstPresetLoadingRow = 1;
constexpr unsigned kMapFilterModeRow = 16;
constexpr unsigned kHardwareFilterDisplayRow = 6;

// Lowers the loading flags however a load ends, so that a failing step never leaves
// both components holding still.
class LoadingScope
{
public:
    LoadingScope(PresetManager& ioManager, int inSlot, bool inActive) : mManager(ioManager), mSlot(inSlot), mActive(inActive)
    {
        if (mActive)
            mManager.SetLoading(true, mSlot);
    }
    ~LoadingScope()
    {
        if (mActive)
            mManager.SetLoading(false, mSlot);
    }
    LoadingScope(const LoadingScope&) = delete;
    LoadingScope& operator=(const LoadingScope&) = delete;

private:
    PresetManager& mManager;
    int mSlot;
    bool mActive;
};

const char* StartText(bool inStart)
{
    return inStart ? "1" : "0";
}
} // namespace

PresetManager::PresetManager(IParametersModifier* inParameters, IPresetController* inController)
    : mParameters(inParameters)
    , mController(inController)
{
    SetParamWrapper(std::make_unique<PresetParamWrapper>(this, inParameters));
    mSoundDesignMode = FindSoundDesignMarker();
    CurrentPreset().mId.mInstrumentId = InstrumentTable::GetCurrentInstrumentIndex();
}

PresetManager::~PresetManager()
{
    DeleteParamWrapper();
}

bool PresetManager::FindSoundDesignMarker()
{
    Resources* resources = Resources::GetInstance();
    if (std::ifstream(resources->GetProgramDataPath() + "/Brevoni/sounddesignmode.txt").is_open())
        return true;
    std::string folder;
    return resources->FindFile("sounddesignmode.txt", folder, false);
}

PresetParamWrapper& PresetManager::GetPresetParamWrapper()
{
    return static_cast<PresetParamWrapper&>(*GetParamWrapper());
}

int32_t PresetManager::TemplateId(unsigned inRow, unsigned inSlot) const
{
    int32_t id = IParametersModifier::kNoParamId;
    if (mParameters == nullptr || !mParameters->GetTemplateParamId(inRow, &id, inSlot))
        return IParametersModifier::kNoParamId;
    return id;
}

void PresetManager::Post(int32_t inId, float inValue, int32_t inSource)
{
    if (mController != nullptr && inId != IParametersModifier::kNoParamId)
        mController->PostParamMessage(IPresetController::kSetFromX, inSource, inId, inValue);
}

void PresetManager::SetMapFilterMode(float inValue)
{
    const int32_t id = TemplateId(kMapFilterModeRow, 0);
    if (mController != nullptr && id != IParametersModifier::kNoParamId)
        mParameters->SetInternalValue(id, sizeof(inValue), &inValue, kSourceInternal);
}

void PresetManager::AddFilesToExport(PresetData& ioPreset, std::vector<JuceBrevoniLib::FileToExport>& ioFiles)
{
    if (mController != nullptr)
        mController->CollectPresetSamplesToExport(ioPreset, ioFiles);
}

void PresetManager::AddFilesToImport(PresetData& ioPreset, std::vector<JuceBrevoniLib::FileToImport>& ioFiles)
{
    if (mController != nullptr)
        mController->CollectPresetSamplesToImport(ioPreset, ioFiles);
}

// ---------------------------------------------------------------- loading flags

void PresetManager::SetLoading(bool inStart, int inSlot)
{
    mLoading = inStart;
    if (mController == nullptr)
        return;
    if (inStart)
        SilenceSlot(inSlot);
    const float value = inStart ? 1.0f : 0.0f;
    int32_t id = IParametersModifier::kNoParamId;
    if (mParameters->GetBrowsingParamId(kVstPresetLoadingRow, &id, 0) && id != IParametersModifier::kNoParamId)
    {
        BREVONI_LOG_PLAIN(kEngineChannel, CLog::kNotice, "[Controller] set param VST_PresetLoading to " << StartText(inStart));
        Post(id, value, kSourceInternal);
    }
    if (const int32_t main = TemplateId(IParametersModifier::kPresetLoading, 0); main != IParametersModifier::kNoParamId)
    {
        BREVONI_LOG_PLAIN(kEngineChannel, CLog::kNotice,
                          "[Controller] set param internal PresetLoading to " << StartText(inStart));
        Post(main, value, kSourceInternal);
    }
    for (int row = 1; row <= 2; ++row)
    {
        const int32_t rowId = TemplateId(IParametersModifier::kPresetLoading, static_cast<unsigned>(row));
        if ((inSlot != 0 && inSlot != row) || rowId == IParametersModifier::kNoParamId)
            continue;
        BREVONI_LOG_PLAIN(kEngineChannel, CLog::kNotice,
                          "[Controller] set param internal PresetLoading to " << StartText(inStart) << " on slot " << row);
        Post(rowId, value, kSourceInternal);
    }
}

void PresetManager::SilenceSlot(int inSlot)
{
    if (inSlot < 0)
        return;
    const auto slot = static_cast<uint32_t>(inSlot);
    for (const char* name : {"VST3_CtrlAllSoundsOff", "VST3_CtrlAllNotesOff"})
    {
        uint32_t index = 0;
        if (!mParameters->mParamDescProxy.GetDescriptorIndexFromName(slot, name, index))
            continue;
        BREVONI_LOG_PLAIN(kEngineChannel, CLog::kNotice,
                          (std::string(name) == "VST3_CtrlAllSoundsOff" ? "[Controller] set param kVST3_CtrlAllSoundsOff to 1"
                                                                        : "[Controller] set param VST3_CtrlAllNotesOff to 1"));
        const uint32_t id =
            ParamIds::MakeParamId(slot, ParamIds::WithoutInternalFlag(index), ParamIds::IsInternalParam(index));
        Post(static_cast<int32_t>(id), 1.0f, kSourceInternal);
        return;
    }
}

void PresetManager::UpdateSlotMode(int inSlot)
{
    if (mController == nullptr || inSlot < 0 || inSlot >= 3)
        return;
    const int32_t id = TemplateId(IParametersModifier::kPresetMode, static_cast<unsigned>(inSlot));
    if (id == IParametersModifier::kNoParamId)
        return;
    const PresetData& current = GetCurrentPreset();
    int mode = current.mId.mMode;
    if (inSlot > 0 && static_cast<size_t>(inSlot) <= current.mParts.size())
        mode = current.mParts[static_cast<size_t>(inSlot - 1)].mMode;
    Post(id, mode == 1 ? 1.0f : 0.0f, kSourceBulk);
}

void PresetManager::SetCurrentPreset(PresetData& inPreset, unsigned inSlot)
{
    IPresetManager::SetCurrentPreset(inPreset, inSlot);
    const PresetData& current = GetCurrentPreset();
    const bool singleOfPlayer = current.mId.mInstrumentId == kPresetPlayer && inSlot == 0 && current.mId.mMode == 0;
    UpdateSlotMode(singleOfPlayer ? 1 : static_cast<int>(inSlot));
}

void PresetManager::SetEditedSlot(int inSlot)
{
    IPresetManager::SetEditedSlot(inSlot);
    if (inSlot > 0 && mController != nullptr)
        mController->RebuildSlotGui(static_cast<unsigned>(inSlot));
}

// ---------------------------------------------------------------- preload and load

bool PresetManager::Preload(PresetData& inPreset, unsigned inSlot)
{
    const int32_t engineLoading = TemplateId(IParametersModifier::kEngineLoading, 0);
    if (mController == nullptr || engineLoading == IParametersModifier::kNoParamId ||
        inPreset.mId.mInstrumentId != kPresetPlayer)
        return true;
    if (mPreloadPending)
    {
        int32_t size = 0;
        const void* data = nullptr;
        mParameters->GetInternalValue(engineLoading, &size, &data);
        float value = -1.0f;
        if (data != nullptr && size == static_cast<int32_t>(sizeof(float)))
            std::memcpy(&value, data, sizeof(value));
        if (value != 0.0f)
            return false;
        mPreloadPending = false;
        BREVONI_LOG_PLAIN(kEngineChannel, CLog::kNotice, "[Controller] Preload done.");
        if (SameInstrumentsAsStaged(inPreset, inSlot))
            return true;
        BREVONI_LOG_PLAIN(kEngineChannel, CLog::kNotice, "[Controller] Another preload has been asked.");
        return StartPreload(inPreset, inSlot, engineLoading);
    }
    if (mLoading)
    {
        BREVONI_LOG_PLAIN(kEngineChannel, CLog::kNotice, "[Controller] Preset loading in progress, waiting...");
        return false;
    }
    return StartPreload(inPreset, inSlot, engineLoading);
}

bool PresetManager::SameInstrumentsAsStaged(const PresetData& inPreset, unsigned inSlot) const
{
    if (inSlot > 0)
        return inPreset.GetInstrumentIdOnSlot(inSlot) == mStagedPreset.GetInstrumentIdOnSlot(inSlot);
    if (inPreset.mParts.size() != mStagedPreset.mParts.size())
        return false;
    for (size_t part = 0; part < inPreset.mParts.size(); ++part)
        if (inPreset.mParts[part].mInstrumentId != mStagedPreset.mParts[part].mInstrumentId)
            return false;
    return true;
}

bool PresetManager::StartPreload(const PresetData& inPreset, unsigned inSlot, int32_t inEngineLoadingId)
{
    BREVONI_LOG_PLAIN(kEngineChannel, CLog::kNotice, "[Controller] Preload on preset " << inPreset.mId.ToString());
    mStagedPreset = inPreset;
    mLoading = true;
    mPreloadPending = true;
    if (inSlot > 0)
    {
        BREVONI_LOG_PLAIN(kEngineChannel, CLog::kNotice, "[Controller] set param EngineLoading to 1 on slot " << inSlot);
        Post(inEngineLoadingId, 1.0f, kSourceInternal);
        mController->LoadSlotParameterFile(inSlot, inPreset.GetInstrumentIdOnSlot(inSlot));
        return false;
    }
    BREVONI_LOG_PLAIN(kEngineChannel, CLog::kNotice, "[Controller] set param EngineLoading to 2");
    Post(inEngineLoadingId, 2.0f, kSourceInternal);
    for (unsigned part = 1; part <= 2 && part <= inPreset.mParts.size(); ++part)
        mController->LoadSlotParameterFile(part, inPreset.mParts[part - 1].mInstrumentId);
    return false;
}

bool PresetManager::Load(PresetData& ioPreset, unsigned inSlot)
{
    const LoadingScope loading(*this, static_cast<int>(inSlot), mController != nullptr);
    const bool result = IPresetManager::Load(ioPreset, inSlot);
    if (mController == nullptr)
        return result;
    GetPresetBrowserController().OnCurrentPresetChanged(static_cast<int>(inSlot));
    return result;
}

bool PresetManager::Save(PresetData& ioPreset, unsigned inSlot)
{
    PresetData request = ioPreset;
    request.mId.mProductIds.clear();
    request.mId.mExtraText.clear();
    for (JuceBrevoniLib::PresetDataId& part : request.mParts)
    {
        part.mProductIds.clear();
        part.mExtraText.clear();
    }
    if (mController != nullptr && inSlot < 3)
        Post(TemplateId(IParametersModifier::kBuildNumber, inSlot), static_cast<float>(ProductBuildNumber()) / 100000.0f, kSourceInternal);
    CheckParamWrapper();
    GetParamWrapper()->BeginSave();
    PresetData preset = GetParamWrapper()->GetPresetData(inSlot);
    preset.mId = request.mId;
    preset.mParts = request.mParts;
    preset.mPartGroups = request.mPartGroups;
    if (!SavePresetFileAndUpdatePresetList(preset, static_cast<int>(inSlot), false))
        return false;
    SetCurrentPreset(preset, inSlot);
    return true;
}

// ---------------------------------------------------------------- single and multi

bool PresetManager::ConvertSingleOnSlot1ToMulti()
{
    if (GetPresetLoader().IsLoadRunning())
    {
        BREVONI_LOG("preset", CLog::kWarning, "Cannot convert to multi during a preset load");
        return false;
    }
    IPresetManager::ConvertSingleOnSlot1ToMulti();
    GetPresetLoader().Reset();
    return true;
}

bool PresetManager::TurnMultiToSingle(int inRemovedSlot)
{
    if (GetPresetLoader().IsLoadRunning())
    {
        BREVONI_LOG("preset", CLog::kWarning, "Cannot come back to single during a preset load");
        return false;
    }
    IPresetManager::TurnMultiToSingle(inRemovedSlot);
    GetPresetLoader().Reset();
    return true;
}

void PresetManager::ConvertCurrentEditedPresetFromSingleToMulti(bool inCopyPart)
{
    IPresetManager::ConvertCurrentEditedPresetFromSingleToMulti(inCopyPart);
    UpdateSlotMode(GetEditedSlot());
}

bool PresetManager::CheckFxBusSelectors()
{
    const PresetData& current = GetCurrentPreset();
    if (current.mParts.size() == 2 && current.mParts[1].mInstrumentId != 0)
        return true;
    if (mController == nullptr)
        return false;
    for (int bus = 1; bus <= 3; ++bus)
    {
        for (int effect = 1; effect <= 2; ++effect)
        {
            const std::string name = "FXBus" + std::to_string(bus) + "_FX" + std::to_string(effect) + "_SELECTOR";
            uint32_t index = 0;
            if (!mParameters->mParamDescProxy.GetDescriptorIndexFromName(0, name, index))
            {
                BREVONI_LOG("parameters", CLog::kError, "Unknown parameter " << name);
                continue;
            }
            if (mParameters->GetVstValue(static_cast<int32_t>(index)) != 0.0f)
                return true;
        }
    }
    return false;
}

void PresetManager::SetHardwareFilterDisplay(int inFlag, float inIndex)
{
    int32_t id = IParametersModifier::kNoParamId;
    if (mController == nullptr || inFlag != 0 ||
        !mParameters->GetHardwareParamId(kHardwareFilterDisplayRow, &id, 0) || id == IParametersModifier::kNoParamId)
        return;
    const size_t items = mParameters->mParamDescProxy.GetDescriptorFromParamId(static_cast<uint32_t>(id)).mItemNames.size();
    const float value = items > 1 ? std::trunc(inIndex) / static_cast<float>(items - 1) : 0.0f;
    mController->PostParamMessage(IPresetController::kSetParameterObject, kSourceInternal, id, value);
}

bool PresetManager::IsMidiAssignModeOn(int, int, int)
{
    return mController != nullptr && mController->IsMidiAssignModeOn();
}

bool PresetManager::GetPreferenceValue(const std::string& inName, float& outValue)
{
    return mController != nullptr && mController->GetPreferenceValue(inName, outValue);
}

void PresetManager::SetPreferenceValue(const std::string& inName, float inValue)
{
    if (mController != nullptr)
        mController->SetPreferenceValue(inName, inValue);
}

// ---------------------------------------------------------------- own operations

void PresetManager::ResetEngineLoading()
{
    mPreloadPending = false;
    const int32_t id = TemplateId(IParametersModifier::kEngineLoading, 0);
    if (mController == nullptr || id == IParametersModifier::kNoParamId)
        return;
    BREVONI_LOG_PLAIN(kEngineChannel, CLog::kNotice, "[Controller] reset param EngineLoading to 0");
    const float zero = 0.0f;
    mParameters->SetInternalValue(id, sizeof(zero), &zero, kSourceLocalOnly);
}

void PresetManager::RemoveSlotFromCurrentPreset(int inSlot)
{
    PresetData& current = CurrentPreset();
    if (!current.mId.mName.empty() && !current.mId.mPack.empty() && inSlot >= 0)
        current.RemoveSlot(static_cast<unsigned>(inSlot));
}
} // namespace Brevoni::WrapperLib
