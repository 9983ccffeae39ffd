#include "PresetBrowser/toolbar/PresetSavePopup.h"

#include "Preset/IPresetManager.h"
#include "Preset/PresetData.h"
#include "Preset/ProductIdentity.h"
#include "PresetBrowser/toolbar/BrowserCombobox.h"
#include "PresetBrowser/search/EditableSmartFilledComponent.h"
#include "PresetBrowser/browser/FileNameCheck.h"
#include "PresetBrowser/browser/PresetFileLookup.h"
#include "PresetBrowser/browser/PresetBrowserController.h"
#include "PresetBrowser/toolbar/SavePopupListener.h"
#include "dialogs/MessagePopup.h"
#include "widgets/text/TextBox.h"

#include "basictools/CLog.h"

#include <juce_core/juce_core.h>

#include <filesystem>
#include <optional>

namespace Brevoni::JuceBrevoniLib
{
namespace fs = std::filesystem;

namespace
{
constexpr const char* kOverwriteTail = ". Are you sure you want to overwrite it ? This operation can not be reverted.";

bool IsBlank(const std::string& inText)
{
    return inText.find_first_not_of(' ') == std::string::npos;
}

std::string WithoutTrailingSpaces(const std::string& inText)
{
    const std::size_t last = inText.find_last_not_of(' ');
    return last == std::string::npos ? std::string() : inText.substr(0, last + 1);
}

std::string LowerCase(const std::string& inText)
{
    return juce::String::fromUTF8(inText.c_str()).toLowerCase().toStdString();
}

} // namespace

std::string PresetSavePopup::BankText() const
{
    const TextBox* box = mBankSelector->GetTextBox();
    return box != nullptr ? box->GetText() : mBankSelector->GetText();
}

std::string PresetSavePopup::TypeText() const
{
    const TextBox* box = mTypeSelector->GetTextBox();
    return box != nullptr ? box->GetText() : mTypeSelector->GetText();
}

PresetDataId PresetSavePopup::BuildPresetId()
{
    PresetDataId id = mStoredId;
    id.mName = WithoutTrailingSpaces(mNameField->GetText());
    id.mSoundDesigner = WithoutTrailingSpaces(mAuthorField->GetText());
    id.mPack = WithoutTrailingSpaces(BankText());
    id.mType = WithoutTrailingSpaces(TypeText());
    id.mComment = mCommentField->GetText();
    id.mCharacteristics = mCharacteristics->GetSelectedNames();
    id.mTime = static_cast<std::uint64_t>(GetCurrentTimeInSeconds());
    id.mIsFactory = mPresetManager.IsSoundDesignMode();
    if (id.mIsFactory)
        BREVONI_LOG("preset", CLog::kNotice, "Sound Design Mode : save into Factory");
    return id;
}

void PresetSavePopup::ShowMessage(const std::string& inFirst, const std::string& inTitle,
                                  const std::string& inSecond)
{
    mMessagePopup->Reset();
    mMessagePopup->SetTitle(inTitle);
    mMessagePopup->SetMessage(inFirst + inSecond);
    mMessagePopup->SwitchToVisible("");
}

bool PresetSavePopup::CheckFields()
{
    const std::pair<const char*, std::string> required[] = {{"Preset Name", mNameField->GetText()},
                                                            {"Author", mAuthorField->GetText()},
                                                            {"Bank", BankText()},
                                                            {"Type", TypeText()}};
    for (const auto& [field, text] : required)
    {
        if (IsBlank(text))
        {
            ShowMessage(field, "Missing information", "'s name is mandatory.");
            return false;
        }
    }
    const std::string bank = BankText();
    if (!mPresetManager.IsSoundDesignMode() && LowerCase(bank) == "factory")
        ShowMessage(bank, "Reserved bank name", " is a reserved bank name");
    else if (!IsValidFileName(bank))
        ShowMessage("", "Action canceled", "This bank name is not allowed");
    else if (!IsValidFileName(mNameField->GetText()))
        ShowMessage("", "Action canceled", "This preset name is not allowed");
    else
        return true;
    return false;
}


bool PresetSavePopup::IsKnownToDatabase(const PresetDataId& inId)
{
    return mPresetManager.HasPresetBrowserController()
           && !mPresetManager.GetPresetBrowserController().GetPresetFilePath(inId).empty();
}

void PresetSavePopup::AskToOverwrite(const std::string& inTitle, const std::string& inMessage)
{
    mMessagePopup->Reset();
    mMessagePopup->SetTitle(inTitle);
    mMessagePopup->SetMessage(inMessage);
    mMessagePopup->SetButton(0, "Ok", [this] { ConfirmOverwrite(); }, true);
    mMessagePopup->SetButton(1, "Cancel", [this] { CancelOverwrite(); }, true);
    mMessagePopup->SwitchToVisible("");
}

void PresetSavePopup::OnOk()
{
    if (!CheckFields())
        return;
    const PresetDataId id = BuildPresetId();
    const bool known = IsKnownToDatabase(id);
    const bool soundDesign = mPresetManager.IsSoundDesignMode();
    if (!known && PresetFileExistsIgnoringCase(mPresetManager, id))
    {
        mMessagePopup->Reset();
        mMessagePopup->SetTitle("Overwriting (Case-Sensitive)");
        mMessagePopup->SetMessage("You are trying to update to an existing preset.\nOperation not permitted.");
        mMessagePopup->SwitchToVisible("");
    }
    else if (known && soundDesign && !mStoredId.mIsFactory)
        AskToOverwrite("Overwrite Factory file ?",
                       "You are trying to save a modified USER preset under a FACTORY preset with the SAME PRESET and "
                       "BANK name. This will erase the FACTORY preset. Are you sure you want to overwrite it ? This "
                       "operation can not be reverted.");
    else if (known)
        AskToOverwrite("Overwrite existing file ?",
                       std::string("The preset you chose already exists")
                           + (soundDesign ? std::string(" (") + (id.mIsFactory ? "FACTORY" : "USER") + ")" : "")
                           + kOverwriteTail);
    else
    {
        if (mListener != nullptr)
            mListener->PopupSaveOk(id);
        SwitchToNotVisible("");
    }
}

void PresetSavePopup::ConfirmOverwrite()
{
    const PresetDataId id = BuildPresetId();
    if (mListener != nullptr)
        mListener->PopupSaveOk(id);
    SwitchToNotVisible("");
}

void PresetSavePopup::CancelOverwrite()
{
    const PresetDataId id = BuildPresetId();
    BREVONI_LOG("preset", CLog::kInfo,
                "save action canceled by the user to not overwrite another preset " << id.ToString());
}
} // namespace Brevoni::JuceBrevoniLib
