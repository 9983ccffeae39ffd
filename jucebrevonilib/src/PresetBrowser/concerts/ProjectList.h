#pragma once

#include "widgets/lists/SCList.h"

#include "basictools/description/UIBuildContext.h"
#include "basictools/XMLTools.h"

#include <juce_events/juce_events.h>

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
class IPresetManager;
class IProjectPanel;
class MessagePopup;
class ProjectItemComponent;

// The concerts of the concert folder, one entry each in the order the preset manager
// lists them, the current one marked. An entry's buttons load its concert ("Go on
// Stage" also asks to go on stage); loading another concert asks first whether to
// save the current one. The loads are announced on "LoadProject", then "LoadSent"
// and, from the stage button, "GoOnStage", after the click, from the message loop;
// "SaveProject" saves first. Slots "SetCurrentProject" and "ClearSelected". Element
// "project-list"; message thread only.
class ProjectList : public SCList, public juce::MessageListener
{
public:
    static constexpr int32_t kItemHeight = 96;
    static constexpr juce::uint8 kHighlightAlpha = 179;
    static constexpr float kFontRatio = 0.375f;

    ProjectList(const std::string& inName, IPresetManager* inPresetManager);
    ~ProjectList() override;

    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);
    // "separator-color" and "load-hover-color", on the element or its style.
    void ReadColourAttributes(const XMLNode& inElement, const UIBuildContext& inContext);

    // Rebuilds the entries from the concert folder.
    void Refresh();
    // False when no entry has that concert.
    bool SelectProject(const std::string& inName);
    void SetCurrentProject(const std::string& inName);
    const std::string& GetCurrentProject() const { return mCurrentProject; }
    // The selected entry's concert; empty without one.
    std::string GetSelectedProject() const;
    ProjectItemComponent* GetEntry(int32_t inIndex) const;

    // Throws std::runtime_error without "MessagePopup".
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot) override;
    void InitAsynchronouslyAtTheEnd() override;
    void DrawOverlay(juce::Graphics& inGraphics) override;
    void UpdateChildrenBounds() override;
    void SetLastActive(int32_t inIndex, bool inNotify) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnComponentDoubleClick(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void handleMessage(const juce::Message& inMessage) override;

private:
    int EntryHeight() const;
    void ShowShadowers(bool inShown);
    void StopListeningToButtons();
    // Asks to save the current concert first when another one is loaded; the load
    // runs from the answer.
    void RequestLoad(bool inGoOnStage);
    void PostLoad(const std::string& inName, bool inGoOnStage);

    std::string mCurrentProject;
    IPresetManager* mPresetManager;
    MessagePopup* mMessagePopup = nullptr;
    // Saves an unnamed concert before a load; may be absent.
    IProjectPanel* mProjectPanel = nullptr;
    DeclarativeUI::SmartComponent* mExportShadower = nullptr;
    DeclarativeUI::SmartComponent* mDeleteShadower = nullptr;
    juce::Colour mSeparatorColour{0u};
    juce::Colour mLoadHoverColour{0u};
    boost::signals2::signal<void()> mSaveProject;
    boost::signals2::signal<void(const std::string&)> mLoadProject;
    boost::signals2::signal<void()> mLoadSent;
    boost::signals2::signal<void()> mGoOnStage;
};
} // namespace Brevoni::JuceBrevoniLib
