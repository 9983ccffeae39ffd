#include "MidiConfigManager.h"

#include "MidiAssignmentChangeRecord.h"
#include "MidiConfigNames.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/UserXMLFile.h"
#include "basictools/XMLTools.h"
#include "basictools/platform/FileLock.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string_view>

namespace Brevoni::WrapperLib
{
namespace
{
constexpr const char* kLogChannel = "midi";
constexpr const char* kFileErrorChannel = "description";
constexpr const char* kAssertChannel = "internal";
constexpr const char* kDefaultConfigElement = "defaultmidiconfig";
// Imported names grow by "_1" only while they are shorter than this.
constexpr std::size_t kImportRenameLimit = 100;

constexpr int32_t kNbControllers = MidiAssignmentConfig::kNbControllersPerChannel;
constexpr int32_t kNbChannels = MidiAssignmentConfig::kNbChannels;

bool IsInTable(int32_t inMidiCC, int32_t inChannel)
{
    return inMidiCC >= 0 && inMidiCC < kNbControllers && inChannel >= 0 && inChannel < kNbChannels;
}

MidiAssignmentInfo InfoOf(const MidiCCAssignment& inCell)
{
    MidiAssignmentInfo info;
    info.mParamId = inCell.mParamId;
    info.mMin = MidiCCAssignment::RangeByteToNormalised(inCell.mMin);
    info.mMax = MidiCCAssignment::RangeByteToNormalised(inCell.mMax);
    info.mRelative = inCell.mRelative == 1;
    info.mTakeover = inCell.mTakeover;
    return info;
}

// Controllers in the outer loop: the lowest controller wins, then the lowest channel.
bool FindCellOfParam(const MidiAssignmentConfig& inConfig, int32_t inParamId, int32_t& outMidiCC,
                     int32_t& outChannel)
{
    for (int32_t controller = 0; controller < kNbControllers; ++controller)
    {
        for (int32_t channel = 0; channel < kNbChannels; ++channel)
        {
            if (inConfig.GetCell(channel * kNbControllers + controller).HoldsParam(inParamId))
            {
                outMidiCC = controller;
                outChannel = channel;
                return true;
            }
        }
    }
    return false;
}

// Called from a catch block: logs the exception being handled with the operation's
// prefix, its text only when it has one.
void LogCurrentException(const std::string& inLogPrefix, const char* inWhat, const std::string& inPath)
{
    try
    {
        throw;
    }
    catch (const std::exception& exception)
    {
        BREVONI_LOG_PLAIN(kFileErrorChannel, CLog::kError,
                          inLogPrefix << inWhat << inPath << " : " << exception.what());
    }
    catch (...)
    {
        BREVONI_LOG_PLAIN(kFileErrorChannel, CLog::kError, inLogPrefix << inWhat << inPath);
    }
}

// The "rootnode" of a configurations file; null, logged, when the file cannot be read
// or has none. A syntax error throws.
const XMLNode* OpenConfigsFile(const std::string& inPath, XMLDocument& outDocument, std::string& outText,
                               const std::string& inLogPrefix)
{
    const XMLNode* root = ParseXMLFileAndGetRootNode(inPath, outDocument, outText, false);
    if (root == nullptr)
    {
        BREVONI_LOG_PLAIN(kLogChannel, CLog::kError,
                          inLogPrefix << " Error on opening XML file : filename_plug_prefmidi = " << inPath);
    }
    return root;
}

// The tables and the selected name of a user file; false when it cannot be read whole
// (a damaged one is kept aside as it is read): what it lacks must not read as deleted.
bool ReadUserConfigsFile(const std::string& inPath, MidiConfigSet& outSet)
{
    try
    {
        UserXMLFile file(inPath);
        const XMLNode* root = file.Open();
        if (root == nullptr || file.IsDamaged())
            return false;
        GetMidiConfigsFromXmlDocument(outSet.mConfigs, root, MidiNameResolver());
        const XMLNode* selected = root->first_node(kDefaultConfigElement);
        const XMLAttribute* name = selected != nullptr ? selected->first_attribute("name") : nullptr;
        outSet.mCurrentName = name != nullptr ? std::string(name->value(), name->value_size()) : std::string();
        return true;
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG(kLogChannel, CLog::kError, "The MIDI assignments of " << inPath << " cannot be read: " << inError.what());
        return false;
    }
}

// Written beside the path and renamed over it, so a failed write never replaces a
// good file.
bool WriteConfigsFile(const std::string& inPath, const std::string* inDefaultName,
                      const std::vector<const MidiAssignmentConfig*>& inConfigs, const std::string& inLogPrefix)
{
    try
    {
        XMLDocument document;
        XMLNode* root = CreateXMLDocumentRoot(&document);
        if (root == nullptr)
        {
            BREVONI_LOG_PLAIN(kLogChannel, CLog::kError, inLogPrefix << " Error on opening XML document.");
            return false;
        }
        if (inDefaultName != nullptr)
            AddXMLAttribute(document, AddXMLNode(document, kDefaultConfigElement, root), "name", *inDefaultName);
        for (const MidiAssignmentConfig* config : inConfigs)
            MidiAssignmentConfigToXml(document, root, *config);
        if (!SaveXMLDocument(inPath, &document))
        {
            BREVONI_LOG_PLAIN(kLogChannel, CLog::kError,
                              inLogPrefix << " Failed to save midi config pref on file " << inPath);
            return false;
        }
        return true;
    }
    catch (...)
    {
        LogCurrentException(inLogPrefix, "[XML] Error on write midi config file ", inPath);
        return false;
    }
}
} // namespace

MidiConfigManager::PublicationBatch::PublicationBatch(MidiConfigManager& ioOwner) : mOwner(ioOwner)
{
    ++mOwner.mPublicationBatchDepth;
}

MidiConfigManager::PublicationBatch::~PublicationBatch()
{
    if (--mOwner.mPublicationBatchDepth == 0 && mOwner.mPublicationPending)
        mOwner.PublishCurrentTables();
}

MidiConfigManager::MidiConfigManager() = default;

MidiConfigManager::~MidiConfigManager() = default;

void MidiConfigManager::DeleteMIDIConfig(const std::string& inName)
{
    const int32_t index = FindMIDIConfigIndex(inName, mUserConfigs);
    if (index < 0)
        return;
    mUserConfigs.erase(mUserConfigs.begin() + index);
    if (inName == mCurrentConfigName && static_cast<std::size_t>(index) < mUserConfigs.size())
        SetCurrentMIDIConfig(mUserConfigs[static_cast<std::size_t>(index)].GetName());
    else
        PublishCurrentTables();
}

void MidiConfigManager::SetMIDIConfig(const std::string& inName, const MidiAssignmentConfig& inConfig,
                                      bool inControllerSet)
{
    StoreConfig(inName, inConfig, SetOf(inControllerSet));
    PublishCurrentTables();
}

bool MidiConfigManager::HasMIDIConfig(const std::string& inName) const
{
    return FindMIDIConfigIndex(inName, mUserConfigs) != -1;
}

const MidiAssignmentConfig& MidiConfigManager::GetMIDIConfig(const std::string& inName) const
{
    return GetMIDIConfig(inName, mUserConfigs);
}

std::vector<std::string> MidiConfigManager::GetMIDIConfigNames() const
{
    std::vector<std::string> names;
    names.reserve(mUserConfigs.size());
    for (const MidiAssignmentConfig& config : mUserConfigs)
        names.push_back(config.GetName());
    return names;
}

int32_t MidiConfigManager::GetMIDIConfigCount() const
{
    return static_cast<int32_t>(mUserConfigs.size());
}

const MidiAssignmentConfig& MidiConfigManager::GetCurrentMIDIConfig(bool inControllerSet) const
{
    const std::string& name = inControllerSet ? mCurrentControllerConfigName : mCurrentConfigName;
    if (name.empty())
        return mEmptyConfig;
    return GetMIDIConfig(name, SetOf(inControllerSet));
}

const std::string& MidiConfigManager::GetCurrentMIDIConfigName() const
{
    return mCurrentConfigName;
}

void MidiConfigManager::SetCurrentMIDIConfig(const std::string& inName)
{
    const bool changed = inName != mCurrentConfigName;
    mCurrentConfigName = HasMIDIConfig(inName) ? inName : std::string();
    PublishCurrentTables();
    if (changed)
        mConverter.RequestResetAll();
}

bool MidiConfigManager::SaveMIDIConfigs(const std::string& inPath)
{
    const std::string logPrefix = CLog::SourcePrefix(__FILE__, __LINE__, __PRETTY_FUNCTION__);
    std::vector<const MidiAssignmentConfig*> configs;
    configs.reserve(mUserConfigs.size());
    for (const MidiAssignmentConfig& config : mUserConfigs)
        configs.push_back(&config);
    return WriteConfigsFile(inPath, &mCurrentConfigName, configs, logPrefix);
}

bool MidiConfigManager::LoadMIDIConfigs(const std::string& inPath, bool inControllerSet,
                                        const MidiNameResolver& inResolver)
{
    const std::string logPrefix = CLog::SourcePrefix(__FILE__, __LINE__, __PRETTY_FUNCTION__);
    try
    {
        XMLDocument document;
        std::string text;
        const XMLNode* root = OpenConfigsFile(inPath, document, text, logPrefix);
        return root != nullptr && LoadConfigsOfRoot(*root, inControllerSet, inResolver);
    }
    catch (...)
    {
        LogCurrentException(logPrefix, "[XML] Error on parse midi config file ", inPath);
        return false;
    }
}

bool MidiConfigManager::LoadUserMIDIConfigs(const std::string& inPath)
{
    const std::string logPrefix = CLog::SourcePrefix(__FILE__, __LINE__, __PRETTY_FUNCTION__);
    try
    {
        UserXMLFile file(inPath);
        const XMLNode* root = file.Open();
        if (root == nullptr)
        {
            BREVONI_LOG_PLAIN(kLogChannel, CLog::kError,
                              logPrefix << " Error on opening XML file : filename_plug_prefmidi = " << inPath);
            return false;
        }
        return LoadConfigsOfRoot(*root, false, MidiNameResolver()) && !file.IsDamaged();
    }
    catch (...)
    {
        LogCurrentException(logPrefix, "[XML] Error on parse midi config file ", inPath);
        return false;
    }
}

void MidiConfigManager::TrackUserMIDIConfigs(const std::string& inPath)
{
    mUserFilePath = inPath;
    mUserFileBase = UserSet();
    mUserFileStamp = FileStamp::Read(inPath);
}

bool MidiConfigManager::SyncUserMIDIConfigs()
{
    if (mUserFilePath.empty())
        return false;
    const Platform::FileLock lock(mUserFilePath);
    if (!lock.IsHeld())
        BREVONI_LOG(kLogChannel, CLog::kWarning, "The MIDI assignments are written without the lock of " << mUserFilePath);
    MidiConfigSet theirs;
    // A file that cannot be read whole holds what this set last saw: nothing changed
    // elsewhere, and the whole set replaces it.
    const bool readWhole = ReadUserConfigsFile(mUserFilePath, theirs);
    if (!readWhole)
        theirs = mUserFileBase;
    const MidiConfigSet merged = MidiConfigMerge::Merge(mUserFileBase, UserSet(), theirs,
                                                        {kDefaultMidiConfigName, kEmptyMidiConfigName});
    AdoptUserSet(merged);
    if ((!readWhole || !MidiConfigMerge::Same(merged, theirs)) && !SaveMIDIConfigs(mUserFilePath))
        return false;
    mUserFileBase = merged;
    mUserFileStamp = FileStamp::Read(mUserFilePath);
    return true;
}

bool MidiConfigManager::HasUserMIDIConfigsFileChanged() const
{
    return !mUserFilePath.empty() && FileStamp::Read(mUserFilePath) != mUserFileStamp;
}

MidiConfigSet MidiConfigManager::UserSet() const
{
    return MidiConfigSet{mUserConfigs, mCurrentConfigName};
}

void MidiConfigManager::AdoptUserSet(const MidiConfigSet& inSet)
{
    PublicationBatch batch(*this);
    mUserConfigs = inSet.mConfigs;
    // Not the owner's: this is no edit of its own to write.
    MidiConfigManager::SetCurrentMIDIConfig(inSet.mCurrentName);
}

bool MidiConfigManager::LoadConfigsOfRoot(const XMLNode& inRoot, bool inControllerSet,
                                          const MidiNameResolver& inResolver)
{
    PublicationBatch batch(*this);
    std::vector<MidiAssignmentConfig> configs;
    GetMidiConfigsFromXmlDocument(configs, &inRoot, inResolver);
    // Stored before the selection is read: a file without one keeps its tables.
    StoreLoadedConfigs(configs, inControllerSet);

    const XMLNode* defaultNode = inRoot.first_node(kDefaultConfigElement);
    CheckRequiredNode(defaultNode, __FILE__, __LINE__, kDefaultConfigElement, std::string());
    std::string defaultName = GetRequiredAttribute(defaultNode, "name");
    if (!HasMIDIConfig(kEmptyMidiConfigName))
    {
        StoreConfig(kEmptyMidiConfigName, MidiAssignmentConfig(kEmptyMidiConfigName), mUserConfigs);
        if (defaultName.empty())
            defaultName = kEmptyMidiConfigName;
    }
    if (inControllerSet)
        SetCurrentControllerMIDIConfig(defaultName);
    else
        SetCurrentMIDIConfig(defaultName);
    return true;
}

bool MidiConfigManager::LoadMIDIConfigs(const std::string& inPath)
{
    return LoadMIDIConfigs(inPath, false, MidiNameResolver());
}

bool MidiConfigManager::ExportCurrentMIDIConfigOnFile(const std::string& inPath, const std::string& inName)
{
    const std::string logPrefix = CLog::SourcePrefix(__FILE__, __LINE__, __PRETTY_FUNCTION__);
    auto exported = std::make_unique<MidiAssignmentConfig>(GetCurrentMIDIConfig(false));
    exported->SetName(inName);
    return WriteConfigsFile(inPath, nullptr, {exported.get()}, logPrefix);
}

bool MidiConfigManager::ImportMIDIConfigFromFile(const std::string& inPath)
{
    const std::string logPrefix = CLog::SourcePrefix(__FILE__, __LINE__, __PRETTY_FUNCTION__);
    try
    {
        PublicationBatch batch(*this);
        XMLDocument document;
        std::string text;
        const XMLNode* root = OpenConfigsFile(inPath, document, text, logPrefix);
        if (root == nullptr)
            return false;
        std::vector<MidiAssignmentConfig> configs;
        GetMidiConfigsFromXmlDocument(configs, root, MidiNameResolver());
        for (MidiAssignmentConfig& config : configs)
        {
            const std::string name = MakeImportName(config.GetName());
            config.SetName(name);
            StoreConfig(name, config, mUserConfigs);
        }
        // A current name left pointing at nothing may now select an imported table.
        PublishCurrentTables();
        return true;
    }
    catch (...)
    {
        LogCurrentException(logPrefix, "[XML] Error on parse midi config file ", inPath);
        return false;
    }
}

void MidiConfigManager::SetCurrentControllerMIDIConfig(const std::string& inName)
{
    const bool changed = inName != mCurrentControllerConfigName;
    mCurrentControllerConfigName = HasControllerMIDIConfig(inName) ? inName : std::string();
    PublishCurrentTables();
    // The takeover states belong to the pairs, whichever set binds them.
    if (changed)
        mConverter.RequestResetAll();
}

std::string MidiConfigManager::GetCurrentControllerMIDIConfigName() const
{
    return mCurrentControllerConfigName;
}

bool MidiConfigManager::LoadControllerMIDIConfigs(const std::string& inPath, const MidiNameResolver& inResolver)
{
    if (inPath.empty())
    {
        BREVONI_LOG(kLogChannel, CLog::kInfo, " No controllers file: the controller set stays empty.");
        return false;
    }
    if (!LoadMIDIConfigs(inPath, true, inResolver))
        BREVONI_THROW("Failed to load controller MIDI Config on file " + inPath);
    return true;
}

bool MidiConfigManager::HasControllerMIDIConfig(const std::string& inName) const
{
    return FindMIDIConfigIndex(inName, mControllerConfigs) != -1;
}

void MidiConfigManager::SetMIDICCRelative(bool inRelative, int32_t inMidiCC, int32_t inChannel, bool inControllerSet)
{
    const int32_t index = GetMidiCCIndex(inMidiCC, inChannel);
    if (index < 0)
        return;
    EditCurrentConfig(inControllerSet,
                      [&](MidiAssignmentConfig& ioConfig) { ioConfig.GetCell(index).mRelative = inRelative ? 1 : 0; });
}

void MidiConfigManager::SetMIDICCRange(float inMin, float inMax, int32_t inMidiCC, int32_t inChannel,
                                       bool inControllerSet)
{
    const int32_t index = GetMidiCCIndex(inMidiCC, inChannel);
    if (index < 0)
        return;
    EditCurrentConfig(inControllerSet, [&](MidiAssignmentConfig& ioConfig) {
        MidiCCAssignment& cell = ioConfig.GetCell(index);
        cell.mMin = MidiCCAssignment::NormalisedToRangeByte(inMin);
        cell.mMax = MidiCCAssignment::NormalisedToRangeByte(inMax);
    });
}

bool MidiConfigManager::SetMIDICCAssigned(int32_t inParamId, int32_t inMidiCC, int32_t inChannel,
                                          bool inControllerSet)
{
    BREVONI_LOG_PLAIN(kLogChannel, CLog::kInfo,
                      "MidiConfigManager::SetMIDICCAssigned [CC " << inMidiCC << ",Ch" << inChannel << "]");
    if (inMidiCC == -1)
        return UnassignParam(inParamId, inControllerSet);
    if (inMidiCC < -1 || inMidiCC >= kNbControllers)
    {
        CLog::GetInstance()->AssertFailed("false", __LINE__, CLog::FileName(__FILE__), kAssertChannel);
        return false;
    }
    const int32_t index = GetMidiCCIndex(inMidiCC, inChannel);
    if (index < 0)
        return false;
    EditCurrentConfig(inControllerSet, [&](MidiAssignmentConfig& ioConfig) {
        MidiCCAssignment& cell = ioConfig.GetCell(index);
        // The takeover mode stays: it belongs to the cell, not to the parameter.
        cell.mAssigned = true;
        cell.mParamId = inParamId;
        cell.mRelative = 0;
        cell.mMin = 0;
        cell.mMax = MidiCCAssignment::kFullRangeByte;
    });
    mConverter.RequestReset(index);
    return true;
}

void MidiConfigManager::SwitchToCurrentlyUsedConfig(bool inDoNotSwitch)
{
    if (inDoNotSwitch || mCurrentConfigName == kCurrentlyUsedMidiConfigName)
        return;
    PublicationBatch batch(*this);
    auto workingCopy = std::make_unique<MidiAssignmentConfig>(GetCurrentMIDIConfig(false));
    workingCopy->SetName(kCurrentlyUsedMidiConfigName);
    SetMIDIConfig(kCurrentlyUsedMidiConfigName, *workingCopy, false);
    SetCurrentMIDIConfig(kCurrentlyUsedMidiConfigName);
}

void MidiConfigManager::GetCCAssignedToParam(int32_t inParamId, int32_t& outMidiCC, int32_t& outChannel,
                                             bool inControllerSet) const
{
    if (!FindCellOfParam(GetCurrentMIDIConfig(inControllerSet), inParamId, outMidiCC, outChannel))
    {
        outMidiCC = -1;
        outChannel = -1;
    }
}

void MidiConfigManager::GetPublishedUserCCOfParam(int32_t inParamId, int32_t& outMidiCC, int32_t& outChannel) const
{
    PublishedMidiTables::ReadAccess access(mTables);
    if (!FindCellOfParam(access.Get().mUser, inParamId, outMidiCC, outChannel))
    {
        outMidiCC = -1;
        outChannel = -1;
    }
}

void MidiConfigManager::ResetTakeoverState(int32_t inMidiCC, int32_t inChannel)
{
    mConverter.RequestReset(GetMidiCCIndex(inMidiCC, inChannel));
}

MidiAssignmentInfo MidiConfigManager::GetAssignmentInfo(int32_t inMidiCC, int32_t inChannel,
                                                        bool inPreferControllerSet) const
{
    if (!IsInTable(inMidiCC, inChannel))
        return MidiAssignmentInfo();
    const int32_t index = inChannel * kNbControllers + inMidiCC;

    PublishedMidiTables::ReadAccess access(mTables);
    const PublishedMidiTables::Tables& tables = access.Get();
    const MidiCCAssignment& controllerCell = tables.mController.GetCell(index);
    const std::string_view controllerName = tables.mController.GetNameView();
    // A controller table named "Default" only stands in while no user table is selected.
    const bool useControllerTable = inPreferControllerSet && !controllerName.empty() && controllerCell.HoldsParam()
                                    && (controllerName != std::string_view(kDefaultMidiConfigName)
                                        || tables.mUser.GetNameView().empty());
    if (useControllerTable)
        return InfoOf(controllerCell);
    const MidiCCAssignment& userCell = tables.mUser.GetCell(index);
    return userCell.HoldsParam() ? InfoOf(userCell) : MidiAssignmentInfo();
}

bool MidiConfigManager::ComputeValueFromCC(int32_t inMidiCC, int32_t inChannel, int32_t inMode, float inPosition,
                                           float& ioValue)
{
    return mConverter.ComputeValueFromCC(inMidiCC, inChannel, inMode, inPosition, ioValue);
}

bool MidiConfigManager::ComputeParamValueFromCC(int32_t inMidiCC, int32_t inChannel, const MidiAssignmentInfo& inInfo,
                                                float inControllerValue, float inCurrentValue, float& outValue)
{
    const float span = inInfo.mMax - inInfo.mMin;
    float target = inInfo.mMin + inControllerValue * span;
    if (inInfo.mTakeover == kMidiTakeoverLegacyRelative)
        ComputeValueFromCC(inMidiCC, inChannel, kMidiTakeoverLegacyRelative, target, target);
    if (inInfo.mRelative)
    {
        // A relative control sends its movement around the centre, unmapped.
        const float moved = inCurrentValue + (inControllerValue - MidiValueConverter::kCentre) * span;
        outValue = std::clamp(moved, std::min(inInfo.mMin, inInfo.mMax), std::max(inInfo.mMin, inInfo.mMax));
        return true;
    }
    if (inInfo.mTakeover == kMidiTakeoverLegacyRelative)
    {
        outValue = target;
        return true;
    }
    outValue = inCurrentValue;
    return ComputeValueFromCC(inMidiCC, inChannel, inInfo.mTakeover, target, outValue);
}

void MidiConfigManager::ApplyChangeRecord(const MidiAssignmentChangeRecord& inRecord)
{
    PublicationBatch batch(*this);
    const bool controllerSet = inRecord.mControllerSet != 0;
    const bool assigned = SetMIDICCAssigned(inRecord.mParamId, inRecord.mController, inRecord.mChannel, controllerSet);
    if (!assigned || inRecord.mController == -1)
        return;
    SetMIDICCRelative(inRecord.mRelative != 0, inRecord.mController, inRecord.mChannel, controllerSet);
    SetMIDICCRange(inRecord.mMin, inRecord.mMax, inRecord.mController, inRecord.mChannel, controllerSet);
}

void MidiConfigManager::ReleaseRetiredTables()
{
    mTables.ReleaseRetired();
}

int32_t MidiConfigManager::FindMIDIConfigIndex(const std::string& inName, const ConfigSet& inSet)
{
    for (std::size_t index = 0; index < inSet.size(); ++index)
    {
        if (inSet[index].GetNameView() == inName)
            return static_cast<int32_t>(index);
    }
    return -1;
}

const MidiAssignmentConfig& MidiConfigManager::GetMIDIConfig(const std::string& inName, const ConfigSet& inSet) const
{
    const int32_t index = FindMIDIConfigIndex(inName, inSet);
    return index < 0 ? mEmptyConfig : inSet[static_cast<std::size_t>(index)];
}

void MidiConfigManager::StoreConfig(const std::string& inName, const MidiAssignmentConfig& inConfig, ConfigSet& ioSet)
{
    const int32_t index = FindMIDIConfigIndex(inName, ioSet);
    if (index < 0)
        ioSet.push_back(inConfig);
    else
        ioSet[static_cast<std::size_t>(index)] = inConfig;
}

void MidiConfigManager::EditCurrentConfig(bool inControllerSet,
                                          const std::function<void(MidiAssignmentConfig&)>& inEdit)
{
    auto edited = std::make_unique<MidiAssignmentConfig>(GetCurrentMIDIConfig(inControllerSet));
    inEdit(*edited);
    SetMIDIConfig(edited->GetName(), *edited, inControllerSet);
}

bool MidiConfigManager::UnassignParam(int32_t inParamId, bool inControllerSet)
{
    int32_t controller = -1;
    int32_t channel = -1;
    if (!FindCellOfParam(GetCurrentMIDIConfig(inControllerSet), inParamId, controller, channel))
        return false;
    const int32_t index = channel * kNbControllers + controller;
    EditCurrentConfig(inControllerSet, [&](MidiAssignmentConfig& ioConfig) {
        MidiCCAssignment& cell = ioConfig.GetCell(index);
        cell.mParamId = -1;
        cell.mAssigned = false;
    });
    mConverter.RequestReset(index);
    return true;
}

std::string MidiConfigManager::MakeImportName(const std::string& inName) const
{
    std::string name = MidiAssignmentConfig::CutName(inName);
    while (HasMIDIConfig(name) && name.size() < kImportRenameLimit)
        name = MidiAssignmentConfig::CutName(name + "_1");
    // Still taken: a numbered name, so that an import never replaces a user's table.
    for (int32_t number = 2; HasMIDIConfig(name); ++number)
    {
        const std::string suffix = "_" + std::to_string(number);
        name = MidiAssignmentConfig::CutName(inName, MidiAssignmentConfig::kNameCapacity - 1 - suffix.size()) + suffix;
    }
    return name;
}

void MidiConfigManager::StoreLoadedConfigs(const std::vector<MidiAssignmentConfig>& inConfigs, bool inControllerSet)
{
    for (const MidiAssignmentConfig& config : inConfigs)
    {
        const std::string name = config.GetName();
        // A user file never replaces the shipped tables; the test looks at the user set
        // whichever set is loaded.
        const bool reserved = name == kDefaultMidiConfigName || name == kEmptyMidiConfigName;
        if (!inControllerSet && reserved && HasMIDIConfig(name))
            continue;
        SetMIDIConfig(name, config, inControllerSet);
    }
}

void MidiConfigManager::PublishCurrentTables()
{
    if (mPublicationBatchDepth > 0)
    {
        mPublicationPending = true;
        return;
    }
    try
    {
        mTables.Publish(GetCurrentMIDIConfig(true), GetCurrentMIDIConfig(false));
        mPublicationPending = false;
    }
    catch (const std::bad_alloc&)
    {
        // The converting thread keeps the previous tables until a later change
        // publishes again.
        mPublicationPending = true;
        BREVONI_LOG(kLogChannel, CLog::kError, " Not enough memory to publish the assignment tables.");
    }
}
} // namespace Brevoni::WrapperLib
