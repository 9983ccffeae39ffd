#pragma once

#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "actions/localpresets/LocalPresetManager.h"
#include "actions/localpresets/LocalPresetPopupItem.h"

#include "basictools/description/UIBuildContext.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
}
class Button;
class MessagePopup;
class TextBox;

// A combo-box-like widget for the local presets of one block of a local preset
// manager (element "localpresetcombobrowser"): it shows the block's current preset and,
// on a press, a menu of the Factory presets, then the User presets (deletable from
// their delete glyph), optionally "Save" and "Save As", and an optional custom entry
// ("CustomItemClicked"). A name "Folder/Name" is listed as "Name" under a header
// "Folder". Saving under a new name goes through the panel's "LocalPresetSavePopup";
// removal is confirmed and failures are shown in the "MessagePopup". The manager
// links the browser when it is built. Message thread only.
class LocalPresetComboboxBrowser : public DeclarativeUI::SmartComponent,
                                   public DeclarativeUI::ISmartComponentListener,
                                   public LocalPresetManager::GuiHandler
{
public:
    explicit LocalPresetComboboxBrowser(const std::string& inName);
    ~LocalPresetComboboxBrowser() override;

    // Adds "localpresetcombobrowser" and "localpresetcombobrowser_controlled".
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);
    // Throws CException for a bad description.
    void ReadAttributes(const XMLNode& inElement, const UIBuildContext& inContext);

    void UpdateAfterChildrenLoading() override;
    // Throws CException without a linked manager, std::runtime_error without the save
    // popup or the message popup.
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot) override;
    using DeclarativeUI::ISmartComponentListener::InitAfterAllGUILoaded;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    bool RegisterSignalByName(const std::string& inName) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnComponentDeleted(DeclarativeUI::SmartComponent* inComponent) override;
    void PresetNameChanged(std::uint32_t inTarget, const std::string& inName) override;

    // The menu as a press shows it, with the manager's lists read again.
    std::shared_ptr<LocalPresetMenu> BuildMenu();
    // What the chosen entry does; 0 is a dismissed menu.
    void HandleMenuResult(int inId, bool inDeleteRequested);

    void UpdateDisplay(bool inTargetChanged);
    void SetDisplayText(const std::string& inName);
    bool SavePreset(const std::string& inName, bool inAsNew);
    void ShowError();
    void UnselectPreset();
    void CloseSavePopup();

    std::int32_t GetCurrentIndex() const { return mCurrentIndex; }
    const std::string& GetCurrentName() const { return mCurrentName; }
    std::int32_t GetTargetIndex() const { return mTargetIndex; }

protected:
    void SetTargetIndex(std::int32_t inIndex) { mTargetIndex = inIndex; }

private:
    void AddEntry(LocalPresetMenu& ioMenu, const std::string& inName, int inId, bool inDeletable,
                  std::string& ioFolder);
    void AskToDelete(int inIndex);
    void ForgetSavePopupButtons();

    std::string mCurrentName;
    std::int32_t mCurrentIndex = -1;
    juce::Colour mBrowserTextColour{0x00000000u};
    juce::Colour mBrowserHoverColour{0x00000000u};
    std::string mHeaderText;
    bool mShowPresetName = false;
    bool mShowSave = false;
    std::string mNoneText = "None";
    std::string mCustomItemText;
    std::int32_t mTargetIndex = 0;
    DeclarativeUI::SmartComponent* mSavePopup = nullptr;
    TextBox* mNameEditor = nullptr;
    Button* mSaveOk = nullptr;
    Button* mSaveCancel = nullptr;
    MessagePopup* mMessagePopup = nullptr;
    std::int32_t mPendingDelete = -1;
    bool mSaveAsOpen = false;
    std::unique_ptr<boost::signals2::signal<void()>> mCustomItemClicked;
};

// The browser whose block is chosen by a discrete parameter, less "target-id-offset"
// (element "localpresetcombobrowser_controlled").
class LocalPresetComboboxBrowserControlled : public LocalPresetComboboxBrowser, public DeclarativeUI::IViewControlled
{
public:
    // Throws CException when the parameter is not discrete.
    LocalPresetComboboxBrowserControlled(const std::string& inName,
                                         DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                         std::uint32_t inParamId, std::int32_t inTargetOffset);

    void ParamChanged(std::uint32_t inId) override;

private:
    std::int32_t mTargetOffset;
};
} // namespace Brevoni::JuceBrevoniLib
