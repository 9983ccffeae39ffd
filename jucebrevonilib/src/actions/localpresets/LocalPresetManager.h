#pragma once

#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/signals/Slots.h"

#include "basictools/XMLTools.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ActionRegistry;
class UIBuilder;
} // namespace DeclarativeUI

// Small presets of one group of parameters (an envelope, a shape, an effect),
// kept apart from the instrument's presets. Each controlled block is a list of
// bound components and single parameters; a preset file stores the values of a
// block by position, so it loads into any block built the same way. Shipped presets
// lie in the "Factory" folder beside the panel's resources, the user's own in a
// "User" folder under the machine-wide data folder, where a read-only bundle does
// not matter. An action of the UI description; message thread only.
class LocalPresetManager : public DeclarativeUI::IViewControlled,
                           public DeclarativeUI::ISmartComponentListener,
                           public DeclarativeUI::Slots
{
public:
    // The result of the last load, save or remove; GetErrorText says it to the user.
    enum ErrorCode : std::int32_t
    {
        kNoError = 0,
        kBadTarget = 1,
        kFileNotFound = 2,
        kCannotOpen = 3,
        kCorrupted = 4,
        kCannotRead = 5,
        kAlreadyExisting = 6,
        kCannotCreate = 7,
        kCannotWrite = 8,
        kFactoryRemoval = 9,
        kInvalidName = 10
    };

    // A widget that browses the presets; told when a block's preset name changes.
    class GuiHandler
    {
    public:
        virtual ~GuiHandler();
        virtual void PresetNameChanged(std::uint32_t /*inTarget*/, const std::string& /*inName*/) {}

        LocalPresetManager* mManager = nullptr;
    };

    // A bound component (with no id) or a single parameter.
    struct TargetItem
    {
        DeclarativeUI::IViewControlled* mView = nullptr;
        std::uint32_t mParamId = DeclarativeUI::kNoParamId;
    };
    using Target = std::vector<TargetItem>;

    struct Config
    {
        std::vector<Target> mTargets;
        // One per target, kNoParamId for a target without one.
        std::vector<std::uint32_t> mPresetNameParams;
        ParamIds mBoundIds;
    };

    // Throws CException for every fault of the element, and for a preset folder that
    // cannot be made.
    static std::unique_ptr<LocalPresetManager> Create(XMLNode& inElement, const std::string& inTitle,
                                                      DeclarativeUI::UIBuilder& ioBuilder);
    static void RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry);

    LocalPresetManager(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                       Config inConfig);
    ~LocalPresetManager() override;
    LocalPresetManager(const LocalPresetManager&) = delete;
    LocalPresetManager& operator=(const LocalPresetManager&) = delete;

    // Factory presets lie in inFactoryBase/<inPath>/Factory (the resources, only ever
    // read), user presets in inUserBase/<inPath>/User, made by the first save; both
    // are listed. A missing factory folder leaves both lists empty, with a log line.
    void SetPresetFolders(const std::filesystem::path& inFactoryBase, const std::filesystem::path& inUserBase,
                          const std::string& inPath);
    void SetExtension(const std::string& inExtension) { mExtension = inExtension; }
    void SetShowSubfolders(bool inShow) { mShowSubfolders = inShow; }
    void SetSaveOnlyShownTargets(bool inOnlyShown) { mSaveOnlyShownTargets = inOnlyShown; }
    void SetSaveAllTargets(bool inAll) { mSaveAllTargets = inAll; }
    void SetPrioritaryParam(std::int32_t inIndex) { mPrioritaryParam = inIndex; }
    void AddHandler(GuiHandler& ioHandler);
    void RemoveHandler(GuiHandler& ioHandler);

    void RefreshPresetLists();
    const std::vector<std::string>& GetFactoryNames() const { return mFactoryNames; }
    const std::vector<std::string>& GetUserNames() const { return mUserNames; }
    // Presets are addressed by one index: the factory names, then the user names.
    std::string GetPresetNameFromIdx(std::size_t inIndex);
    std::string GetPresetPathFromIdx(std::size_t inIndex);
    const std::filesystem::path& GetFactoryFolder() const { return mFactoryFolder; }
    const std::filesystem::path& GetUserFolder() const { return mUserFolder; }

    bool LoadPreset(std::size_t inIndex, std::size_t inTarget);
    bool SavePreset(const std::string& inName, std::size_t inTarget, bool inRefuseExisting);
    bool RemovePreset(std::size_t inIndex);
    // An empty name clears the block's name.
    void SetPresetNameParam(std::size_t inTarget, const std::string& inName);
    // The name the block's name parameter holds; false when the block has none.
    bool GetPresetNameParam(std::size_t inTarget, std::string& outName);
    std::int32_t GetErrorCode() const { return mErrorCode; }
    std::string GetErrorText() const;
    std::size_t GetCurrentTarget() const { return mCurrentTarget; }
    std::size_t GetCurrentPresetIndex() const { return mCurrentPresetIndex; }

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void ParamChanged(std::uint32_t inId) override;

private:
    struct WorkEntry
    {
        std::uint32_t mParamId;
        bool mShown;
    };
    struct StoredValue
    {
        std::size_t mIndex;
        const char* mText;
    };

    std::size_t GetPresetCount() const { return mFactoryNames.size() + mUserNames.size(); }
    void LoadPrevious();
    void LoadNext();
    void LoadIdx(int inIndex);

    bool InitParamIdsFromTarget(std::size_t inTarget);
    void CollectTarget(const Target& inTarget);
    bool IsKept(std::uint32_t inId);
    XMLNode* OpenPreset(const std::string& inPath, XMLDocument& outDocument, std::string& outText);
    bool IsPresetValid(XMLNode& inRoot, std::size_t& outCount);
    static bool IsFactory(XMLNode& inRoot);
    bool ReadStoredValues(XMLNode& inRoot, std::size_t inCount, std::vector<StoredValue>& outValues);
    bool DecodeStoredValue(const StoredValue& inValue, std::size_t inPosition, std::vector<std::uint8_t>& outBytes);
    void ApplyStoredValues(const std::vector<StoredValue>& inValues, std::vector<std::vector<std::uint8_t>>& ioBytes);
    bool WritePresetFile(const std::string& inPath);
    std::string FormatValue(std::uint32_t inId);
    bool Fail(ErrorCode inCode);

    std::vector<Target> mTargets;
    std::vector<std::uint32_t> mPresetNameParams;
    std::string mExtension;
    std::filesystem::path mFactoryFolder;
    std::filesystem::path mUserFolder;
    bool mShowSubfolders = false;
    bool mSaveOnlyShownTargets = false;
    bool mSaveAllTargets = false;
    std::vector<WorkEntry> mWorkList;
    std::int32_t mPrioritaryParam = -1;
    std::vector<std::string> mFactoryNames;
    std::vector<std::string> mUserNames;
    std::int32_t mErrorCode = kNoError;
    std::vector<GuiHandler*> mHandlers;
    std::size_t mCurrentTarget = 0;
    std::size_t mCurrentPresetIndex = 0;
};
} // namespace Brevoni::JuceBrevoniLib
