#include "Preset/IPresetManager.h"

#include "Preset/IPresetManagerMessageListener.h"
#include "Preset/PresetVocabulary.h"
#include "Preset/ReadablePresetsFolder.h"
#include "Preset/ProductIdentity.h"
#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/CTiming.h"
#include "basictools/Resources.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
// Nothing in this system fills the instruments' preset keys or key groups.
const std::vector<std::string> kNoPresetKeys;
const std::vector<std::vector<std::string>> kNoKeyGroups;

constexpr int kMultiMode = 1;
constexpr int kSingleMode = 0;

std::string DescribeLoad(const PresetData& inPreset)
{
    std::string label = "IPresetManager: Load Preset " + inPreset.mId.ToString();
    for (const PresetDataId& part : inPreset.mParts)
        label += "\n Single - " + part.ToString();
    return label;
}
} // namespace

IPresetManager::IPresetManager()
    : mPresetLoader(*this)
    , mProjectsRoot(Resources::GetInstance()->GetResourcesFolder())
{
}

IPresetManager::~IPresetManager()
{
    mParamWrapper.reset();
    std::unique_ptr<IPresetManagerMessageListener> listener = std::move(mMessageListener);
    listener.reset();
    std::unique_ptr<IPresetBrowserController> browser = std::move(mBrowserController);
    browser.reset();
}

const std::vector<std::string>& IPresetManager::GetInstrumentPresetKeys(int)
{
    return kNoPresetKeys;
}

bool IPresetManager::HasInstrumentKeyGroups(int)
{
    return false;
}

const std::vector<std::vector<std::string>>& IPresetManager::GetInstrumentKeyGroups(int)
{
    return kNoKeyGroups;
}

std::string IPresetManager::GetDefaultPresetPath(int inInstrument)
{
    const std::optional<std::string> name = GetDefaultPresetName(inInstrument);
    if (!name)
        return {};
    const std::string folder =
        GetReadablePresetsFolder() + "/" + GetInstrumentFullName(static_cast<unsigned>(std::max(inInstrument, 0)));
    return *name == "New Preset" ? folder + "/New Preset/" + *name : folder + "/Factory/Factory/" + *name;
}

// ---------------------------------------------------------------- notifications

void IPresetManager::PostPresetMessage(int inCode)
{
    if (mMessageListener == nullptr)
        mMessageListener = std::make_unique<IPresetManagerMessageListener>(*this);
    juce::MessageManager* manager = juce::MessageManager::getInstanceWithoutCreating();
    if (manager != nullptr && manager->isThisTheMessageThread())
    {
        const IPresetManagerMessageListener::Message message(inCode);
        mMessageListener->handleMessage(message);
        return;
    }
    mMessageListener->postMessage(new IPresetManagerMessageListener::Message(inCode));
}

void IPresetManager::HandlePresetMessage(int inCode)
{
    if (inCode == kMessagePresetToDisplay)
    {
        // Read at delivery, so that the newest preset to display wins.
        const PresetDataId id = mPresetToDisplay;
        const int slot = mDisplaySlot;
        const int state = mDisplayState;
        const std::set<IListener*> listeners = mListeners;
        for (IListener* listener : listeners)
            listener->OnPresetToDisplayChanged(id, slot, state);
    }
    else if (inCode == kMessageCurrentPresetChanged)
    {
        NotifyListeners();
    }
}

void IPresetManager::NotifyListeners()
{
    // A listener may leave the set while it is told.
    const std::set<IListener*> listeners = mListeners;
    for (IListener* listener : listeners)
        listener->OnCurrentPresetChanged();
}

void IPresetManager::BroadcastToListeners()
{
    const std::set<IListener*> listeners = mListeners;
    for (IListener* listener : listeners)
        listener->OnPresetManagerBroadcast();
}

void IPresetManager::SetPresetToDisplay(const PresetDataId& inId, int inSlot, int inState)
{
    if (mListeners.empty())
        return;
    mPresetToDisplay = inId;
    mDisplaySlot = inSlot;
    mDisplayState = inState;
    PostPresetMessage(kMessagePresetToDisplay);
}

void IPresetManager::MarkCurrentPresetModified(int inSlot)
{
    mState.mModified = true;
    if (!mListeners.empty())
        SetPresetToDisplay(mState.mPreset.mId, inSlot, -1);
}

// ---------------------------------------------------------------- current preset

void IPresetManager::SetCurrentPreset(PresetData& inPreset, unsigned inSlot)
{
    PresetData& current = mState.mPreset;
    if (inSlot > 0 && inPreset.mId.mMode == kMultiMode)
    {
        current.mId.mCurrentSlot = inSlot;
        if (current.mParts.empty())
            current.ConvertPresetToPatchdeckSlot(inSlot, inPreset.mId.mMode);
        if (current.mPartGroups.size() != current.mParts.size())
            current.mPartGroups.resize(current.mParts.size());
        current.RemoveSlot(inSlot);
        const size_t part = inSlot - 1;
        if (part < inPreset.mParts.size() && part < current.mParts.size())
            current.mParts[part] = inPreset.mParts[part];
        if (part < inPreset.mPartGroups.size() && part < current.mPartGroups.size())
            current.mPartGroups[part] = inPreset.mPartGroups[part];
        for (const auto& [name, value] : inPreset.mParams)
            current.mParams[name] = value;
        for (const auto& [name, value] : inPreset.mStringParams)
            current.mStringParams[name] = value;
    }
    else
    {
        current = inPreset;
        current.mId.mCurrentSlot = 0;
        if (inSlot == 0 && current.mPartGroups.size() != current.mParts.size())
            current.mPartGroups.resize(current.mParts.size());
        mState.mModified = false;
    }
    if (mParamWrapper != nullptr)
    {
        current.mId.mVersion = mParamWrapper->GetInstrumentVersion(current.mId.mInstrumentId);
        for (PresetDataId& part : current.mParts)
            part.mVersion = mParamWrapper->GetInstrumentVersion(part.mInstrumentId);
    }
    PostPresetMessage(kMessageCurrentPresetChanged);
}

bool IPresetManager::Load(PresetData& ioPreset, unsigned inSlot)
{
    CheckParamWrapper();
    mParamWrapper->BeginLoad();
    if (ioPreset.mId.mName.empty() || ioPreset.mId.mPack.empty())
    {
        BREVONI_LOG("preset", CLog::kError,
                    "can not load a preset that has no bank nor preset name : " << ioPreset.mId.ToString());
        return false;
    }
    const CTiming timing(DescribeLoad(ioPreset));
    mApplying = true;
    bool applied = false;
    try
    {
        applied = mParamWrapper->SetPresetData(ioPreset, inSlot);
    }
    catch (...)
    {
        mApplying = false;
        throw;
    }
    mApplying = false;
    if (applied)
        SetCurrentPreset(ioPreset, inSlot);
    return applied;
}

void IPresetManager::UpdateCurrentPresetInfo(const PresetDataId& inId, int inInstrument)
{
    PresetData& current = mState.mPreset;
    current.mId = inId;
    if (inInstrument != static_cast<int>(kPresetPlayerIndex))
        return;
    int mode = kSingleMode;
    if (current.mId.mInstrumentId == static_cast<int>(kPresetPlayerIndex))
        mode = current.mId.mMode;
    else
        current.mId.mMode = kSingleMode;
    current.mId.mInstrumentId = static_cast<int>(kPresetPlayerIndex);
    if (mode != kSingleMode)
        return;
    current.mParts.resize(2);
    current.mParts[0] = inId;
    current.mParts[1] = PresetDataId();
}

PresetDataId& IPresetManager::GetCurrentEditedPresetId()
{
    PresetData& current = mState.mPreset;
    if (current.mId.mInstrumentId == static_cast<int>(kPresetPlayerIndex) && mEditedSlot > 0 &&
        static_cast<size_t>(mEditedSlot - 1) < current.mParts.size())
        return current.mParts[static_cast<size_t>(mEditedSlot - 1)];
    return current.mId;
}

std::vector<PresetDataId>& IPresetManager::GetCurrentEditedPartIds()
{
    PresetData& current = mState.mPreset;
    // The same condition as GetCurrentEditedPresetId; part groups follow the parts.
    if (current.mId.mInstrumentId == static_cast<int>(kPresetPlayerIndex) && mEditedSlot > 0 &&
        static_cast<size_t>(mEditedSlot - 1) < current.mParts.size() &&
        static_cast<size_t>(mEditedSlot - 1) < current.mPartGroups.size())
        return current.mPartGroups[static_cast<size_t>(mEditedSlot - 1)];
    return current.mParts;
}

std::vector<PresetDataId>* IPresetManager::GetPartListOfSlot(int inSlot)
{
    PresetData& current = mState.mPreset;
    if (inSlot <= 0)
        return &current.mParts;
    const size_t kept = static_cast<size_t>(inSlot - 1);
    return kept < current.mPartGroups.size() ? &current.mPartGroups[kept] : nullptr;
}

// ---------------------------------------------------------------- single and multi

bool IPresetManager::ConvertSingleOnSlot1ToMulti()
{
    BREVONI_LOG("preset", CLog::kNotice, "Convert Single On Slot 1 To Multi " << mState.mPreset.mId.ToString());
    mState.mPreset.mId.mMode = kMultiMode;
    mState.mPreset.mId.mIsConvertedMulti = true;
    mState.mModified = true;
    PostPresetMessage(kMessageCurrentPresetChanged);
    return true;
}

bool IPresetManager::TurnMultiToSingle(int inRemovedSlot)
{
    BREVONI_LOG("preset", CLog::kNotice, "Turn Multi to Single By removing slot " << inRemovedSlot);
    PresetData& current = mState.mPreset;
    current.mId.mMode = kSingleMode;
    if (current.mParts.size() == 2)
        current.mId.mName = current.mParts[inRemovedSlot == 2 ? 0 : 1].mName;
    PostPresetMessage(kMessageCurrentPresetChanged);
    return true;
}

void IPresetManager::ConvertCurrentEditedPresetFromSingleToMulti(bool inCopyPart)
{
    PresetDataId& edited = GetCurrentEditedPresetId();
    std::vector<PresetDataId>& parts = GetCurrentEditedPartIds();
    BREVONI_LOG("preset", CLog::kError, "Convert Single To Multi " << edited.ToString());
    if (edited.mMode == kMultiMode)
        return;
    const size_t count = GetInstrumentPartCount(edited.mInstrumentId);
    parts.assign(count, edited);
    PresetData& current = mState.mPreset;
    if (current.mPartGroups.size() != current.mParts.size())
    {
        current.mPartGroups.clear();
        current.mPartGroups.resize(current.mParts.size());
    }
    // The references above may point into mPartGroups; take the id again.
    GetCurrentEditedPresetId().mMode = kMultiMode;
    if (inCopyPart)
        for (size_t part = 1; part < count; ++part)
            CopyPresetPartToPart(0, static_cast<int>(part));
    UpdateSlotMode(mEditedSlot);
    PostPresetMessage(kMessageCurrentPresetChanged);
}

void IPresetManager::ConvertCurrentEditedPresetFromMultiToSingle()
{
    PresetDataId& edited = GetCurrentEditedPresetId();
    BREVONI_LOG("preset", CLog::kError, "Convert Multi To Single " << edited.ToString());
    edited.mMode = kSingleMode;
    UpdateSlotMode(mEditedSlot);
    PostPresetMessage(kMessageCurrentPresetChanged);
}

// ---------------------------------------------------------------- collaborators

IPresetBrowserController& IPresetManager::GetPresetBrowserController()
{
    if (mBrowserController == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    return *mBrowserController;
}

void IPresetManager::SetPresetBrowserController(std::unique_ptr<IPresetBrowserController> inController)
{
    mBrowserController = std::move(inController);
}

void IPresetManager::CheckParamWrapper() const
{
    if (mParamWrapper == nullptr)
        BREVONI_THROW("You need to define a mPresetParamWrapper to use this function ");
}

size_t GetInstrumentPartCount(int inInstrument)
{
    switch (inInstrument)
    {
    case 13:
        return 12;
    case 7:
    case 1:
        return 2;
    case 26:
        return 10;
    default:
        return 0;
    }
}
} // namespace Brevoni::JuceBrevoniLib
