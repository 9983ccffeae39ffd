#pragma once

#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/signals/Signals.h"
#include "DeclarativeUI/signals/Slots.h"

#include "basictools/XMLTools.h"

#include <boost/signals2/signal.hpp>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
class Button;
class Combobox;
class IPresetManager;

namespace DeclarativeUI
{
class ActionRegistry;
class UIBuilder;
} // namespace DeclarativeUI

// Voices gathered into numbered groups that are edited together. Each voice shows the
// group it belongs to in a combo box and has an edit button; the buttons of the
// voices in the current edited group are on. A click on an edit button edits that
// voice's group; a click on a voice's combo box offers to move the voice to a used
// group or to a new one, which starts as a copy of the edited group's part. An action
// of the UI description; message thread only.
class GroupVoiceManager : public DeclarativeUI::ISmartComponentListener,
                          public DeclarativeUI::Signals,
                          public DeclarativeUI::Slots,
                          public DeclarativeUI::IViewControlled
{
public:
    struct Voice
    {
        std::int32_t mIndex = 0;
        Button* mEditButton = nullptr;
        Combobox* mGroupCombobox = nullptr;
    };

    // Throws CException for every fault of the element.
    static std::unique_ptr<GroupVoiceManager> Create(XMLNode& inElement, const std::string& inTitle,
                                                     DeclarativeUI::UIBuilder& ioBuilder);
    static void RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry);

    GroupVoiceManager(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                      std::uint32_t inParamId, IPresetManager* inPresetManager, std::int32_t inNbVoices,
                      std::string inGroupPrefix);
    ~GroupVoiceManager() override;
    GroupVoiceManager(const GroupVoiceManager&) = delete;
    GroupVoiceManager& operator=(const GroupVoiceManager&) = delete;

    // Throws CException past the voice count.
    void AddVoice(Combobox& ioGroupCombobox, Button& ioEditButton);
    // Logs and gives 0 for an index of no voice or a combo box showing no group.
    std::int32_t GetVoiceGroupIdx(std::int32_t inVoiceIndex);
    std::set<std::int32_t> GetUsedGroups();
    std::int32_t GetCurrentEditedGroup() const { return mCurrentEditedGroup; }
    // The "Assign To" menu of a voice: the used groups, then a new group while one is free.
    juce::PopupMenu CreateAssignMenu();
    // The menu's answer: 0 dismissed, g + 1 group g, nb-voices + 1 a new group.
    void ApplyAssignChoice(std::int32_t inVoiceIndex, int inChoice);
    void EditGroupOfFirstVoice();

    void ParamChanged(std::uint32_t inId) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnComponentDeleted(DeclarativeUI::SmartComponent* inComponent) override;
    void InitAfterAllGUILoaded() override;

private:
    static Voice ReadVoice(const XMLNode& inElement, const std::string& inTitle, DeclarativeUI::UIBuilder& ioBuilder);
    void GroupChanged();
    void ShowAssignMenu(const Voice& inVoice);
    std::int32_t FirstFreeGroup();
    void StopListening();

    IPresetManager* mPresetManager;
    std::int32_t mNbVoices;
    std::string mGroupPrefix;
    std::vector<Voice> mVoices;
    std::int32_t mCurrentEditedGroup = -1;
    boost::signals2::signal<void(int)> mCurrentEditedGroupChanged;
    // Menus answer later: their callbacks hold this only weakly.
    std::shared_ptr<GroupVoiceManager*> mAlive;
};
} // namespace Brevoni::JuceBrevoniLib
