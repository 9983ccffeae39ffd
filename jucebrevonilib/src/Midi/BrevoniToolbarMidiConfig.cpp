#include "Midi/BrevoniToolbarMidiConfig.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "MidiAssignment/IMidiLearnManager.h"
#include "MidiAssignment/MidiLearnRecord.h"
#include "dialogs/MessagePopup.h"
#include "widgets/buttons/Button.h"
#include "widgets/text/TextBox.h"

#include "basictools/CLog.h"
#include "basictools/StringTools.h"
#include "basictools/description/UIBuilderUtils.h"
#include "basictools/CallGuard.h"

#include <limits>
#include <stdexcept>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kMenuButtonName = "Toolbar_MidiConfig_MidiMenu";
constexpr const char* kNameDisplayName = "Toolbar_MidiConfig_ConfigName";
constexpr const char* kSavePopupName = "MidiSavePopup";
constexpr const char* kNameEditorName = "Save MidiConfig Name Editor";
constexpr const char* kOkButtonName = "MidiConfig Save Buttons Ok";
constexpr const char* kCancelButtonName = "MidiConfig Save Buttons Cancel";
constexpr const char* kMessagePopupName = "MessagePopup";
constexpr const char* kSaveTitle = "Save Current Config... ";
constexpr const char* kDefaultConfigName = "Default";
constexpr const char* kEmptyConfigName = "Empty";
constexpr int kNbControllers = 130;
constexpr int kNbChannels = 16;

template <typename Widget>
Widget* FindNamed(DeclarativeUI::SmartComponent& inParent, const std::string& inName)
{
    return dynamic_cast<Widget*>(inParent.GetChild(inName, true));
}
} // namespace

BrevoniToolbarMidiConfig::BrevoniToolbarMidiConfig(const std::string& inTitle, const std::string& inExtension,
                                                   WrapperLib::IMidiLearnManager& ioManager,
                                                   DeclarativeUI::IParameterControllerGenerator* inGenerator)
    : SmartComponent(inTitle), IViewControlled(inGenerator, ioManager.GetMidiAssignmentChangedParamId(), this),
      ISmartComponentListener(inTitle + "_Listener"), mExtension(inExtension), mManager(ioManager)
{
}

BrevoniToolbarMidiConfig::~BrevoniToolbarMidiConfig()
{
    stopTimer();
    for (DeclarativeUI::SmartComponent* component :
         {static_cast<DeclarativeUI::SmartComponent*>(mMenuButton), static_cast<DeclarativeUI::SmartComponent*>(mOkButton),
          static_cast<DeclarativeUI::SmartComponent*>(mCancelButton),
          static_cast<DeclarativeUI::SmartComponent*>(mNameEditor)})
        if (component != nullptr)
            component->RemoveListener(this);
}

BrevoniToolbarMidiConfig* BrevoniToolbarMidiConfig::Create(XMLNode& inElement, const std::string& inTitle,
                                                           DeclarativeUI::UIBuilder& ioBuilder)
{
    const XMLAttribute* extension = GetAttributeNode("extension", &inElement, nullptr);
    return new BrevoniToolbarMidiConfig(
        inTitle, extension != nullptr ? ExpandConstants(extension->value(), ioBuilder.GetContext().mStringConstants) : "",
        *ioBuilder.GetMidiAssignmentManager(), &ioBuilder);
}

void BrevoniToolbarMidiConfig::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("toolbar_midiconfig", [](DeclarativeUI::ComponentCreation& inCreation) {
        return static_cast<DeclarativeUI::SmartComponent*>(
            Create(inCreation.mElement, inCreation.mTitle, inCreation.mBuilder));
    });
}

// ---- After loading ----

void BrevoniToolbarMidiConfig::UpdateAfterChildrenLoading()
{
    mMenuButton = FindNamed<Button>(*this, kMenuButtonName);
    if (mMenuButton != nullptr)
        mMenuButton->AddListener(this);
    mNameDisplay = GetChild(kNameDisplayName, true);
}

void BrevoniToolbarMidiConfig::InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot)
{
    mSavePopup = inRoot->GetChild(kSavePopupName, true);
    if (mSavePopup == nullptr)
        throw std::runtime_error("Mandatory component midiconfig save popup not found");
    mNameEditor = FindNamed<TextBox>(*mSavePopup, kNameEditorName);
    mOkButton = FindNamed<Button>(*mSavePopup, kOkButtonName);
    mCancelButton = FindNamed<Button>(*mSavePopup, kCancelButtonName);
    for (DeclarativeUI::SmartComponent* component :
         {static_cast<DeclarativeUI::SmartComponent*>(mNameEditor), static_cast<DeclarativeUI::SmartComponent*>(mOkButton),
          static_cast<DeclarativeUI::SmartComponent*>(mCancelButton)})
        if (component != nullptr)
            component->AddListener(this);
    mMessagePopup = FindNamed<MessagePopup>(*inRoot, kMessagePopupName);
    if (mMessagePopup == nullptr)
        throw std::runtime_error(std::string("Mandatory component ") + kMessagePopupName + " not found");
    ShowConfigName();
    AnnounceCurrentAssignments();
}

// ---- Events ----

void BrevoniToolbarMidiConfig::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent,
                                                       const juce::MouseEvent& /*inEvent*/)
{
    if (inComponent != nullptr && inComponent == mMenuButton)
        OpenMenu();
    else if (inComponent != nullptr && inComponent == mCancelButton)
    {
        stopTimer();
        CancelSave();
    }
    else if (inComponent != nullptr && inComponent == mOkButton)
    {
        stopTimer();
        ConfirmSave();
    }
    else
    {
        CLog::GetInstance()->LogAssert("gui", "false", CLog::FileName(__FILE__), __LINE__);
        BREVONI_LOG("gui", CLog::kError, "No widgets contains the event");
    }
}

void BrevoniToolbarMidiConfig::OnTextReturnKeyPressed(DeclarativeUI::SmartComponent* inComponent)
{
    if (inComponent != nullptr && inComponent == mNameEditor)
        ConfirmSave();
}

// Escape ends the edit without validating it; Return validates after its own call.
void BrevoniToolbarMidiConfig::OnTextEditionEnded(DeclarativeUI::SmartComponent* inComponent, bool inValidated)
{
    if (!inValidated && inComponent != nullptr && inComponent == mNameEditor)
        CancelSave();
}

void BrevoniToolbarMidiConfig::OnComponentDeleted(DeclarativeUI::SmartComponent* inComponent)
{
    if (inComponent == mMenuButton)
        mMenuButton = nullptr;
    if (inComponent == mOkButton)
        mOkButton = nullptr;
    if (inComponent == mCancelButton)
        mCancelButton = nullptr;
    if (inComponent == mNameEditor)
        mNameEditor = nullptr;
}

void BrevoniToolbarMidiConfig::OnTimer()
{
    stopTimer();
    if (mNameEditor == nullptr)
        return;
    mNameEditor->OpenEditor(true);
    mNameEditor->SetTextActive(true);
    juce::TextEditor& editor = mNameEditor->GetEditor();
    if (editor.isShowing() && editor.getWantsKeyboardFocus())
        editor.grabKeyboardFocus();
}

// ---- Menu ----

juce::PopupMenu BrevoniToolbarMidiConfig::BuildMenu() const
{
    const std::string& current = mManager.GetCurrentMIDIConfigName();
    const bool hasConfigs = mManager.GetMIDIConfigCount() > 0;
    juce::PopupMenu menu;
    menu.addSectionHeader("MIDI Controller Configs");
    menu.addColouredItem(kMenuSave, "Save Current Config... ", juce::Colours::black, true);
    menu.addColouredItem(kMenuDelete, "Delete Current Config", juce::Colours::black,
                         hasConfigs && current != kDefaultConfigName && current != kEmptyConfigName);
    menu.addSeparator();
    menu.addColouredItem(kMenuImport, "Import Config", juce::Colours::black, true);
    menu.addColouredItem(kMenuExport, "Export Current Config", juce::Colours::black, hasConfigs);
    menu.addSeparator();
    const std::vector<std::string> names = mManager.GetMIDIConfigNames();
    for (std::size_t index = 0; index < names.size(); ++index)
    {
        if (index > static_cast<std::size_t>(std::numeric_limits<int>::max() - 1 - kMenuFirstConfig))
        {
            BREVONI_LOG_PLAIN("midi", CLog::kError, "Could not add midi config to the popup");
            continue;
        }
        menu.addItem(kMenuFirstConfig + static_cast<int>(index), names[index], true, names[index] == current);
    }
    return menu;
}

void BrevoniToolbarMidiConfig::OpenMenu()
{
    LogCurrentAssignments();
    juce::PopupMenu::Options options;
    if (mMenuButton != nullptr)
        options = options.withTargetComponent(mMenuButton);
    BuildMenu().showMenuAsync(
        options, CallGuard::Wrap(getName().toStdString(), "Menu choice",
                                 [self = juce::Component::SafePointer<BrevoniToolbarMidiConfig>(this)](int inItem) {
                                     if (self != nullptr)
                                         self->OnMenuItemChosen(inItem);
                                 }));
}

void BrevoniToolbarMidiConfig::LogCurrentAssignments() const
{
    for (int controller = 0; controller < kNbControllers; ++controller)
        for (int channel = 0; channel < kNbChannels; ++channel)
        {
            const WrapperLib::MidiLearnCell cell = mManager.GetUserCell(controller, channel);
            if (cell.IsAssigned())
                BREVONI_LOG_PLAIN("midi", CLog::kNotice,
                                  "[Current midi config] CC" << controller << "-Ch" << channel << ":"
                                                             << mManager.GetParameterName(cell.mParamId));
        }
}

void BrevoniToolbarMidiConfig::OnMenuItemChosen(int inItem)
{
    switch (inItem)
    {
    case kMenuDismissed:
        return;
    case kMenuSave:
        StartSave();
        return;
    case kMenuDelete:
        AskToDeleteCurrentConfig();
        return;
    case kMenuImport:
        LaunchImportChooser();
        return;
    case kMenuExport:
        LaunchExportChooser();
        return;
    default:
        break;
    }
    const std::vector<std::string> names = mManager.GetMIDIConfigNames();
    const auto index = static_cast<std::size_t>(inItem - kMenuFirstConfig);
    if (inItem < kMenuFirstConfig || index >= names.size())
        return;
    AnnounceRemovalOfCurrentAssignments();
    mManager.SetCurrentMIDIConfig(names[index]);
    ShowConfigName();
    AnnounceCurrentAssignments();
}

void BrevoniToolbarMidiConfig::AskToDeleteCurrentConfig()
{
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->Reset();
    mMessagePopup->SetTitle("Delete Current Config");
    mMessagePopup->SetMessage("Are you sure you want to delete this config?");
    mMessagePopup->SetButton(
        0, "Ok",
        [this] {
            AnnounceRemovalOfCurrentAssignments();
            mManager.DeleteMIDIConfig(mManager.GetCurrentMIDIConfigName());
        },
        true);
    mMessagePopup->SetButton(1, "Cancel", {}, true);
    mMessagePopup->SwitchToVisible("");
}

// ---- Files ----

std::string BrevoniToolbarMidiConfig::GetFileWildcard() const
{
    return mExtension.empty() ? std::string("*") : "*." + mExtension;
}

void BrevoniToolbarMidiConfig::LaunchImportChooser()
{
    mFileChooser = std::make_unique<juce::FileChooser>("Import MIDI Configuration File ", juce::File(),
                                                       GetFileWildcard());
    mFileChooser->launchAsync(juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                              CallGuard::Wrap(getName().toStdString(), "File choice",
                                              [self = juce::Component::SafePointer<BrevoniToolbarMidiConfig>(this)](
                                                  const juce::FileChooser& inChooser) {
                                                  if (self != nullptr)
                                                      self->OnImportFileChosen(inChooser.getResult());
                                              }));
}

void BrevoniToolbarMidiConfig::LaunchExportChooser()
{
    const juce::File start = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("MidiConfig");
    mFileChooser = std::make_unique<juce::FileChooser>("Export MIDI Configuration", start, GetFileWildcard());
    mFileChooser->launchAsync(juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                  | juce::FileBrowserComponent::warnAboutOverwriting,
                              CallGuard::Wrap(getName().toStdString(), "File choice",
                                              [self = juce::Component::SafePointer<BrevoniToolbarMidiConfig>(this)](
                                                  const juce::FileChooser& inChooser) {
                                                  if (self != nullptr)
                                                      self->OnExportFileChosen(inChooser.getResult());
                                              }));
}

void BrevoniToolbarMidiConfig::OnImportFileChosen(const juce::File& inFile)
{
    if (inFile != juce::File())
        mManager.ImportMIDIConfigFromFile(inFile.getFullPathName().toStdString());
}

// The file is replaced only once the new one is written whole, so a failed export
// leaves the old file as it was.
void BrevoniToolbarMidiConfig::OnExportFileChosen(const juce::File& inFile)
{
    if (inFile != juce::File())
        mManager.ExportCurrentMIDIConfigOnFile(inFile.getFullPathName().toStdString(),
                                               inFile.getFileNameWithoutExtension().toStdString());
}

// ---- Saving ----

void BrevoniToolbarMidiConfig::StartSave()
{
    if (mSavePopup == nullptr || mNameEditor == nullptr)
        return;
    mSavePopup->SwitchToVisible("");
    mNameEditor->SetTextBoxText(mManager.GetCurrentMIDIConfigName());
    startTimer(kEditorActivationMs);
}

void BrevoniToolbarMidiConfig::ConfirmSave()
{
    if (mSavePopup != nullptr)
        mSavePopup->SwitchToNotVisible("");
    if (mNameEditor == nullptr)
        return;
    const std::string name = mNameEditor->GetEditor().getText().toStdString();
    if (name == kDefaultConfigName || name == kEmptyConfigName)
        ShowSaveMessage("This config name is reserved", false, name);
    else if (mManager.HasMIDIConfig(name))
        ShowSaveMessage("This config name is already in use. Overwrite ?", true, name);
    else
        SaveCurrentConfigAs(name);
}

void BrevoniToolbarMidiConfig::CancelSave()
{
    if (mNameEditor != nullptr)
        mNameEditor->SetTextBoxText("");
    if (mSavePopup != nullptr)
        mSavePopup->SwitchToNotVisible("");
}

void BrevoniToolbarMidiConfig::ShowSaveMessage(const std::string& inMessage, bool inAskToOverwrite,
                                               const std::string& inName)
{
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->Reset();
    mMessagePopup->SetTitle(kSaveTitle);
    mMessagePopup->SetMessage(inMessage);
    if (inAskToOverwrite)
    {
        mMessagePopup->SetButton(0, "Overwrite", [this, inName] { SaveCurrentConfigAs(inName); }, true);
        mMessagePopup->SetButton(1, "Cancel", {}, true);
    }
    else
        mMessagePopup->SetButton(0, "Ok", {}, true);
    mMessagePopup->SwitchToVisible("");
}

void BrevoniToolbarMidiConfig::SaveCurrentConfigAs(const std::string& inName)
{
    mManager.SetCurrentMIDIConfig(mManager.CopyCurrentMIDIConfigAs(inName));
}

void BrevoniToolbarMidiConfig::ShowConfigName()
{
    if (mNameDisplay == nullptr)
        return;
    mNameDisplay->SetText(mManager.GetCurrentMIDIConfigName());
    mNameDisplay->repaint();
}

// ---- Announcements ----

void BrevoniToolbarMidiConfig::AnnounceCurrentAssignments()
{
    for (int controller = 0; controller < kNbControllers; ++controller)
        for (int channel = 0; channel < kNbChannels; ++channel)
        {
            const WrapperLib::MidiLearnCell cell = mManager.GetUserCell(controller, channel);
            if (cell.IsAssigned())
                Announce(cell.mParamId, controller, channel, cell.mMin, cell.mMax, cell.mRelative);
        }
}

// The last record, for no parameter, tells every widget at once that nothing is left.
void BrevoniToolbarMidiConfig::AnnounceRemovalOfCurrentAssignments()
{
    for (int controller = 0; controller < kNbControllers; ++controller)
        for (int channel = 0; channel < kNbChannels; ++channel)
        {
            const WrapperLib::MidiLearnCell cell = mManager.GetUserCell(controller, channel);
            if (cell.IsAssigned())
                Announce(cell.mParamId, -1, -1, 0.0f, 1.0f, false);
        }
    Announce(-1, -1, -1, 0.0f, 1.0f, false);
}

void BrevoniToolbarMidiConfig::Announce(std::int32_t inParamId, std::int32_t inController, std::int32_t inChannel,
                                        float inMin, float inMax, bool inRelative)
{
    MidiLearnRecord record;
    record.mParamId = inParamId;
    record.mController = inController;
    record.mChannel = inChannel;
    record.mMin = inMin;
    record.mMax = inMax;
    record.mRelative = inRelative ? 1 : 0;
    SetDataValue(mManager.GetMidiAssignmentChangedParamId(), &record, sizeof(record), false);
}
} // namespace Brevoni::JuceBrevoniLib
