#include "PresetBrowser/toolbar/BrowserCombobox.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "Preset/IPresetManager.h"
#include "PresetBrowser/toolbar/EditableButton.h"
#include "PresetBrowser/browser/PresetBrowserController.h"
#include "widgets/buttons/Button.h"
#include "widgets/text/TextBox.h"

#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kNoController = "The preset Browser Controller hasn't been created yet";
// The pack origins of the controller's bank names.
constexpr std::int32_t kUserPacks = 1;
constexpr std::int32_t kAllPacks = 2;

PresetBrowserController& ControllerOf(DeclarativeUI::UIBuilder& inBuilder)
{
    IPresetManager* manager = inBuilder.GetPresetManager();
    auto* controller = manager != nullptr && manager->HasPresetBrowserController()
                           ? dynamic_cast<PresetBrowserController*>(&manager->GetPresetBrowserController())
                           : nullptr;
    if (controller == nullptr)
        throw std::runtime_error(kNoController);
    return *controller;
}

DeclarativeUI::SmartComponent* CreateBrowserCombobox(DeclarativeUI::ComponentCreation& ioCreation)
{
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const XMLNode* style = GetPredefinedStyleNode(ioCreation.mElement.first_attribute("predefined-style"),
                                                  context.mPredefinedStyles, context.mStringConstants);
    auto box = std::make_unique<BrowserCombobox>(ioCreation.mTitle, ControllerOf(ioCreation.mBuilder));
    const std::string type
        = GetStringAttribute("item-type", &ioCreation.mElement, style, context.mStringConstants, "");
    box->SetItemType(type == "Types"   ? BrowserCombobox::kTypes
                     : type == "Packs" ? BrowserCombobox::kPacks
                                       : BrowserCombobox::kNoList);
    return box.release();
}
} // namespace

BrowserCombobox::BrowserCombobox(const std::string& inName, PresetBrowserController& inController)
    : SmartComponent(inName), ISmartComponentListener(inName + "_Listener"), mController(inController)
{
    RegisterSlot<void()>("SetEllipsis", [this] { SetEllipsis(); });
    RegisterSlot<void()>("SetNoEllipsis", [this] { SetNoEllipsis(); });
}

BrowserCombobox::~BrowserCombobox()
{
    if (mTextBox != nullptr)
        mTextBox->RemoveListener(this);
    if (mButton != nullptr)
        mButton->RemoveListener(this);
}

void BrowserCombobox::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("browsercombobox", CreateBrowserCombobox);
}

void BrowserCombobox::UpdateAfterChildrenLoading()
{
    for (const ChildEntry& entry : GetChildren())
    {
        if (entry.mName.find("text") != std::string::npos)
        {
            mTextBox = dynamic_cast<TextBox*>(entry.mChild.get());
            if (mTextBox == nullptr)
                throw std::runtime_error("TextBox is nullptr");
            mTextBox->SetInputRestrictions(0, EditableButton::kNameCharacters);
            // The form around the combo box decides where the focus goes.
            mTextBox->SetTakesKeyboardFocus(false);
            if (!mTextBox->isEnabled())
                mTextBox->setEnabled(true);
            mTextBox->AddListener(this);
        }
        else if (entry.mName.find("button") != std::string::npos)
        {
            mButton = dynamic_cast<Button*>(entry.mChild.get());
            if (mButton == nullptr)
                throw std::runtime_error("button is nullptr");
            mButton->AddListener(this);
        }
    }
}

void BrowserCombobox::RefreshItems()
{
    if (mItemType == kTypes)
        mItems = mController.GetTypeNamesOfCategory(mCategory);
    else if (mItemType == kPacks)
        mItems = mController.GetPackNames(mController.IsSoundDesignMode() ? kAllPacks : kUserPacks);
}

void BrowserCombobox::SetText(const std::string& inText)
{
    RefreshItems();
    const auto found = std::find(mItems.begin(), mItems.end(), inText);
    if (found != mItems.end())
        mSelectedIndex = static_cast<std::int32_t>(found - mItems.begin());
    if (mTextBox == nullptr)
    {
        SmartComponent::SetText(inText);
        return;
    }
    mTextBox->SetTextBoxText(inText);
    mTextBox->repaint();
}

juce::PopupMenu BrowserCombobox::BuildMenu()
{
    mItems.clear();
    RefreshItems();
    juce::PopupMenu menu;
    for (std::size_t index = 0; index < mItems.size(); ++index)
        menu.addItem(static_cast<int>(index) + 1, juce::String::fromUTF8(mItems[index].c_str()), true,
                     static_cast<std::int32_t>(index) == mSelectedIndex);
    return menu;
}

void BrowserCombobox::ShowMenu()
{
    juce::Component::SafePointer<BrowserCombobox> self(this);
    BuildMenu().showMenuAsync(
        juce::PopupMenu::Options().withTargetComponent(this).withMinimumWidth(getWidth()).withMaximumNumColumns(1),
        [self](int inId) {
            if (self != nullptr)
                self->OnMenuChoice(inId);
        });
}

void BrowserCombobox::OnMenuChoice(int inId)
{
    // The list may have changed while the menu was open.
    if (inId < 1 || static_cast<std::size_t>(inId) > mItems.size() || mTextBox == nullptr)
        return;
    mSelectedIndex = inId - 1;
    mTextBox->SetTextBoxText(mItems[static_cast<std::size_t>(mSelectedIndex)]);
    mTextBox->NotifyEditionEnded(true);
}

void BrowserCombobox::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent,
                                              const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseUp(inEvent);
    if (inComponent == mButton && mButton != nullptr)
        ShowMenu();
}

void BrowserCombobox::OnComponentDoubleClick(DeclarativeUI::SmartComponent* /*inComponent*/,
                                             const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDoubleClick(inEvent);
}

void BrowserCombobox::OnTextEditionEnded(DeclarativeUI::SmartComponent* inComponent, bool inValidated)
{
    if (inComponent != mTextBox)
        return;
    for (ISmartComponentListener* listener : std::vector(mListeners.begin(), mListeners.end()))
        listener->OnTextEditionEnded(this, inValidated);
}

void BrowserCombobox::enablementChanged()
{
    const bool enabled = isEnabled();
    if (mTextBox != nullptr && mButton != nullptr && enabled != mLaidOutEnabled)
        LayoutForEnablement(enabled);
    SmartComponent::enablementChanged();
}

void BrowserCombobox::LayoutForEnablement(bool inEnabled)
{
    mLaidOutEnabled = inEnabled;
    mTextBox->setEnabled(inEnabled);
    mTextBox->OpenEditor(inEnabled);
    mButton->setEnabled(inEnabled);
    mButton->setVisible(inEnabled);
    if (!mTextBox->IsEllipsizing())
        return;
    // Without its button the text box takes the button's square.
    ResizeTextBox(mTextBox->getWidth() + (inEnabled ? -getHeight() : getHeight()));
    mEllipsisMode = mTextBox->IsShowingShortenedText();
}

void BrowserCombobox::SetEllipsis()
{
    if (mEllipsisMode || mTextBox == nullptr || !mTextBox->IsEllipsizing())
        return;
    mEllipsisMode = true;
    ResizeTextBox(mTextBox->getWidth() - getHeight());
}

void BrowserCombobox::SetNoEllipsis()
{
    if (!mEllipsisMode || mTextBox == nullptr || !mTextBox->IsEllipsizing())
        return;
    mEllipsisMode = false;
    ResizeTextBox(mTextBox->getWidth() + getHeight());
}

void BrowserCombobox::ResizeTextBox(int inWidth)
{
    mTextBox->SetWidth(inWidth);
    if (mButton != nullptr)
        mButton->SetWidth(getHeight());
}
} // namespace Brevoni::JuceBrevoniLib
