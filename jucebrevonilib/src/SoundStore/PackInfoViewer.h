#pragma once

#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "SoundStore/IPackInfoView.h"

#include <string>

namespace Brevoni::JuceBrevoniLib
{
class Button;
class IStatusBar;
class SmartFilledComponent;
class SoundStoreController;
namespace DeclarativeUI
{
class ComponentRegistry;
}

// The store's pack page: name, baseline, preset count, icon, the instruments the pack
// is made for (names and icons), description, and the install button with its busy
// indicator and progress bar. Its parts are named children of its element
// "pack-info-viewer"; a missing part only disables what shows it. It keeps no pack of
// its own: each refresh shows the record it is given, and becoming visible refreshes
// it from the store's current pack. Message thread only.
class PackInfoViewer : public DeclarativeUI::SmartComponent,
                       public DeclarativeUI::ISmartComponentListener,
                       public IPackInfoView
{
public:
    static constexpr const char* kPresetsSuffix = " presets";
    static constexpr const char* kInstallText = "Install";
    static constexpr const char* kInstalledText = "Installed";

    PackInfoViewer(const std::string& inName, SoundStoreController& inStore);
    ~PackInfoViewer() override;

    // Throws CException without the store fonts or without a store controller.
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    // ---- SmartComponent
    void UpdateAfterChildrenLoading() override;
    void SwitchToVisible(const std::string& inText) override;

    // ---- IPackInfoView
    void UpdatePackInfo(const PurchasablePackInfo& inPack) override;
    void SetActionState(int inState) override;
    void ShowProgress(float inValue) override;

    // ---- ISmartComponentListener: the action button installs the current pack
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;

    IStatusBar* GetStatusBar() const { return mStatusBar; }
    Button* GetActionButton() const { return mActionButton; }

private:
    void ShowIcon(const PurchasablePackInfo& inPack);
    void ShowInstruments(const PurchasablePackInfo& inPack);
    static void SetChildText(DeclarativeUI::SmartComponent* ioChild, const std::string& inText);

    SoundStoreController& mStore;
    DeclarativeUI::SmartComponent* mName = nullptr;
    DeclarativeUI::SmartComponent* mBaseline = nullptr;
    DeclarativeUI::SmartComponent* mDescription = nullptr;
    DeclarativeUI::SmartComponent* mShortDescription = nullptr;
    DeclarativeUI::SmartComponent* mPresetCount = nullptr;
    DeclarativeUI::SmartComponent* mIcon = nullptr;
    DeclarativeUI::SmartComponent* mInstruments = nullptr;
    SmartFilledComponent* mInstrumentIcons = nullptr;
    Button* mActionButton = nullptr;
    IStatusBar* mStatusBar = nullptr;
    DeclarativeUI::SmartComponent* mBusy = nullptr;
};
} // namespace Brevoni::JuceBrevoniLib
