#include "Params/ParamMappingMgr.h"

#include "Params/DescriptionAttributes.h"
#include "Params/BaseParameter.h"
#include "Params/IParamManager.h"
#include "Params/InstrumentParamDescProxy.h"
#include "Params/ParamIds.h"
#include "Params/IParametersModifier.h"
#include "Params/LiveMappingRegistry.h"
#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/Resources.h"
#include "basictools/StringTools.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <stdexcept>

namespace Brevoni::WrapperLib
{
namespace
{
namespace Attr = DescriptionAttributes;

constexpr const char* kChannel = "parameters";
constexpr const char* kConfigFileName = "/mapping.pref.xml";

// The trailing decimal number of a name; -1 when it has none.
int64_t TrailingNumber(const std::string& inName)
{
    const std::string family = ParamMappingMgr::StripTrailingDigits(inName);
    if (family.size() == inName.size() || inName.size() - family.size() > 9)
        return -1;
    return std::stoll(inName.substr(family.size()));
}
} // namespace

ParamMappingMgr::ParamMappingMgr(IParamManager& ioParams, IControllerAssignments* inMidiAssignments)
    : mParams(ioParams)
    , mMidiAssignments(inMidiAssignments)
{
    // Room up front, so that adding targets rarely reallocates.
    mBaseValues.reserve(100);
    for (uint32_t slot = 0; slot < kNbSlots; ++slot)
        mSlots[slot].mSlot = slot;
    PublishAudioState();
    LiveMappingRegistry::Add(this, mAudio);
}

ParamMappingMgr::~ParamMappingMgr()
{
    LiveMappingRegistry::Remove(this);
    if (mPresetManager != nullptr)
        mPresetManager->RemoveListener(this);
    ReleaseParameters();
}

void ParamMappingMgr::ReleaseParameters()
{
    for (const auto& [id, count] : mRegistrations)
    {
        if (ParamExists(id))
            mParams.GetParamInterface(static_cast<uint32_t>(id)).RemoveListener(this);
    }
    mRegistrations.clear();
}

// ---------------------------------------------------------------- parameter access

IParametersModifier& ParamMappingMgr::Modifier() const
{
    return mParams.GetParametersModifier();
}

InstrumentParamDescProxy& ParamMappingMgr::Descriptors() const
{
    return Modifier().mParamDescProxy;
}

const ParamDescriptor& ParamMappingMgr::DescriptorOf(int32_t inParamId) const
{
    if (inParamId == kNoParam)
        return Descriptors().GetFallbackDescriptor();
    return Descriptors().GetDescriptorFromParamId(static_cast<uint32_t>(inParamId));
}

bool ParamMappingMgr::ParamExists(int32_t inParamId) const
{
    if (inParamId == kNoParam)
        return false;
    const auto id = static_cast<uint32_t>(inParamId);
    const uint32_t slot = ParamIds::GetSlot(id);
    if (slot >= kNbSlots || !Descriptors().HasInstrument(slot))
        return false;
    const size_t count = ParamIds::IsInternalParam(id) ? Descriptors().GetNbInternalParams(slot)
                                                        : Descriptors().GetNbVstParams(slot);
    return ParamIds::GetIndex(id) < count;
}

float ParamMappingMgr::ValueOf(int32_t inParamId) const
{
    return ParamExists(inParamId) ? Modifier().GetFloatValue(inParamId) : 0.0f;
}

void ParamMappingMgr::SetParam(int32_t inParamId, float inValue, int32_t inChangeSource)
{
    // Identifiers kept in data parameters travel as the float's four bytes.
    if (ParamExists(inParamId) && ParamIds::IsInternalParam(static_cast<uint32_t>(inParamId)) &&
        DescriptorOf(inParamId).mDefaultValue.IsData())
        SetParamData(inParamId, &inValue, sizeof(inValue), inChangeSource);
    else if (ParamExists(inParamId))
        mParams.PostParamMessage(IParamManager::kMessageSetFromSource, inChangeSource,
                                 static_cast<uint32_t>(inParamId), ParamValue(inValue));
}

void ParamMappingMgr::SetParamData(int32_t inParamId, const void* inData, size_t inSize, int32_t inChangeSource)
{
    if (!ParamExists(inParamId))
        return;
    ParamValue value;
    value.SetData(inData, inSize);
    mParams.PostParamMessage(IParamManager::kMessageSetFromSource, inChangeSource, static_cast<uint32_t>(inParamId),
                             value);
}

int32_t ParamMappingMgr::FindParam(uint32_t inSlot, const std::string& inName) const
{
    uint32_t index = 0;
    if (inSlot >= kNbSlots || inName.empty() || !Descriptors().HasInstrument(inSlot) ||
        !Descriptors().GetDescriptorIndexFromName(inSlot, inName, index))
        return kNoParam;
    return static_cast<int32_t>(ParamIds::MakeParamId(inSlot, ParamIds::WithoutInternalFlag(index),
                                                      ParamIds::IsInternalParam(index)));
}

int32_t ParamMappingMgr::TemplateParam(unsigned inRow) const
{
    int32_t id = kNoParam;
    Modifier().GetTemplateParamId(inRow, &id, 0);
    return id;
}

int32_t ParamMappingMgr::HardwareParam(unsigned inRow) const
{
    int32_t id = kNoParam;
    Modifier().GetHardwareParamId(inRow, &id, 0);
    return id;
}

int32_t ParamMappingMgr::DiscreteIndexOf(int32_t inParamId) const
{
    const ParamDescriptor& descriptor = DescriptorOf(inParamId);
    return NormalizedToDiscreteIndex(ValueOf(inParamId), static_cast<int>(descriptor.mItemNames.size()));
}

void ParamMappingMgr::AddListenerTo(int32_t inParamId)
{
    if (!ParamExists(inParamId))
        return;
    if (mRegistrations[inParamId]++ == 0)
        mParams.GetParamInterface(static_cast<uint32_t>(inParamId)).AddListener(this);
}

// A parameter listed by several slots stays registered until the last one lets go.
void ParamMappingMgr::RemoveListenerFrom(int32_t inParamId)
{
    const auto found = mRegistrations.find(inParamId);
    if (found == mRegistrations.end() || --found->second > 0)
        return;
    mRegistrations.erase(found);
    if (ParamExists(inParamId))
        mParams.GetParamInterface(static_cast<uint32_t>(inParamId)).RemoveListener(this);
}

bool ParamMappingMgr::IsMappable(int32_t inParamId) const
{
    return inParamId != kNoParam && DescriptorOf(inParamId).mMappable;
}

int32_t ParamMappingMgr::NbMappingOf(int32_t inParamId) const
{
    const MappedParamInfo* info = FindMappable(inParamId);
    return info != nullptr ? info->mNbMapping : DescriptorOf(inParamId).mNbMapping;
}

// ---------------------------------------------------------------- configuration

void ParamMappingMgr::Initialize(JuceBrevoniLib::IPresetManager* inPresetManager)
{
    mPresetManager = inPresetManager;
    if (mPresetManager != nullptr)
        mPresetManager->AddListener(this);
    LoadConfig();
    mMappables.clear();
    mComponents.clear();
    mMacros.clear();
    mMacroNameParams.clear();

    const size_t nbVst = Descriptors().GetNbVstParams(0);
    for (uint32_t index = 0; index < nbVst; ++index)
    {
        const ParamDescriptor& descriptor = Descriptors().GetDescriptor(0, index);
        if (!descriptor.mMappable)
            continue;
        const auto id = static_cast<int32_t>(ParamIds::MakeParamId(0, index, false));
        const std::string familyName = StripTrailingDigits(descriptor.mMappingParamName);
        const auto family = std::find_if(mFamilies.begin(), mFamilies.end(),
                                         [&familyName](const MappingFamily& inFamily) { return inFamily.mName == familyName; });
        if (family != mFamilies.end())
        {
            mMappables[id] = MappedParamInfo{static_cast<size_t>(family - mFamilies.begin()), descriptor.mMappingParamName,
                                             descriptor.mAmountParamName, descriptor.mNbMapping, descriptor.mMappedSlot};
            mComponents[id];
        }
        else
        {
            BREVONI_LOG(kChannel, CLog::kError,
                        "Couldn't find parameter " << familyName << " in the list of mapped parameters.");
        }
        if (descriptor.mNbMapping > 1)
            mMacros.push_back(id);
    }

    mCurrentSlot = 0;
    const size_t nbInternal = Descriptors().GetNbInternalParams(0);
    for (uint32_t index = 0; index < nbInternal; ++index)
    {
        if (!Descriptors().GetDescriptor(0, index | ParamIds::kInternalFlag).mIsMacroNameParam)
            continue;
        const auto id = static_cast<int32_t>(ParamIds::MakeParamId(0, index, true));
        mMacroNameParams.push_back(id);
        ListenToParameter(id);
    }
    if (!mMacroNameParams.empty() && mMacroNameParams.size() != mMacros.size())
        BREVONI_LOG(kChannel, CLog::kError,
                    "There is " << mMacros.size() << " macro parameters, but there is " << mMacroNameParams.size()
                                << " parameters to give the name of these macros. These numbers should be equal.");
    mMacroNameParams.resize(mMacros.size(), kNoParam);
    mMacroNames.resize(mMacros.size());

    if (mMappables.empty())
        return;
    AddListenerTo(static_cast<int32_t>(kMidiAssignId));
    AddListenerTo(HardwareParam(kRowMidiControllerName));
    for (unsigned row : {kRowMapAssignModeOn, kRowMapControllerTab, kRowMacroEdited, kRowMacroAssignIndex})
        AddListenerTo(TemplateParam(row));
    if (const int32_t firstButton = TemplateParam(kRowControllerTabSelect1); firstButton != kNoParam)
    {
        for (int32_t button = 0; button < static_cast<int32_t>(kNbSlots); ++button)
            AddListenerTo(firstButton + button);
    }
}

void ParamMappingMgr::Terminate()
{
    for (uint32_t slot = 0; slot < kNbSlots; ++slot)
        RefreshMappingPage(slot);
    if (mMappables.empty())
        return;
    RemoveListenerFrom(static_cast<int32_t>(kMidiAssignId));
    RemoveListenerFrom(HardwareParam(kRowMidiControllerName));
}

void ParamMappingMgr::ReleasePresetManager()
{
    if (mPresetManager != nullptr)
        mPresetManager->RemoveListener(this);
    mPresetManager = nullptr;
}

bool ParamMappingMgr::LoadConfig()
{
    const std::string path = Resources::GetInstance()->GetResourcesFolder() + kConfigFileName;
    if (!std::ifstream(path).is_open())
    {
        BREVONI_LOG(kChannel, CLog::kInfo, "No param mapping file : " << path);
        return false;
    }
    try
    {
        XMLDocument document;
        std::string text;
        const XMLNode* root = ParseXMLFileAndGetRootNode(path, document, text, false);
        if (root == nullptr)
        {
            BREVONI_LOG_PLAIN(kChannel, CLog::kError, " Error on opening mapping XML file : " << path);
            return false;
        }
        return LoadMappedParams(root, "");
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG_PLAIN(kChannel, CLog::kError, "[XML] Error on parse mapping file " << path << " : " << inError.what());
    }
    catch (...)
    {
        BREVONI_LOG_PLAIN(kChannel, CLog::kError, "[XML] Error on parse mapping file " << path);
    }
    return false;
}

bool ParamMappingMgr::LoadMappedParams(const XMLNode* inElement, const std::string& inPrefix)
{
    for (const XMLNode* child = inElement->first_node(); child != nullptr; child = child->next_sibling())
    {
        const std::string name = Attr::GetRequiredText(child, "name");
        const std::string fullName = inPrefix.empty() ? name : (name.empty() ? inPrefix : inPrefix + "_" + name);
        const std::string element(child->name(), child->name_size());
        if (element == "block")
        {
            const uint32_t count = Attr::ReadStrictUnsigned(Attr::GetRequiredText(child, "nbblock"));
            for (uint32_t block = 1; block <= count; ++block)
            {
                if (!LoadMappedParams(child, fullName + (count < 2 ? std::string() : std::to_string(block))))
                    return false;
            }
        }
        else if (element == "param" && !ReadFamily(child, fullName))
        {
            return false;
        }
    }
    return true;
}

bool ParamMappingMgr::ReadFamily(const XMLNode* inParam, const std::string& inName)
{
    const bool byInstrument = inParam->first_node("instrument") != nullptr;
    const bool bySlot = inParam->first_node("slot") != nullptr;
    const bool fixed = inParam->first_node("dest") != nullptr;
    if (int(byInstrument) + int(bySlot) + int(fixed) != 1)
    {
        BREVONI_LOG(kChannel, CLog::kError,
                    "family " << inName << " needs exactly one kind of child among instrument, slot and dest");
        return false;
    }
    MappingFamily family;
    family.mName = inName;
    if (const XMLAttribute* flag = Attr::Find(inParam, "default_mapping"))
        family.mDefaultMapping = GetBoolAttribute(flag, "default_mapping");
    const std::string destSlot = Attr::GetRequiredText(inParam, "dest_slot");
    family.mDestSlot = destSlot == "current" ? MappingFamily::kDestSlotCurrent
                       : destSlot == "any"   ? MappingFamily::kDestSlotAny
                                             : Attr::ReadStrictInt(destSlot);
    if (const XMLAttribute* flag = Attr::Find(inParam, "allow_empty"))
        family.mAllowEmpty = GetBoolAttribute(flag, "allow_empty");
    for (size_t slot = 0; slot < kNbSlots; ++slot)
        family.mSlotPrefixes[slot] = Attr::GetOptionalText(inParam, "prefix_slot" + std::to_string(slot)).value_or("");

    mFamilies.push_back(std::move(family));
    MappingFamily& added = mFamilies.back();
    if (byInstrument)
    {
        added.mKind = MappingFamily::kByInstrument;
        return MappingDataReader::ReadInstrumentsMappingData(inParam, added.mPages, mInstrumentData);
    }
    if (bySlot)
    {
        added.mKind = MappingFamily::kBySlot;
        return LoadSlotMappingList(inParam, added);
    }
    added.mKind = MappingFamily::kFixed;
    added.mPages.resize(1);
    return MappingDataReader::ReadInstrumentMappingData(inParam, added.mPages, mInstrumentData, 0);
}

bool ParamMappingMgr::LoadSlotMappingList(const XMLNode* inParam, MappingFamily& ioFamily)
{
    uint32_t nbPages = 0;
    for (const XMLNode* slot = inParam->first_node("slot"); slot != nullptr; slot = slot->next_sibling("slot"))
        nbPages = std::max(nbPages, Attr::ReadStrictUnsigned(Attr::GetRequiredText(slot, "id")) + 1);
    ioFamily.mPages.resize(nbPages);
    for (const XMLNode* slot = inParam->first_node("slot"); slot != nullptr; slot = slot->next_sibling("slot"))
    {
        const uint32_t id = Attr::ReadStrictUnsigned(Attr::GetRequiredText(slot, "id"));
        if (!MappingDataReader::ReadInstrumentMappingData(slot, ioFamily.mPages, mInstrumentData, id))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- slot tables

std::string ParamMappingMgr::StripTrailingDigits(const std::string& inName)
{
    const size_t last = inName.find_last_not_of("0123456789");
    return last == std::string::npos ? inName : inName.substr(0, last + 1);
}

bool ParamMappingMgr::NameMatches(const std::string& inOwnName, int32_t inNbMapping, const std::string& inName)
{
    if (inOwnName == inName)
        return true;
    if (inNbMapping < 2 || StripTrailingDigits(inOwnName) != StripTrailingDigits(inName))
        return false;
    const int64_t own = TrailingNumber(inOwnName);
    const int64_t number = TrailingNumber(inName);
    return own >= 0 && number >= 0 && own <= number && number < own + inNbMapping;
}

int32_t ParamMappingMgr::OwnerSlotOf(const MappedParamInfo& inInfo) const
{
    return inInfo.mMappedSlot >= 0 ? inInfo.mMappedSlot : static_cast<int32_t>(mCurrentSlot);
}

int32_t ParamMappingMgr::DestSlotFor(const MappingFamily& inFamily, int32_t inFallbackSlot) const
{
    return inFamily.mDestSlot == MappingFamily::kDestSlotCurrent ? inFallbackSlot : inFamily.mDestSlot;
}

int32_t ParamMappingMgr::FindOwner(const std::string& inMappingName, uint32_t inSlot) const
{
    for (const auto& [id, info] : mMappables)
    {
        if (OwnerSlotOf(info) == static_cast<int32_t>(inSlot) &&
            NameMatches(info.mMappingParamName, info.mNbMapping, inMappingName))
            return id;
    }
    return kNoParam;
}

bool ParamMappingMgr::FindMappableOfAmountParam(const std::string& inAmountName, uint32_t inSlot,
                                                int32_t& outMappable) const
{
    for (const auto& [id, info] : mMappables)
    {
        if (!info.mAmountParamName.empty() && OwnerSlotOf(info) == static_cast<int32_t>(inSlot) &&
            NameMatches(info.mAmountParamName, info.mNbMapping, inAmountName))
        {
            outMappable = id;
            return true;
        }
    }
    return false;
}

const MappingFamily* ParamMappingMgr::FindFamily(const std::string& inName) const
{
    const auto found = std::find_if(mFamilies.begin(), mFamilies.end(),
                                    [&inName](const MappingFamily& inFamily) { return inFamily.mName == inName; });
    return found != mFamilies.end() ? &*found : nullptr;
}

const MappedParamInfo* ParamMappingMgr::FindMappable(int32_t inParamId) const
{
    const auto found = mMappables.find(inParamId);
    return found != mMappables.end() ? &found->second : nullptr;
}

void ParamMappingMgr::ListenToParameter(int32_t inParamId)
{
    if (mCurrentSlot < kNbSlots && mSlots[mCurrentSlot].mListened.insert(inParamId).second)
        AddListenerTo(inParamId);
}

bool ParamMappingMgr::SetMappingPage(uint32_t inSlot, int32_t inInstrumentIndex)
{
    if (mMappables.empty())
        return true;
    if (inSlot >= kNbSlots)
        return false;
    if (inSlot == 0 && inInstrumentIndex == 0)
        inInstrumentIndex = 1;
    mCurrentSlot = inSlot;
    SlotMappingState& state = mSlots[inSlot];
    state.mFamilies.clear();
    if (inInstrumentIndex != 0 && Descriptors().HasInstrument(inSlot))
    {
        const size_t nbInternal = Descriptors().GetNbInternalParams(inSlot);
        for (uint32_t index = 0; index < nbInternal; ++index)
        {
            const ParamDescriptor& descriptor = Descriptors().GetDescriptor(inSlot, index | ParamIds::kInternalFlag);
            const auto id = static_cast<int32_t>(ParamIds::MakeParamId(inSlot, index, true));
            if (descriptor.mIsMappingParam)
            {
                SlotMappingFamily& family = state.mFamilies[StripTrailingDigits(descriptor.mName)];
                family.mMappingParams.push_back(id);
                family.mOwners.push_back(FindOwner(descriptor.mName, inSlot));
            }
            else if (int32_t owner = kNoParam;
                     descriptor.mIsMappingAmountParam && FindMappableOfAmountParam(descriptor.mName, inSlot, owner))
            {
                const std::string& familyName = mFamilies[mMappables.at(owner).mFamily].mName;
                state.mFamilies[familyName].mAmountParams.push_back(id);
                ListenToParameter(id);
            }
        }
        for (auto& [name, family] : state.mFamilies)
            family.mAmountParams.resize(family.mMappingParams.size(), kNoParam);
    }
    state.mInstrumentIndex = inInstrumentIndex;
    LoadCurrentSlot(false);
    mCurrentSlot = mControllerSlot;
    if (const int32_t tab = TemplateParam(kRowMapControllerTab); tab != kNoParam)
        SetParam(tab, static_cast<float>(mControllerSlot) * 0.5f, kSourceInternal);
    return true;
}

bool ParamMappingMgr::RefreshMappingPage(uint32_t inSlot)
{
    if (inSlot >= kNbSlots)
        return true;
    for (auto& [mappable, components] : mComponents)
    {
        for (IMappedComponent* component : components)
            component->SetMappingText("");
    }
    SlotMappingState& state = mSlots[inSlot];
    for (int32_t id : state.mListened)
    {
        RemoveListenerFrom(id);
        RemoveBaseValue(id);
    }
    state.mListened.clear();
    state.mFamilies.clear();

    for (uint32_t slot = 0; slot < kNbSlots; ++slot)
    {
        for (const auto& [name, family] : mSlots[slot].mFamilies)
        {
            const MappingFamily* definition = FindFamily(name);
            for (size_t position = 0; definition != nullptr && position < family.mOwners.size(); ++position)
            {
                const MappedParamInfo* owner = FindMappable(family.mOwners[position]);
                if (owner == nullptr)
                    continue;
                int32_t destSlot = definition->mDestSlot;
                if (destSlot == MappingFamily::kDestSlotCurrent)
                    destSlot = owner->mMappedSlot >= 0 ? owner->mMappedSlot : static_cast<int32_t>(inSlot);
                const int32_t target = GetMappingParamTarget(family.mMappingParams[position], destSlot);
                if (destSlot == static_cast<int32_t>(inSlot) ||
                    (target != kNoParam && ParamIds::GetSlot(static_cast<uint32_t>(target)) == inSlot))
                    SetMappingParamTarget(family.mMappingParams[position], destSlot, kNoParam);
            }
        }
    }
    for (SlotMappingState& other : mSlots)
    {
        for (auto id = other.mListened.begin(); id != other.mListened.end();)
        {
            if (ParamIds::GetSlot(static_cast<uint32_t>(*id)) != inSlot)
            {
                ++id;
                continue;
            }
            RemoveListenerFrom(*id);
            RemoveBaseValue(*id);
            id = other.mListened.erase(id);
        }
    }
    PublishAudioState();
    return true;
}

int32_t ParamMappingMgr::GetCurrentMappingPage(int32_t inKind) const
{
    switch (inKind)
    {
    case MappingFamily::kFixed:
        return 0;
    case MappingFamily::kByInstrument:
        return mCurrentSlot < kNbSlots ? mSlots[mCurrentSlot].mInstrumentIndex : 0;
    case MappingFamily::kBySlot:
        return static_cast<int32_t>(mCurrentSlot);
    default:
        break;
    }
    const std::string message = "unknown param mapping type" + std::to_string(inKind);
    BREVONI_LOG(kChannel, CLog::kError, message);
    throw std::out_of_range(message);
}

// ---------------------------------------------------------------- panel components

void ParamMappingMgr::RegisterComponent(int32_t inMappable, IMappedComponent* inComponent)
{
    const auto found = mComponents.find(inMappable);
    if (found != mComponents.end() && inComponent != nullptr)
        found->second.push_back(inComponent);
}

void ParamMappingMgr::UnregisterComponent(int32_t inMappable, IMappedComponent* inComponent)
{
    const auto found = mComponents.find(inMappable);
    if (found == mComponents.end())
        return;
    auto& components = found->second;
    components.erase(std::remove(components.begin(), components.end(), inComponent), components.end());
}

// ---------------------------------------------------------------- audio publication

void ParamMappingMgr::PublishAudioState()
{
    auto snapshot = std::make_unique<MappingAudioSnapshot>();
    std::vector<int32_t> targets;
    std::vector<int32_t> allTargets;
    for (const auto& [id, info] : mMappables)
    {
        targets.clear();
        for (int32_t index = 0; index < info.mNbMapping; ++index)
        {
            int32_t target = kNoParam;
            GetMappedTarget(id, info, target, index);
            targets.push_back(target);
            if (target != kNoParam)
                allTargets.push_back(target);
        }
        snapshot->AddSource(id, targets);
    }
    std::sort(allTargets.begin(), allTargets.end());
    allTargets.erase(std::unique(allTargets.begin(), allTargets.end()), allTargets.end());
    std::vector<std::pair<int32_t, int32_t>> pairs;
    std::vector<MappingAudioSnapshot::TargetPair> targetPairs;
    for (int32_t target : allTargets)
    {
        GetAllMappablesAndAmountsForMapped(target, pairs);
        targetPairs.clear();
        for (const auto& [mappable, amount] : pairs)
            targetPairs.push_back({mappable, amount});
        snapshot->AddTarget(target, targetPairs);
    }
    snapshot->Finish();
    for (int32_t id : snapshot->GetValueIds())
        snapshot->StoreValue(id, ValueOf(id));

    mAudio->PublishSnapshot(std::move(snapshot));
    PublishBaseValues();
}

void ParamMappingMgr::PublishBaseValues()
{
    if (!mAudio->PublishBaseValues(mBaseValues))
        BREVONI_LOG(kChannel, CLog::kWarning,
                    "too many mapped targets for the audio thread: " << mBaseValues.size());
}

void ParamMappingMgr::NoteValue(int32_t inParamId, float inValue) const
{
    mAudio->NoteValue(inParamId, inValue);
}

bool ParamMappingMgr::IsSlotSelectRaised(int inSlot) const noexcept
{
    return mAudio->IsSlotSelectRaised(inSlot);
}

bool ParamMappingMgr::CopyBaseValues(std::vector<MappingIdValue>& outBases) const noexcept
{
    return mAudio->CopyBaseValues(outBases);
}

void ParamMappingMgr::ApplyMappedValue(int32_t inSourceId, const ParamValue& inValue,
                                       std::vector<MappingIdValue>& outTargets, std::vector<MappingIdValue>& ioBases,
                                       std::vector<MappingIdValue>& ioScratch) const noexcept
{
    mAudio->ApplyMappedValue(inSourceId, inValue, outTargets, ioBases, ioScratch);
}
} // namespace Brevoni::WrapperLib
