#include "actions/localpresets/LocalPresetComboboxBrowser.h"

#include "look/AColour.h"
#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "dialogs/MessagePopup.h"
#include "widgets/buttons/Button.h"
#include "widgets/text/TextBox.h"

#include "basictools/CException.h"
#include "basictools/description/UIBuilderUtils.h"
#include "basictools/CallGuard.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kLocation = "jucebrevonilib/src/widgets/LocalPresetComboboxBrowser";
constexpr const char* kSavePopupName = "LocalPresetSavePopup";
constexpr const char* kNameEditorName = "Save LocalPreset Name Editor";
constexpr const char* kSaveOkName = "LocalPreset Save Buttons Ok";
constexpr const char* kSaveCancelName = "LocalPreset Save Buttons Cancel";
constexpr const char* kMessagePopupName = "MessagePopup";
constexpr const char* kCustomItemSignal = "CustomItemClicked";

template <typename Widget>
Widget* FindNamed(DeclarativeUI::SmartComponent& inParent, const std::string& inName)
{
    return dynamic_cast<Widget*>(inParent.GetChild(inName, true));
}

DeclarativeUI::SmartComponent* CreateBrowser(DeclarativeUI::ComponentCreation& ioCreation)
{
    auto browser = std::make_unique<LocalPresetComboboxBrowser>(ioCreation.mTitle);
    browser->ReadAttributes(ioCreation.mElement, ioCreation.mBuilder.GetContext());
    return browser.release();
}

DeclarativeUI::SmartComponent* CreateControlledBrowser(DeclarativeUI::ComponentCreation& ioCreation)
{
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(ioCreation.mElement, ioCreation.mTitle, context);
    const XMLNode* style = GetPredefinedStyleNode(ioCreation.mElement.first_attribute("predefined-style"),
                                                  context.mPredefinedStyles, context.mStringConstants);
    auto browser = std::make_unique<LocalPresetComboboxBrowserControlled>(
        ioCreation.mTitle, &ioCreation.mBuilder, parameters.mId,
        GetIntAttribute("target-id-offset", &ioCreation.mElement, style, 0, context, 2147483647));
    browser->ReadAttributes(ioCreation.mElement, context);
    return browser.release();
}
} // namespace

LocalPresetComboboxBrowser::LocalPresetComboboxBrowser(const std::string& inName)
    : SmartComponent(inName), ISmartComponentListener(inName)
{
    RegisterSlot<void()>("UnselectPreset", [this] { UnselectPreset(); });
    RegisterSlot<void()>("CloseSavePopup", [this] { CloseSavePopup(); });
}

LocalPresetComboboxBrowser::~LocalPresetComboboxBrowser()
{
    ForgetSavePopupButtons();
}

void LocalPresetComboboxBrowser::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("localpresetcombobrowser", CreateBrowser);
    ioRegistry.Register("localpresetcombobrowser_controlled", CreateControlledBrowser);
}

void LocalPresetComboboxBrowser::ReadAttributes(const XMLNode& inElement, const UIBuildContext& inContext)
{
    const XMLNode* style = GetPredefinedStyleNode(inElement.first_attribute("predefined-style"),
                                                  inContext.mPredefinedStyles, inContext.mStringConstants);
    const auto text = [&](const char* inName, const std::string& inDefault) {
        return GetStringAttributeOrDefault(inName, &inElement, style, inDefault, inContext.mStringConstants);
    };
    mBrowserTextColour
        = GetColourAttributeOrDefault("browser-text-color", &inElement, style, mBrowserTextColour, inContext);
    mBrowserHoverColour
        = GetColourAttributeOrDefault("browser-hover-color", &inElement, style, mBrowserHoverColour, inContext);
    mHeaderText = text("browser-header", "");
    mNoneText = text("none-text", mNoneText);
    mShowPresetName = GetBoolAttributeOrDefault("show-preset-name", &inElement, style, false, inContext);
    mShowSave = GetBoolAttributeOrDefault("show-save", &inElement, style, false, inContext);
    mCustomItemText = text("custom-item", "");
    mTargetIndex = GetIntAttribute("target-id", &inElement, style, mTargetIndex, inContext, 2147483647);
}

bool LocalPresetComboboxBrowser::RegisterSignalByName(const std::string& inName)
{
    if (inName != kCustomItemSignal)
        return SmartComponent::RegisterSignalByName(inName);
    if (mCustomItemClicked == nullptr)
    {
        mCustomItemClicked = std::make_unique<boost::signals2::signal<void()>>();
        RegisterSignal(kCustomItemSignal, mCustomItemClicked.get());
    }
    return true;
}

// ---- After loading ----

void LocalPresetComboboxBrowser::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    mCurrentName.clear();
    mCurrentIndex = -1;
}

void LocalPresetComboboxBrowser::InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot)
{
    if (mManager == nullptr)
        throw CException("Local Preset Combo Browser : no manager linked.", kLocation, __LINE__);
    mSavePopup = inRoot != nullptr ? inRoot->GetChild(kSavePopupName, true) : nullptr;
    if (mSavePopup == nullptr)
        throw std::runtime_error("Mandatory component local preset save popup not found");
    mNameEditor = FindNamed<TextBox>(*mSavePopup, kNameEditorName);
    mSaveOk = FindNamed<Button>(*mSavePopup, kSaveOkName);
    mSaveCancel = FindNamed<Button>(*mSavePopup, kSaveCancelName);
    for (Button* button : {mSaveOk, mSaveCancel})
        if (button != nullptr)
            button->AddListener(this);
    mMessagePopup = FindNamed<MessagePopup>(*inRoot, kMessagePopupName);
    if (mMessagePopup == nullptr)
        throw std::runtime_error(std::string("Mandatory component ") + kMessagePopupName + " not found");
    UpdateDisplay(false);
}

void LocalPresetComboboxBrowser::ForgetSavePopupButtons()
{
    for (Button* button : {mSaveOk, mSaveCancel})
        if (button != nullptr)
            button->RemoveListener(this);
    mSaveOk = nullptr;
    mSaveCancel = nullptr;
}

void LocalPresetComboboxBrowser::OnComponentDeleted(DeclarativeUI::SmartComponent* inComponent)
{
    if (inComponent == mSaveOk || inComponent == mSaveCancel)
        ForgetSavePopupButtons();
}

// ---- Menu ----

std::shared_ptr<LocalPresetMenu> LocalPresetComboboxBrowser::BuildMenu()
{
    auto menu = std::make_shared<LocalPresetMenu>();
    juce::LookAndFeel& look = getLookAndFeel();
    menu->mFont = look.getPopupMenuFont();
    menu->mTextColour = findColour(juce::PopupMenu::textColourId);
    menu->mHighlightTextColour = mBrowserTextColour.getARGB() != 0 ? mBrowserTextColour
                                                                   : findColour(juce::PopupMenu::highlightedTextColourId);
    menu->mHoverColour = mBrowserHoverColour.getARGB() != 0
                             ? mBrowserHoverColour
                             : findColour(juce::PopupMenu::highlightedBackgroundColourId);
    menu->mItemHeight = static_cast<int>(std::round(1.4f * menu->mFont.getHeightInPoints()));
    mManager->RefreshPresetLists();

    if (!mHeaderText.empty())
        menu->mMenu.addSectionHeader(mHeaderText);
    if (mCurrentIndex >= 0 && mManager->GetPresetNameFromIdx(std::size_t(mCurrentIndex)) != mCurrentName)
        mCurrentIndex = -1;
    int id = 1;
    std::string folder;
    for (const std::string& name : mManager->GetFactoryNames())
        AddEntry(*menu, name, id++, false, folder);
    menu->mMenu.addSeparator();
    folder.clear();
    for (const std::string& name : mManager->GetUserNames())
        AddEntry(*menu, name, id++, true, folder);
    if (mShowSave)
    {
        const auto factoryCount = static_cast<std::int32_t>(mManager->GetFactoryNames().size());
        menu->mMenu.addSeparator();
        menu->mSaveId = id++;
        menu->mMenu.addItem(menu->mSaveId, "Save", mCurrentIndex >= factoryCount);
        menu->mSaveAsId = id++;
        menu->mMenu.addItem(menu->mSaveAsId, "Save As", true);
    }
    if (!mCustomItemText.empty())
    {
        menu->mMenu.addSeparator();
        menu->mCustomId = id++;
        menu->mMenu.addItem(menu->mCustomId, mCustomItemText, true);
    }
    return menu;
}

void LocalPresetComboboxBrowser::AddEntry(LocalPresetMenu& ioMenu, const std::string& inName, int inId,
                                          bool inDeletable, std::string& ioFolder)
{
    std::string text = inName;
    const std::size_t slash = inName.find('/');
    if (slash != std::string::npos)
    {
        const std::string folder = inName.substr(0, slash);
        if (folder != ioFolder)
        {
            ioMenu.mMenu.addSectionHeader(folder);
            ioFolder = folder;
        }
        text = inName.substr(slash + 1);
    }
    auto entry = std::make_unique<LocalPresetPopupItem>(text, ioMenu, inDeletable, inId == mCurrentIndex + 1);
    ioMenu.mMenu.addCustomItem(inId, *entry, entry->GetIdealWidth(), ioMenu.mItemHeight, true, nullptr, text);
    ioMenu.mEntries.push_back(std::move(entry));
}

void LocalPresetComboboxBrowser::mouseDown(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDown(inEvent);
    if (mManager == nullptr)
        return;
    std::shared_ptr<LocalPresetMenu> menu = BuildMenu();
    juce::Component::SafePointer<LocalPresetComboboxBrowser> self(this);
    menu->mMenu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(this),
                              CallGuard::Wrap(getName().toStdString(), "Menu choice", [self, menu](int inId) {
                                  const bool deleteRequested = std::exchange(menu->mDeleteRequested, false);
                                  if (self != nullptr)
                                      self->HandleMenuResult(inId, deleteRequested);
                              }));
}

void LocalPresetComboboxBrowser::HandleMenuResult(int inId, bool inDeleteRequested)
{
    if (inId == 0 || mManager == nullptr)
        return;
    const int userEnd = static_cast<int>(mManager->GetFactoryNames().size() + mManager->GetUserNames().size());
    if (mShowSave && inId == userEnd + 1)
        SavePreset(mCurrentName, false);
    else if (mShowSave && inId == userEnd + 2)
    {
        if (mSavePopup != nullptr)
            mSavePopup->SwitchToVisible("");
        mSaveAsOpen = true;
    }
    else if (!mCustomItemText.empty() && inId == userEnd + (mShowSave ? 3 : 1))
    {
        if (mCustomItemClicked != nullptr)
            (*mCustomItemClicked)();
    }
    else if (inDeleteRequested)
        AskToDelete(inId - 1);
    else if (mManager->LoadPreset(std::size_t(inId - 1), std::size_t(mTargetIndex)))
    {
        mCurrentIndex = inId - 1;
        UpdateDisplay(false);
    }
    else
        ShowError();
}

void LocalPresetComboboxBrowser::AskToDelete(int inIndex)
{
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->Reset();
    mMessagePopup->SetTitle("Delete Preset");
    mMessagePopup->SetMessage("Are you sure you want to remove this preset ?");
    juce::Component::SafePointer<LocalPresetComboboxBrowser> self(this);
    mMessagePopup->SetButton(
        0, "Ok",
        [self] {
            if (self != nullptr && self->mManager != nullptr
                && !self->mManager->RemovePreset(std::size_t(self->mPendingDelete)))
                self->ShowError();
        },
        true);
    mMessagePopup->SetButton(1, "Cancel", [] {}, true);
    mMessagePopup->SwitchToVisible("");
    mPendingDelete = inIndex;
}

// ---- Saving ----

void LocalPresetComboboxBrowser::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent,
                                                         const juce::MouseEvent& /*inEvent*/)
{
    if (!mSaveAsOpen || inComponent == nullptr || (inComponent != mSaveOk && inComponent != mSaveCancel))
        return;
    mSaveAsOpen = false;
    CloseSavePopup();
    if (inComponent == mSaveOk)
        SavePreset(mNameEditor != nullptr ? mNameEditor->GetText() : std::string(), true);
}

bool LocalPresetComboboxBrowser::SavePreset(const std::string& inName, bool inAsNew)
{
    if (mNameEditor != nullptr)
        mNameEditor->SetTextBoxText("");
    if (mManager == nullptr)
        return false;
    if (!mManager->SavePreset(inName, std::size_t(mTargetIndex), inAsNew))
    {
        ShowError();
        return false;
    }
    const std::vector<std::string>& users = mManager->GetUserNames();
    const auto found = std::find(users.begin(), users.end(), inName);
    mCurrentIndex = found != users.end()
                        ? static_cast<std::int32_t>(mManager->GetFactoryNames().size() + std::size_t(found - users.begin()))
                        : -1;
    UpdateDisplay(false);
    return true;
}

void LocalPresetComboboxBrowser::ShowError()
{
    if (mMessagePopup == nullptr || mManager == nullptr)
        return;
    mMessagePopup->Reset();
    mMessagePopup->SetTitle("Error");
    mMessagePopup->SetMessage(mManager->GetErrorText());
    mMessagePopup->SwitchToVisible("");
}

void LocalPresetComboboxBrowser::CloseSavePopup()
{
    if (mSavePopup != nullptr)
        mSavePopup->SwitchToNotVisible("");
}

void LocalPresetComboboxBrowser::UnselectPreset()
{
    mCurrentIndex = -1;
    if (mManager != nullptr)
        mManager->SetPresetNameParam(std::size_t(mTargetIndex), "");
    UpdateDisplay(false);
}

// ---- Display ----

void LocalPresetComboboxBrowser::UpdateDisplay(bool inTargetChanged)
{
    if (mManager == nullptr)
        return;
    std::string name;
    mManager->GetPresetNameParam(std::size_t(mTargetIndex), name);
    if (!inTargetChanged && name.empty() && mCurrentIndex >= 0)
        name = mManager->GetPresetNameFromIdx(std::size_t(mCurrentIndex));
    mCurrentName = name;
    SetDisplayText(name);
}

void LocalPresetComboboxBrowser::SetDisplayText(const std::string& inName)
{
    if (!mShowPresetName)
        return;
    const juce::Font font = GetPaintFont();
    const float limit = 0.9f * static_cast<float>(getWidth());
    juce::String text(juce::CharPointer_UTF8(inName.c_str()));
    while (text.length() > 4 && font.getStringWidthFloat(text) > limit)
        text = text.dropLastCharacters(4) + "...";
    SetText(inName.empty() ? mNoneText : text.toStdString());
    repaint();
}

void LocalPresetComboboxBrowser::PresetNameChanged(std::uint32_t inTarget, const std::string& inName)
{
    if (mManager == nullptr || static_cast<std::int32_t>(inTarget) != mTargetIndex)
        return;
    mCurrentName = inName;
    const std::vector<std::string>& factory = mManager->GetFactoryNames();
    const std::vector<std::string>& users = mManager->GetUserNames();
    const auto inFactory = std::find(factory.begin(), factory.end(), inName);
    const auto inUser = std::find(users.begin(), users.end(), inName);
    if (inFactory != factory.end())
        mCurrentIndex = static_cast<std::int32_t>(inFactory - factory.begin());
    else if (inUser != users.end())
        mCurrentIndex = static_cast<std::int32_t>(factory.size() + std::size_t(inUser - users.begin()));
    else
        mCurrentIndex = -1;
    SetDisplayText(inName);
}

// ---- Controlled ----

LocalPresetComboboxBrowserControlled::LocalPresetComboboxBrowserControlled(
    const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId,
    std::int32_t inTargetOffset)
    : LocalPresetComboboxBrowser(inName), IViewControlled(inGenerator, inParamId, this), mTargetOffset(inTargetOffset)
{
    if (!IsDiscrete(DeclarativeUI::kNoParamId))
        throw CException("Local Preset Combo Browser Controlled: parameter must be discrete.", kLocation, __LINE__);
    ParamChanged(DeclarativeUI::kNoParamId);
}

void LocalPresetComboboxBrowserControlled::ParamChanged(std::uint32_t /*inId*/)
{
    const std::int32_t target = GetParameter(DeclarativeUI::kNoParamId).GetDiscreteIndex() - mTargetOffset;
    const std::int32_t previous = GetTargetIndex();
    SetTargetIndex(target < 1 ? 0 : target);
    UpdateDisplay(previous != GetTargetIndex());
}
} // namespace Brevoni::JuceBrevoniLib
