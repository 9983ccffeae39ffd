#include "actions/localpresets/LocalPresetManager.h"

#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "PresetBrowser/browser/FileNameCheck.h"
#include "widgets/files/UserFolderPath.h"

#include "basictools/Base64.h"
#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/DamagedFile.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstring>
#include <functional>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kChannel = "Local Preset Manager";
constexpr int kMaxNameLength = 128;

// Files are shared between machines: numbers are read and written in the C locale
// whatever the process's locale is.
const char* SkipLeadingBlanks(const char* inText)
{
    while (*inText != '\0' && std::isspace(static_cast<unsigned char>(*inText)) != 0)
        ++inText;
    return inText;
}

// The integer a text starts with, 0 when it starts with none; -1 when it does not
// fit, which no count or position can be.
long long LeadingInteger(const char* inText)
{
    const char* begin = SkipLeadingBlanks(inText);
    if (*begin == '+')
        ++begin;
    long long value = 0;
    const auto [end, error] = std::from_chars(begin, begin + std::strlen(begin), value);
    if (error == std::errc::result_out_of_range)
        return -1;
    return error == std::errc() ? value : 0;
}

// Any text the file system takes as a name: UTF-8, of a length a file name can have.
bool IsSavableName(const std::string& inName)
{
    return inName.size() <= std::size_t(kMaxNameLength)
           && juce::CharPointer_UTF8::isValidString(inName.data(), int(inName.size()));
}

float LeadingFloat(const char* inText)
{
    const char* begin = SkipLeadingBlanks(inText);
    if (*begin == '+')
        ++begin;
    double value = 0.0;
    if (std::from_chars(begin, begin + std::strlen(begin), value).ec != std::errc())
        return 0.0f;
    return float(value);
}

bool IsInFolder(const std::string& inPath, const std::filesystem::path& inFolder)
{
    const std::filesystem::path relative =
        std::filesystem::path(inPath).lexically_normal().lexically_relative(inFolder.lexically_normal());
    return !relative.empty() && *relative.begin() != "..";
}

std::size_t CountChildren(XMLNode& inRoot, const char* inName)
{
    std::size_t count = 0;
    for (XMLNode* child = inRoot.first_node(inName); child != nullptr; child = child->next_sibling(inName))
        ++count;
    return count;
}

void CollectPresetFiles(const std::filesystem::path& inFolder, const std::string& inExtension,
                        std::vector<std::string>& ioNames, const std::string& inPrefix)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(inFolder, error))
    {
        std::error_code typeError;
        if (!entry.is_regular_file(typeError) || entry.path().extension().string() != "." + inExtension)
            continue;
        const std::string stem = entry.path().stem().string();
        ioNames.push_back(inPrefix.empty() ? stem : inPrefix + "/" + stem);
    }
}

// The presets of a folder sorted, then, one level down, those of its subfolders,
// sorted among themselves.
void ScanFolder(const std::filesystem::path& inFolder, const std::string& inExtension, bool inSubfolders,
                std::vector<std::string>& outNames)
{
    CollectPresetFiles(inFolder, inExtension, outNames, std::string());
    std::sort(outNames.begin(), outNames.end());
    if (!inSubfolders)
        return;
    const std::size_t rootCount = outNames.size();
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(inFolder, error))
    {
        std::error_code typeError;
        if (entry.is_directory(typeError))
            CollectPresetFiles(entry.path(), inExtension, outNames, entry.path().filename().string());
    }
    std::sort(outNames.begin() + std::ptrdiff_t(rootCount), outNames.end());
}

// What the panel's wiring calls must not throw into the widget that emitted it.
void RunSlot(const std::function<void()>& inSlot)
{
    try
    {
        inSlot();
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG(kChannel, CLog::kError, " " << inError.what());
    }
}

// Empties the work list on every way out of a load or a save.
class WorkListScope
{
public:
    template <typename List>
    explicit WorkListScope(List& ioList)
        : mClear([&ioList] { ioList.clear(); })
    {
    }
    ~WorkListScope() { mClear(); }
    WorkListScope(const WorkListScope&) = delete;
    WorkListScope& operator=(const WorkListScope&) = delete;

private:
    std::function<void()> mClear;
};
} // namespace

LocalPresetManager::GuiHandler::~GuiHandler()
{
    if (mManager != nullptr)
        mManager->RemoveHandler(*this);
}

LocalPresetManager::LocalPresetManager(const std::string& inTitle,
                                       DeclarativeUI::IParameterControllerGenerator* inGenerator, Config inConfig)
    : IViewControlled(inGenerator, inConfig.mBoundIds, nullptr)
    , ISmartComponentListener(inTitle)
    , mTargets(std::move(inConfig.mTargets))
    , mPresetNameParams(std::move(inConfig.mPresetNameParams))
{
    RegisterSlot<void()>("LoadPrevious", [this] { RunSlot([this] { LoadPrevious(); }); });
    RegisterSlot<void()>("LoadNext", [this] { RunSlot([this] { LoadNext(); }); });
    RegisterSlot<void(int)>("LoadIdx", [this](int inIndex) { RunSlot([this, inIndex] { LoadIdx(inIndex); }); });
}

LocalPresetManager::~LocalPresetManager()
{
    // Browsing widgets may outlive the panel's actions.
    for (GuiHandler* handler : mHandlers)
        handler->mManager = nullptr;
}

void LocalPresetManager::AddHandler(GuiHandler& ioHandler)
{
    ioHandler.mManager = this;
    mHandlers.push_back(&ioHandler);
}

void LocalPresetManager::RemoveHandler(GuiHandler& ioHandler)
{
    std::erase(mHandlers, &ioHandler);
    ioHandler.mManager = nullptr;
}

void LocalPresetManager::SetPresetFolders(const std::filesystem::path& inFactoryBase,
                                          const std::filesystem::path& inUserBase, const std::string& inPath)
{
    if (inPath.empty())
        BREVONI_THROW("Local Preset Manager : The preset path is empty.");
    mFactoryFolder = inFactoryBase / inPath / "Factory";
    mUserFolder = inUserBase / inPath / GetUserFolderPath();
    std::error_code error;
    if (!std::filesystem::is_directory(mFactoryFolder, error))
        BREVONI_LOG(kChannel, CLog::kError, " No factory preset folder " << mFactoryFolder.string());
    RefreshPresetLists();
}

void LocalPresetManager::RefreshPresetLists()
{
    mFactoryNames.clear();
    mUserNames.clear();
    // The user's presets are listed without a factory folder too: nothing creates one
    // in the resources, and what the user saved must stay in reach.
    std::error_code error;
    if (std::filesystem::is_directory(mFactoryFolder, error))
        ScanFolder(mFactoryFolder, mExtension, mShowSubfolders, mFactoryNames);
    if (std::filesystem::is_directory(mUserFolder, error))
        ScanFolder(mUserFolder, mExtension, mShowSubfolders, mUserNames);
}

std::string LocalPresetManager::GetPresetNameFromIdx(std::size_t inIndex)
{
    if (inIndex >= GetPresetCount())
    {
        BREVONI_LOG(kChannel, CLog::kError, " Preset idx out of bounds.");
        Fail(kFileNotFound);
        return std::string();
    }
    const std::string& name = inIndex < mFactoryNames.size() ? mFactoryNames[inIndex]
                                                             : mUserNames[inIndex - mFactoryNames.size()];
    const std::size_t separator = name.find('/');
    return mShowSubfolders && separator != std::string::npos ? name.substr(separator + 1) : name;
}

std::string LocalPresetManager::GetPresetPathFromIdx(std::size_t inIndex)
{
    if (inIndex >= GetPresetCount())
    {
        BREVONI_LOG(kChannel, CLog::kError, " Preset idx out of bounds.");
        Fail(kFileNotFound);
        return std::string();
    }
    const bool factory = inIndex < mFactoryNames.size();
    const std::string& name = factory ? mFactoryNames[inIndex] : mUserNames[inIndex - mFactoryNames.size()];
    const std::filesystem::path path = (factory ? mFactoryFolder : mUserFolder) / (name + "." + mExtension);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
    {
        Fail(kCorrupted);
        return std::string();
    }
    return path.string();
}

bool LocalPresetManager::Fail(ErrorCode inCode)
{
    mErrorCode = inCode;
    return false;
}

std::string LocalPresetManager::GetErrorText() const
{
    static constexpr std::array<const char*, 11> kTexts = {
        "No error.",
        "Could not load/save parameters.",
        "File not found.",
        "Could not open file.",
        "Corrupted file.",
        "Could not read file.",
        "Preset already existing. Please choose another name.",
        "Could not create file.",
        "Could not write in file.",
        "Removing factory presets is not allowed.",
        "Invalid preset name. Please choose another name."};
    if (mErrorCode < 0 || std::size_t(mErrorCode) >= kTexts.size())
        return std::string();
    return kTexts[std::size_t(mErrorCode)];
}

void LocalPresetManager::ParamChanged(std::uint32_t inId)
{
    if (mHandlers.empty())
        return;
    for (std::size_t target = 0; target < mPresetNameParams.size(); ++target)
    {
        if (mPresetNameParams[target] != inId)
            continue;
        const std::string name = GetParameter(inId).GetDataValueAsString();
        // A handler may leave the list while it is told.
        const std::vector<GuiHandler*> handlers = mHandlers;
        for (GuiHandler* handler : handlers)
            handler->PresetNameChanged(std::uint32_t(target), name);
        return;
    }
}

void LocalPresetManager::SetPresetNameParam(std::size_t inTarget, const std::string& inName)
{
    if (inTarget >= mPresetNameParams.size() || mPresetNameParams[inTarget] == DeclarativeUI::kNoParamId)
        return;
    const std::uint32_t id = mPresetNameParams[inTarget];
    DeclarativeUI::IParameterController& parameter = GetParameter(id);
    // Zero-padded text: cut to leave a terminating zero, never inside a character.
    const auto size = std::size_t(std::max(parameter.GetDataValue().mSize, 0));
    std::size_t kept = std::min(inName.size(), size > 0 ? size - 1 : 0);
    if (kept < inName.size())
        while (kept > 0 && (static_cast<unsigned char>(inName[kept]) & 0xC0) == 0x80)
            --kept;
    std::vector<std::uint8_t> bytes(inName.begin(), inName.begin() + std::ptrdiff_t(kept));
    bytes.resize(size, 0);
    parameter.SetDataValue(bytes.data(), bytes.size(), false);
    // A write without notification does not come back to this binding, but the
    // browsing widgets must still show the new name.
    ParamChanged(id);
}

bool LocalPresetManager::GetPresetNameParam(std::size_t inTarget, std::string& outName)
{
    if (inTarget >= mPresetNameParams.size() || mPresetNameParams[inTarget] == DeclarativeUI::kNoParamId)
        return false;
    outName = GetParameter(mPresetNameParams[inTarget]).GetDataValueAsString();
    return true;
}

// Slots

void LocalPresetManager::LoadPrevious()
{
    const std::size_t index = mCurrentPresetIndex != 0 ? mCurrentPresetIndex : GetPresetCount();
    LoadPreset(index - 1, mCurrentTarget);
}

void LocalPresetManager::LoadNext()
{
    if (GetPresetCount() == 0)
        return;
    LoadPreset((mCurrentPresetIndex + 1) % GetPresetCount(), mCurrentTarget);
}

void LocalPresetManager::LoadIdx(int inIndex)
{
    if (inIndex >= 0 && std::size_t(inIndex) < GetPresetCount())
        LoadPreset(std::size_t(inIndex), mCurrentTarget);
}

// Work list

bool LocalPresetManager::InitParamIdsFromTarget(std::size_t inTarget)
{
    if (inTarget >= mTargets.size())
    {
        BREVONI_LOG(kChannel, CLog::kError, " Trying to set param ids from an out of bounds target");
        return Fail(kBadTarget);
    }
    mWorkList.clear();
    if (mSaveAllTargets)
        for (const Target& target : mTargets)
            CollectTarget(target);
    else
        CollectTarget(mTargets[inTarget]);
    std::erase_if(mWorkList, [this](const WorkEntry& inEntry) { return !IsKept(inEntry.mParamId); });
    return true;
}

void LocalPresetManager::CollectTarget(const Target& inTarget)
{
    for (const TargetItem& item : inTarget)
    {
        if (item.mView == nullptr)
        {
            mWorkList.push_back({item.mParamId, true});
            continue;
        }
        auto* component = dynamic_cast<juce::Component*>(item.mView);
        const bool shown = !mSaveOnlyShownTargets || component == nullptr || component->isShowing();
        for (std::size_t index = 0; index < item.mView->GetEntryCount(); ++index)
        {
            const WorkEntry entry{item.mView->GetParamIdFromIdx(std::uint32_t(index)), shown};
            if (std::int32_t(index) == mPrioritaryParam)
                mWorkList.insert(mWorkList.begin(), entry);
            else
                mWorkList.push_back(entry);
        }
    }
}

bool LocalPresetManager::IsKept(std::uint32_t inId)
{
    return GetParamIdxFromId(inId) >= 0 && GetParameter(inId).IsPersistent();
}

// Load

XMLNode* LocalPresetManager::OpenPreset(const std::string& inPath, XMLDocument& outDocument, std::string& outText)
{
    if (inPath.empty())
    {
        BREVONI_LOG(kChannel, CLog::kError, " OpenPreset : specified path is empty.");
        return nullptr;
    }
    XMLNode* root = nullptr;
    bool readable = false;
    try
    {
        root = ParseXMLFileAndGetRootNode(inPath, outDocument, outText, false);
        readable = !outText.empty();
    }
    catch (const CException& inError)
    {
        BREVONI_LOG(kChannel, CLog::kError, " Error on parsing XML file (" << inPath << ") : " << inError.what());
        readable = true;
    }
    // The user's own preset that no longer parses is copied aside, so that saving
    // under its name again cannot cost what it held.
    if (root == nullptr && readable && IsInFolder(inPath, mUserFolder))
        DamagedFile::KeepCopy(inPath, "the preset does not parse");
    if (root == nullptr)
    {
        BREVONI_LOG(kChannel, CLog::kError, " Error on opening XML file (" << inPath << ")");
        Fail(kCannotOpen);
    }
    return root;
}

bool LocalPresetManager::IsPresetValid(XMLNode& inRoot, std::size_t& outCount)
{
    const XMLNode* size = inRoot.first_node("size");
    if (size == nullptr)
    {
        BREVONI_LOG(kChannel, CLog::kError, " Invalid preset : no size node found.");
        return Fail(kCorrupted);
    }
    const XMLAttribute* count = size->first_attribute("nb-params");
    if (count == nullptr)
    {
        BREVONI_LOG(kChannel, CLog::kError, " Invalid preset : invalid size node format.");
        return Fail(kCorrupted);
    }
    outCount = CountChildren(inRoot, "param");
    if (LeadingInteger(count->value()) != static_cast<long long>(outCount))
    {
        BREVONI_LOG(kChannel, CLog::kError,
                    " Invalid preset : inconsistent nb of param between size node and param nodes.");
        return Fail(kCorrupted);
    }
    return true;
}

bool LocalPresetManager::IsFactory(XMLNode& inRoot)
{
    const XMLNode* protection = inRoot.first_node("protection");
    const XMLAttribute* flag = protection != nullptr ? protection->first_attribute("flag") : nullptr;
    if (flag == nullptr || std::strcmp(flag->value(), "User") == 0)
        return false;
    if (std::strcmp(flag->value(), "Factory") == 0)
        return true;
    BREVONI_LOG(kChannel, CLog::kError, " Unkonwn protection flag. Set to User by default");
    return false;
}

// Every value is checked before any is applied, so that a broken file changes no
// parameter.
bool LocalPresetManager::ReadStoredValues(XMLNode& inRoot, std::size_t inCount,
                                          std::vector<StoredValue>& outValues)
{
    std::size_t position = 0;
    for (XMLNode* param = inRoot.first_node("param"); param != nullptr && position < inCount;
         param = param->next_sibling("param"), ++position)
    {
        const XMLAttribute* value = param->first_attribute("value");
        if (value == nullptr)
        {
            BREVONI_LOG(kChannel, CLog::kError, " Invalid preset : no value for param (idx = " << position << ")");
            return Fail(kCorrupted);
        }
        const XMLAttribute* id = param->first_attribute("id");
        const long long index = id != nullptr ? LeadingInteger(id->value()) : static_cast<long long>(position);
        if (index < 0 || std::size_t(index) >= mWorkList.size())
        {
            BREVONI_LOG(kChannel, CLog::kError, " Error while reading preset (idx = " << position << ")");
            return Fail(kCannotRead);
        }
        outValues.push_back({std::size_t(index), value->value()});
    }
    return true;
}

bool LocalPresetManager::DecodeStoredValue(const StoredValue& inValue, std::size_t inPosition,
                                           std::vector<std::uint8_t>& outBytes)
{
    const std::uint32_t id = mWorkList[inValue.mIndex].mParamId;
    if (!GetParameter(id).IsDataParam() || DecodeBase64(inValue.mText, outBytes))
        return true;
    BREVONI_LOG(kChannel, CLog::kError,
                " Error while reading preset (bad data for param index " << inPosition << " - name "
                                                                         << GetParameter(id).GetParamName() << ")");
    return Fail(kCorrupted);
}

void LocalPresetManager::ApplyStoredValues(const std::vector<StoredValue>& inValues,
                                           std::vector<std::vector<std::uint8_t>>& ioBytes)
{
    for (std::size_t position = 0; position < inValues.size(); ++position)
    {
        const std::uint32_t id = mWorkList[inValues[position].mIndex].mParamId;
        DeclarativeUI::IParameterController& parameter = GetParameter(id);
        if (!parameter.IsDataParam())
        {
            SetNormalizedValue(id, LeadingFloat(inValues[position].mText), true);
            continue;
        }
        std::vector<std::uint8_t>& bytes = ioBytes[position];
        bytes.resize(std::size_t(std::max(parameter.GetDataValue().mSize, 0)), 0);
        SetDataValue(id, bytes.data(), bytes.size(), true);
    }
}

bool LocalPresetManager::LoadPreset(std::size_t inIndex, std::size_t inTarget)
{
    mErrorCode = kNoError;
    const WorkListScope scope(mWorkList);
    if (!InitParamIdsFromTarget(inTarget))
        return false;
    XMLDocument document;
    std::string text;
    XMLNode* root = OpenPreset(GetPresetPathFromIdx(inIndex), document, text);
    std::size_t count = 0;
    std::vector<StoredValue> values;
    if (root == nullptr || !IsPresetValid(*root, count) || !ReadStoredValues(*root, count, values))
        return false;
    std::vector<std::vector<std::uint8_t>> bytes(values.size());
    for (std::size_t position = 0; position < values.size(); ++position)
        if (!DecodeStoredValue(values[position], position, bytes[position]))
            return false;
    ApplyStoredValues(values, bytes);
    mWorkList.clear();
    SetPresetNameParam(inTarget, GetPresetNameFromIdx(inIndex));
    mCurrentTarget = inTarget;
    mCurrentPresetIndex = inIndex;
    return true;
}

// Save

std::string LocalPresetManager::FormatValue(std::uint32_t inId)
{
    DeclarativeUI::IParameterController& parameter = GetParameter(inId);
    if (parameter.IsDataParam())
    {
        const DeclarativeUI::ParamDataRef data = parameter.GetDataValue();
        return data.mData != nullptr ? EncodeBase64(data.mData, std::size_t(std::max(data.mSize, 0)))
                                     : std::string();
    }
    // Six decimals, as "%f" prints them in the C locale.
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                      double(parameter.GetNormalizedValue()), std::chars_format::fixed, 6);
    return std::string(buffer.data(), result.ptr);
}

bool LocalPresetManager::WritePresetFile(const std::string& inPath)
{
    XMLDocument document;
    XMLNode* root = CreateXMLDocumentRoot(&document);
    if (root == nullptr)
    {
        BREVONI_LOG(kChannel, CLog::kError, " Error on creating XML document.");
        return Fail(kCannotCreate);
    }
    AddXMLAttribute(document, AddXMLNode(document, "protection", root), "flag", "User");
    const auto shownCount = std::count_if(mWorkList.begin(), mWorkList.end(),
                                          [](const WorkEntry& inEntry) { return inEntry.mShown; });
    AddXMLAttribute(document, AddXMLNode(document, "size", root), "nb-params", std::to_string(shownCount));
    for (std::size_t index = 0; index < mWorkList.size(); ++index)
        if (mWorkList[index].mShown)
            AddXMLNodeWithAttributes(document, "param", root, "id", std::to_string(index), "value",
                                     FormatValue(mWorkList[index].mParamId));
    if (!SaveXMLDocument(inPath, &document))
    {
        BREVONI_LOG(kChannel, CLog::kError, " Failed to save preset " << inPath);
        return Fail(kCannotCreate);
    }
    return true;
}

bool LocalPresetManager::SavePreset(const std::string& inName, std::size_t inTarget, bool inRefuseExisting)
{
    mErrorCode = kNoError;
    const WorkListScope scope(mWorkList);
    // The name becomes a file name: one that names another folder is refused, and so
    // is none at all, which the browsers would otherwise report as no error.
    if (!IsValidFileName(inName) || !IsSavableName(inName))
    {
        BREVONI_LOG(kChannel, CLog::kError, " Invalid preset name (" << inName << ")");
        return Fail(kInvalidName);
    }
    if (!InitParamIdsFromTarget(inTarget))
        return false;
    std::error_code error;
    std::filesystem::create_directories(mUserFolder, error);
    const std::string path = (mUserFolder / (inName + "." + mExtension)).string();
    if (inRefuseExisting && std::filesystem::exists(std::filesystem::symlink_status(path, error)))
        return Fail(kAlreadyExisting);
    try
    {
        if (!WritePresetFile(path))
            return false;
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG(kChannel, CLog::kError, "[XML] Error on write preset file " << path << " : " << inError.what());
        return Fail(kCannotWrite);
    }
    mWorkList.clear();
    RefreshPresetLists();
    SetPresetNameParam(inTarget, inName);
    return true;
}

// Remove

bool LocalPresetManager::RemovePreset(std::size_t inIndex)
{
    mErrorCode = kNoError;
    const std::string path = GetPresetPathFromIdx(inIndex);
    XMLDocument document;
    std::string text;
    XMLNode* root = OpenPreset(path, document, text);
    if (root == nullptr)
        return false;
    if (IsFactory(*root))
        return Fail(kFactoryRemoval);
    std::error_code error;
    if (!std::filesystem::remove(path, error))
    {
        BREVONI_LOG(kChannel, CLog::kError, " Failed to remove preset " << path << " " << error.message());
        return Fail(kFileNotFound);
    }
    RefreshPresetLists();
    return true;
}
} // namespace Brevoni::JuceBrevoniLib
