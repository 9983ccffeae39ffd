#include "dialogs/OkCancelDialog.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/ExpandedAttribute.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/StringTools.h"

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr int kWidth = 400;
constexpr int kHeight = 200;

juce::String TextOr(const std::string& inText, const char* inDefault)
{
    return inText.empty() ? juce::String(inDefault) : juce::String::fromUTF8(inText.c_str());
}
} // namespace

OkCancelDialog::OkCancelDialog(const std::string& inName, const juce::String& inDescription, ButtonCallback inOnOk,
                               const std::string& inOkText, const std::string& inCancelText,
                               ButtonCallback inOnDismiss, const std::string& inDismissText)
    : BrevoniDialog(inName, kWidth, kHeight, nullptr, true)
{
    SetDescription(inDescription, kRemainingHeight);
    AddButton(TextOr(inDismissText, "Don't show this again"), std::move(inOnDismiss));
    AddButton(TextOr(inCancelText, "Cancel"), [](BrevoniDialog&) { return true; });
    AddButton(TextOr(inOkText, "Ok"), std::move(inOnOk));
    GetButton(kDismissButton).setVisible(false);
}

void OkCancelDialog::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("okcanceldialog",
                        [](DeclarativeUI::ComponentCreation& ioCreation) -> DeclarativeUI::SmartComponent* {
                            const ConstantMap& constants = ioCreation.mBuilder.GetContext().mStringConstants;
                            const XMLNode* element = &ioCreation.mElement;
                            const std::string title
                                = DeclarativeUI::GetRequiredExpandedAttribute(element, "window-title", constants);
                            const XMLAttribute* label = element->first_attribute("label");
                            const std::string description
                                = label != nullptr ? ExpandConstants(label->value(), constants) : std::string();
                            const auto accept = [](BrevoniDialog&) { return true; };
                            auto* dialog = new OkCancelDialog(ioCreation.mTitle,
                                                              juce::String::fromUTF8(description.c_str()), accept, "",
                                                              "", accept, "");
                            dialog->SetWindowTitle(title);
                            return dialog;
                        });
}

void OkCancelDialog::ShowError(const juce::String& inText, bool inOkEnabled)
{
    OkButton().setEnabled(inOkEnabled);
    BrevoniDialog::ShowError(inText, inOkEnabled);
}

bool OkCancelDialog::Validate(const std::string& inText)
{
    std::string message;
    if (IsValidConfigName(inText, GetEditLength(), message))
        return true;
    ShowError(juce::String::fromUTF8(message.c_str()), false);
    return false;
}

void OkCancelDialog::textEditorTextChanged(juce::TextEditor& inEditor)
{
    if (!inEditor.isEmpty())
        OkButton().setEnabled(true);
}

void OkCancelDialog::textEditorReturnKeyPressed(juce::TextEditor& inEditor)
{
    if (inEditor.isEmpty())
        return;
    OkButton().setEnabled(true);
    OkButton().triggerClick();
}

void OkCancelDialog::textEditorEscapeKeyPressed(juce::TextEditor& /*inEditor*/)
{
    GetButton(kCancelButton).triggerClick();
}

void OkCancelDialog::buttonClicked(juce::Button* inButton)
{
    if (inButton == &OkButton())
    {
        CollectValues();
        for (std::size_t i = 0; i < GetTextEditorCount(); ++i)
            if (!mValidationExemptions[i] && !Validate(GetTextEditor(i).getText().toStdString()))
                return;
    }
    ClickButton(inButton);
}
} // namespace Brevoni::JuceBrevoniLib
