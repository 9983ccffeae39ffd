#pragma once

#include "DeclarativeUI/smart/SmartComponent.h"
#include "Preset/PresetDataId.h"
#include "PresetBrowser/toolbar/PresetPopupMenu.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
class IPresetManager;
namespace DeclarativeUI
{
class ComponentRegistry;
struct ComponentCreation;
} // namespace DeclarativeUI

// Shows the name of one preset and, when pressed, opens the packs menu of presets so
// that another one can be picked. It never loads anything: the choice stays in its
// menu (preset and part), is shown, and is announced through "ComponentChanged" to
// whoever acts on it. Element "presetloader"; message thread only. No exception of
// the menu leaves a press or the menu's answer: it is logged and nothing is chosen.
class PresetLoaderComponent : public DeclarativeUI::SmartComponent
{
public:
    PresetLoaderComponent(const std::string& inName, IPresetManager& inManager, std::int32_t inMode,
                          bool inDisplayMultiChild, bool inDisplayPresetName);
    ~PresetLoaderComponent() override;

    // Adds the creator of "presetloader"; it throws CException on a flag that is not 0 or 1.
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    // The menu takes the preset (its part stays what it was) and the text shows its
    // name when names are shown; with inNotify, "ComponentChanged" tells the choice.
    void SetPreset(const PresetDataId& inPreset, bool inNotify);
    // Appends the manager's modified marker to the name shown, unless it ends with it.
    void UpdateDisplayedName();
    // What the open menu closed with, as JUCE answers it (0 when dismissed).
    void OnMenuChoice(int inResult);
    // The current preset's name, with the part's name for a multi.
    std::string GetHoverText() const;

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    void enablementChanged() override;

    PresetPopupMenu& GetMenu() { return mMenu; }
    const PresetPopupMenu& GetMenu() const { return mMenu; }
    bool IsDisplayingPresetName() const { return mDisplayPresetName; }

private:
    void OpenMenu();
    void FireComponentChanged();
    void ApplyEnablementLook();

    IPresetManager& mManager;
    bool mDisplayPresetName;
    PresetPopupMenu mMenu;
    // The description's "disable-color", drawn over the loader while it is disabled.
    juce::Colour mDisabledForeground{kUnsetColour};
    bool mDisabledForegroundTaken = false;
    boost::signals2::signal<void(const std::string&)> mOpenPopup;
    boost::signals2::signal<void(const std::string&)> mPresetNameHovered;
};
} // namespace Brevoni::JuceBrevoniLib
