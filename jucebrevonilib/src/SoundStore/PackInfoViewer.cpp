#include "SoundStore/PackInfoViewer.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "PresetBrowser/search/SmartFilledComponent.h"
#include "SoundStore/SoundStoreController.h"
#include "SoundStore/StoreControllerLookup.h"
#include "widgets/buttons/Button.h"
#include "widgets/status/IStatusBar.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/description/UIBuilderUtils.h"

#include <exception>
#include <filesystem>
#include <system_error>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kImageKey = "bg-image";

DeclarativeUI::SmartComponent* CreatePackInfoViewer(DeclarativeUI::ComponentCreation& ioCreation)
{
    const UIBuildContext& context = ioCreation.mBuilder.GetContext();
    GetConstStringAlias(context, "STORE_FONT");
    GetConstStringAlias(context, "STORE_BOLD_FONT");
    SoundStoreController* store = FindStoreController(ioCreation.mBuilder.GetPresetManager());
    if (store == nullptr)
        BREVONI_THROW("Can't use PackInfoViewer if there's no SoundStoreController !");
    return new PackInfoViewer(ioCreation.mTitle, *store);
}

template <typename Type>
Type* FindPart(const DeclarativeUI::SmartComponent& inViewer, const char* inName)
{
    return dynamic_cast<Type*>(inViewer.GetChild(inName, true));
}
} // namespace

PackInfoViewer::PackInfoViewer(const std::string& inName, SoundStoreController& inStore)
    : SmartComponent(inName)
    , ISmartComponentListener(inName + "_Listener")
    , mStore(inStore)
{
    RegisterSlot<void(int)>("UpdatePackInfo",
                            [this](int) { UpdatePackInfo(PurchasablePackInfo(mStore.GetCurrentPack())); });
}

PackInfoViewer::~PackInfoViewer()
{
    if (mActionButton != nullptr)
        mActionButton->RemoveListener(this);
}

void PackInfoViewer::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("pack-info-viewer", CreatePackInfoViewer);
}

void PackInfoViewer::UpdateAfterChildrenLoading()
{
    mName = FindPart<SmartComponent>(*this, "Pack Info Name");
    mBaseline = FindPart<SmartComponent>(*this, "Pack Info Baseline");
    mDescription = FindPart<SmartComponent>(*this, "Pack Info Description");
    mShortDescription = FindPart<SmartComponent>(*this, "Pack Info Description Short");
    mPresetCount = FindPart<SmartComponent>(*this, "Pack Info Count");
    mIcon = FindPart<SmartComponent>(*this, "Pack Info Icon");
    mInstruments = FindPart<SmartComponent>(*this, "Pack Info Instruments");
    mInstrumentIcons = FindPart<SmartFilledComponent>(*this, "Pack Info Inst Icons");
    mActionButton = FindPart<Button>(*this, "Pack Action Button");
    mStatusBar = FindPart<IStatusBar>(*this, "Pack Status Bar");
    mBusy = FindPart<SmartComponent>(*this, "Pack Action Busy");
    if (mActionButton != nullptr)
        mActionButton->AddListener(this);
}

// The page may have been hidden while the pack's state changed (an installation
// that finished elsewhere): what it shows is read again each time it opens.
void PackInfoViewer::SwitchToVisible(const std::string& inText)
{
    SmartComponent::SwitchToVisible(inText);
    UpdatePackInfo(PurchasablePackInfo(mStore.GetCurrentPack()));
}

void PackInfoViewer::SetChildText(DeclarativeUI::SmartComponent* ioChild, const std::string& inText)
{
    if (ioChild == nullptr)
        return;
    ioChild->SetText(inText);
    ioChild->repaint();
}

void PackInfoViewer::UpdatePackInfo(const PurchasablePackInfo& inPack)
{
    SetChildText(mName, inPack.mName);
    SetChildText(mBaseline, inPack.mBaseline);
    SetChildText(mPresetCount, std::to_string(inPack.mPresetCount) + kPresetsSuffix);
    ShowIcon(inPack);
    ShowInstruments(inPack);
    SetActionState(inPack.mState);
    repaint();
    SetChildText(mDescription, inPack.mDescription);
    SetChildText(mShortDescription, inPack.mDescription);
}

// A pack without pictures keeps what the icon shows; a picture that is gone leaves
// the icon empty rather than showing the previous pack's.
void PackInfoViewer::ShowIcon(const PurchasablePackInfo& inPack)
{
    if (mIcon == nullptr || inPack.mIconsFolder.empty())
        return;
    const std::string path = inPack.GetIconPath();
    if (path == mIcon->GetBackgroundImagePath())
        return;
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error) && mIcon->AddImage(kImageKey, path, false))
        mIcon->SetImage(kImageKey);
    else
        mIcon->RemoveImage(kImageKey);
    mIcon->repaint();
}

void PackInfoViewer::ShowInstruments(const PurchasablePackInfo& inPack)
{
    std::string names;
    std::vector<std::string> icons;
    const IPresetManager* manager = mStore.GetPresetManager();
    for (const auto& [id, name] : inPack.mParents)
    {
        names += (names.empty() ? "" : ", ") + name;
        if (manager == nullptr || !manager->IsOwnInstrument(id))
            icons.push_back(inPack.mIconsFolder + "/" + std::to_string(id) + ".png");
    }
    SetChildText(mInstruments, names);
    if (mInstrumentIcons != nullptr)
        mInstrumentIcons->FillWithNames(icons, false, true);
}

void PackInfoViewer::SetActionState(int inState)
{
    if (mActionButton == nullptr)
        return;
    mActionButton->setVisible(true);
    mActionButton->setEnabled(true);
    if (mBusy != nullptr)
        mBusy->setVisible(false);
    switch (inState)
    {
    case SoundStoreController::kPackNotInstalled:
        mActionButton->SetText(kInstallText);
        break;
    case SoundStoreController::kPackInstalled:
        mActionButton->SetText(kInstalledText);
        mActionButton->setEnabled(false);
        break;
    case SoundStoreController::kPackInstalling:
        mActionButton->setVisible(false);
        if (mBusy != nullptr)
            mBusy->setVisible(true);
        break;
    default:
        break;
    }
    mActionButton->repaint();
}

void PackInfoViewer::ShowProgress(float inValue)
{
    if (mStatusBar == nullptr)
        return;
    if (inValue != 0.0f)
        mStatusBar->SetProgress(inValue);
    else
        mStatusBar->HideProgress();
}

void PackInfoViewer::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&)
{
    if (inComponent != mActionButton || mActionButton == nullptr)
        return;
    try
    {
        mStore.OnPackActionButton();
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG("gui", CLog::kError, "PackInfoViewer: the pack cannot be installed: " << inError.what());
    }
}
} // namespace Brevoni::JuceBrevoniLib
