#pragma once

#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "Preset/IPresetManager.h"
#include "Preset/PresetDataId.h"
#include "PresetBrowser/views/PresetMultiLoaderAttributes.h"
#include "PresetBrowser/toolbar/SavePopupListener.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
class Button;
class MessagePopup;
class PresetLoaderComponent;
class PresetSavePopup;
namespace DeclarativeUI
{
class ComponentRegistry;
}

// Edits the parts of the current multi preset: part k has the loader
// "PresetMultiLoader_Preset_Single<k>" and may have single, previous, next, save and
// reset buttons and a group label. Parts holding the same preset form a group; a pick,
// a step or a reset acts on the whole group, and one group is the current one that the
// rest of the panel edits. Every load, copy, reset and save goes through the preset
// manager, and the manager's list of the current preset's parts follows what is shown.
// Element "presetmultiloader"; message thread only. No exception leaves a click, a
// menu, a popup or a slot: it is logged and the command stops.
class PresetMultiLoaderComponent : public DeclarativeUI::SmartComponent,
                                   public DeclarativeUI::ISmartComponentListener,
                                   public IPresetManager::IListener,
                                   public SavePopupListener,
                                   public PresetMultiLoaderAttributes
{
public:
    struct ChildGroup
    {
        // -1 for a free group number in GetGroupList.
        std::int32_t mIndex = -1;
        Button* mNext = nullptr;
        Button* mPrevious = nullptr;
        Button* mSave = nullptr;
        Button* mReset = nullptr;
        Button* mSingle = nullptr;
        PresetLoaderComponent* mLoader = nullptr;
        // What the part holds as far as this component knows.
        PresetDataId mPreset;
        DeclarativeUI::SmartComponent* mGroupComponent = nullptr;
        // Parts with equal numbers form one group; -1 before the first computation.
        std::int32_t mGroup = -1;
        // Set once the part's preset name got a group suffix.
        bool mSuffixed = false;
    };

    PresetMultiLoaderComponent(const std::string& inName, IPresetManager& inManager,
                               const PresetMultiLoaderAttributes& inAttributes, std::int32_t inViewSlot);
    ~PresetMultiLoaderComponent() override;

    // Adds the creator of "presetmultiloader"; it throws CException without "nb-child".
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    // Finds the parts' children once; CException for a missing loader or a failed
    // connection.
    void UpdateAfterChildrenLoading() override;
    // std::runtime_error without the save popup, or without the message popup when a
    // part has a reset button.
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;

    // ---- IPresetManager::IListener
    void OnPresetManagerBroadcast() override;
    void OnCurrentPresetChanged() override;
    void OnPresetToDisplayChanged(const PresetDataId& inId, int inSlot, int inPart) override;

    // ---- SavePopupListener
    void PopupSaveOk(const PresetDataId& inId) override;
    void PopupSaveClosed() override {}

    // ---- the parts and their groups
    void RecomputeGroups();
    void SendSingleState();
    // A loader's choice goes to every part of its group.
    void CopyPresetToGroup(const std::string& inLoaderName);
    void WriteChildrenToPreset();
    // One entry per group number: a copy of the first part in that group, or a free
    // entry (index and group -1, no components).
    std::vector<ChildGroup> GetGroupList() const;
    void AssignToGroup(std::int32_t inChild, std::int32_t inGroup);
    void StepGroup(bool inNext);
    void StepPreset(std::int32_t inChild, bool inNext);
    void ResetChild(std::int32_t inChild);
    void RefreshPartName(std::int32_t inPart);
    void SetSingleName(const std::string& inName, std::int32_t inPart);
    // "Assign To" the groups in use, then "Create New group" (id 0 when none is free).
    juce::PopupMenu BuildGroupMenu() const;
    // What the group menu of that part closed with (0 when dismissed).
    void OnGroupMenuChoice(std::int32_t inChild, int inResult);

    const std::vector<ChildGroup>& GetChildGroups() const { return mChildren; }
    std::int32_t GetCurrentGroup() const { return mCurrentGroup; }
    std::int32_t GetSaveIndex() const { return mSaveIndex; }
    std::int32_t GetViewSlot() const { return mViewSlot; }

private:
    void RegisterSignalsAndSlots();
    void BuildChildren();
    ChildGroup FindChildren(std::int32_t inPart);
    void ListenToChildren(bool inListen);
    void ClickOnChild(ChildGroup& ioChild, DeclarativeUI::SmartComponent* inComponent);
    void ShowGroupMenu(const ChildGroup& inChild);
    void OpenSavePopup(const ChildGroup& inChild);
    void AskToReset(const ChildGroup& inChild);
    void ShowPart(ChildGroup& ioChild, const PresetDataId& inPreset);
    void ShowChildrenState(bool inHasParts);
    bool IsValidPart(std::int32_t inPart) const;
    bool IsSingle() const;
    PresetData BuildPartPresetToSave(std::int32_t inPart, const PresetDataId& inEntered);
    // The current preset's identity as this view sees it, and its parts.
    PresetDataId CurrentId() const;
    std::vector<PresetDataId> CurrentParts() const;
    // Runs a command; an exception is logged on the "gui" channel and ends it.
    void Guarded(const char* inCommand, const std::function<void()>& inCommandBody);

    IPresetManager& mManager;
    PresetSavePopup* mSavePopup = nullptr;
    MessagePopup* mMessagePopup = nullptr;
    std::int32_t mSaveIndex = -1;
    std::int32_t mViewSlot;
    std::vector<ChildGroup> mChildren;
    std::int32_t mCurrentGroup = -1;
    boost::signals2::signal<void(int, int)> mChildrenStateChanged;
    boost::signals2::signal<void(const std::string&)> mCurrentGroupPresetName;
    boost::signals2::signal<void(const std::string&)> mCurrentGroupId;
    boost::signals2::signal<void(int)> mSingleWasReset;
};
} // namespace Brevoni::JuceBrevoniLib
