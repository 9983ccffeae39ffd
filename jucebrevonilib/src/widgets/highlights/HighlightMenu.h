#pragma once

#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/IViewControlledWithParamList.h"
#include "widgets/buttons/Button.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
class MessagePopup;

// The button of the sound design tips ("highlightmenu"): its "Sound Design Tips" menu
// shows or hides the tips, switches editing and removes every tip after a
// confirmation ("RemoveAll"), and the tips are previewed while the pointer rests on
// its watched component. It drives the roles the panel's tips share and stores
// nothing itself. Message thread only.
class HighlightMenu : public Button,
                      public DeclarativeUI::IViewControlledWithParamList,
                      public DeclarativeUI::ISmartComponentListener
{
public:
    enum Role : std::size_t
    {
        kOn = 0,
        kEdit = 1,
        kHover = 2
    };
    enum Item
    {
        kShowTips = 1,
        kEditTips = 2,
        kRemoveAll = 3
    };

    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    // Throws CException when a role has no parameter.
    HighlightMenu(const std::string& inName, bool inToggle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                  DeclarativeUI::ParamList&& inParams, std::string inWatchedName);
    ~HighlightMenu() override;

    void mouseDown(const juce::MouseEvent& inEvent) override;
    // Throws std::runtime_error when the panel has no "MessagePopup".
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot) override;
    void ParamChanged(std::uint32_t /*inId*/) override {}

    juce::PopupMenu CreateTipsMenu();
    void ApplyTipsMenuChoice(int inResult);

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnComponentMouseEnter(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnComponentMouseExit(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnComponentDeleted(DeclarativeUI::SmartComponent* inComponent) override;

private:
    float RoleValue(Role inRole);
    void WriteRole(Role inRole, float inValue);
    void SetPreview(float inValue);
    void AskToRemoveAll();

    std::string mWatchedName;
    DeclarativeUI::SmartComponent* mWatched = nullptr;
    MessagePopup* mMessagePopup = nullptr;
    boost::signals2::signal<void()> mRemoveAll;
};
} // namespace Brevoni::JuceBrevoniLib
