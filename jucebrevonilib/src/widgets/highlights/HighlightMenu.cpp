#include "widgets/highlights/HighlightMenu.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/smart/ParamList.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "dialogs/MessagePopup.h"

#include "basictools/CLog.h"
#include "basictools/StringTools.h"
#include "basictools/XMLTools.h"

#include <memory>
#include <stdexcept>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kMessagePopupName = "MessagePopup";
constexpr const char* kRemoveQuestion = "Are you sure you want to remove all Sound Design Tips from this presets ?";

DeclarativeUI::SmartComponent* CreateHighlightMenu(DeclarativeUI::ComponentCreation& ioCreation)
{
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    XMLNode& element = ioCreation.mElement;
    const ToggleAttributes toggle = Button::GetToggleAttribute(element, context);
    DeclarativeUI::ParamList given(DeclarativeUI::GetParametersAttributes(element, ioCreation.mTitle, context));
    const XMLAttribute* watched = element.first_attribute("button");
    ThrowIfAttributeMissing(watched, "jucebrevonilib/src/DeclarativeUI/UIBuilderUtils", __LINE__, "button",
                            ioCreation.mTitle);
    auto menu = std::make_unique<HighlightMenu>(
        ioCreation.mTitle, toggle.mIsToggle, &ioCreation.mBuilder,
        given.AddRoleNames({"highlight-on", "highlight-edit", "highlight-hover"}),
        ExpandConstants(std::string(watched->value(), watched->value_size()), context.mStringConstants));
    menu->SetToggleAttributes(toggle);
    return menu.release();
}
} // namespace

void HighlightMenu::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("highlightmenu", CreateHighlightMenu);
}

HighlightMenu::HighlightMenu(const std::string& inName, bool inToggle,
                             DeclarativeUI::IParameterControllerGenerator* inGenerator,
                             DeclarativeUI::ParamList&& inParams, std::string inWatchedName)
    : Button(inName, inToggle), IViewControlledWithParamList(inGenerator, this, std::move(inParams)),
      ISmartComponentListener(inName), mWatchedName(std::move(inWatchedName))
{
    for (std::size_t role = kOn; role <= kHover; ++role)
        RequireParam(inName, role);
    RegisterSignal("RemoveAll", &mRemoveAll);
}

HighlightMenu::~HighlightMenu()
{
    if (mWatched != nullptr)
        mWatched->RemoveListener(this);
}

void HighlightMenu::InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot)
{
    Button::InitAfterAllGUILoaded(inRoot);
    if (inRoot == nullptr)
        return;
    if (mWatched != nullptr)
        mWatched->RemoveListener(this);
    mWatched = inRoot->GetChild(mWatchedName, true);
    if (mWatched != nullptr)
        mWatched->AddListener(this);
    mMessagePopup = dynamic_cast<MessagePopup*>(inRoot->GetChild(kMessagePopupName, true));
    if (mMessagePopup == nullptr)
        throw std::runtime_error(std::string("Mandatory component ") + kMessagePopupName + " not found");
}

void HighlightMenu::mouseDown(const juce::MouseEvent& inEvent)
{
    Button::mouseDown(inEvent);
    if (!IsEnabledWithAncestors())
        return;
    CreateTipsMenu().showMenuAsync(juce::PopupMenu::Options().withTargetComponent(this),
                                   [menu = juce::Component::SafePointer<HighlightMenu>(this)](int inResult) {
                                       if (menu == nullptr)
                                           return;
                                       try
                                       {
                                           menu->ApplyTipsMenuChoice(inResult);
                                       }
                                       catch (const std::exception& inError)
                                       {
                                           BREVONI_LOG("gui", CLog::kError, "HighlightMenu - " << inError.what());
                                       }
                                   });
}

juce::PopupMenu HighlightMenu::CreateTipsMenu()
{
    juce::PopupMenu menu;
    menu.addSectionHeader("Sound Design Tips");
    menu.addItem(kShowTips, "Show Tips", true, RoleValue(kOn) > 0.5f);
    menu.addItem(kEditTips, "(Advanced) Edit Tips", true, RoleValue(kEdit) > 0.5f);
    menu.addSeparator();
    menu.addItem(kRemoveAll, "Remove All");
    return menu;
}

void HighlightMenu::ApplyTipsMenuChoice(int inResult)
{
    const bool shown = RoleValue(kOn) > 0.5f;
    const bool editing = RoleValue(kEdit) > 0.5f;
    if (inResult == kShowTips)
        WriteRole(kOn, shown ? 0.0f : 1.0f);
    else if (inResult == kEditTips && editing)
        WriteRole(kEdit, 0.0f);
    else if (inResult == kEditTips)
    {
        // Editing tips that cannot be seen would be editing blind.
        WriteRole(kEdit, 1.0f);
        WriteRole(kOn, 1.0f);
    }
    else if (inResult == kRemoveAll)
        AskToRemoveAll();
}

void HighlightMenu::AskToRemoveAll()
{
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->Reset();
    mMessagePopup->SetTitle("Remove Tips");
    mMessagePopup->SetMessage(kRemoveQuestion);
    mMessagePopup->ResizeToMessage(kRemoveQuestion);
    mMessagePopup->SetButton(
        0, "Ok",
        [menu = juce::Component::SafePointer<HighlightMenu>(this)] {
            if (menu != nullptr)
                menu->mRemoveAll();
        },
        true);
    mMessagePopup->SetButton(1, "Cancel", [] {}, true);
    mMessagePopup->SwitchToVisible("");
}

float HighlightMenu::RoleValue(Role inRole)
{
    return GetParameter(RoleIds()[inRole]).GetNormalizedValue();
}

void HighlightMenu::WriteRole(Role inRole, float inValue)
{
    SetNormalizedValue(RoleIds()[inRole], inValue, false);
}

void HighlightMenu::SetPreview(float inValue)
{
    WriteRole(kHover, inValue);
    if (auto* signal = GetDiscreteValueChangedSignal())
        (*signal)(inValue > 0.0f ? 1 : 0);
}

void HighlightMenu::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent,
                                            const juce::MouseEvent& /*inEvent*/)
{
    if (inComponent != nullptr && inComponent == mWatched)
        WriteRole(kHover, RoleValue(kOn));
}

void HighlightMenu::OnComponentMouseEnter(DeclarativeUI::SmartComponent* inComponent,
                                          const juce::MouseEvent& /*inEvent*/)
{
    if (inComponent != nullptr && inComponent == mWatched)
        SetPreview(1.0f);
}

void HighlightMenu::OnComponentMouseExit(DeclarativeUI::SmartComponent* inComponent,
                                         const juce::MouseEvent& /*inEvent*/)
{
    if (inComponent != nullptr && inComponent == mWatched)
        SetPreview(0.0f);
}

void HighlightMenu::OnComponentDeleted(DeclarativeUI::SmartComponent* inComponent)
{
    if (inComponent == mWatched)
        mWatched = nullptr;
}
} // namespace Brevoni::JuceBrevoniLib
