#include "PresetBrowser/concerts/ProjectPanel.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "Preset/IPresetManager.h"
#include "PresetBrowser/concerts/CurrentConcertName.h"
#include "PresetBrowser/browser/FileNameCheck.h"
#include "PresetBrowser/concerts/ProjectList.h"
#include "PresetBrowser/concerts/ProjectSavePopup.h"
#include "dialogs/MessagePopup.h"
#include "widgets/text/TextBox.h"

#include "basictools/CLog.h"

#include <algorithm>
#include <stdexcept>

namespace Brevoni::JuceBrevoniLib
{
using DeclarativeUI::SmartComponent;

namespace
{
constexpr const char* kTextName = "Current Project Text";
constexpr const char* kSavePopupName = "ProjectSavePopup";
constexpr const char* kListName = "Project List";

std::string ForwardSlashes(const juce::File& inFile)
{
    return inFile.getFullPathName().replaceCharacter('\\', '/').toStdString();
}

// Only the exact extension counts: the concert folder lists ".pdconcert" files alone.
bool HasConcertExtension(const juce::File& inFile)
{
    const std::string name = inFile.getFileName().toStdString();
    const size_t dot = name.rfind('.');
    return dot != std::string::npos && name.substr(dot) == ProjectPanel::kExtension;
}
} // namespace

ProjectPanel::ProjectPanel(const std::string& inName, IPresetManager* inPresetManager)
    : SmartComponent(inName), mPresetManager(inPresetManager), mFileFilter(std::string("*") + kExtension)
{
    RegisterSignal("SaveProject", &mSaveProject);
    RegisterSignal("SaveProjectAs", &mSaveProjectAs);
    RegisterSignal("DeleteProject", &mDeleteProject);
    RegisterSignal("LoadProject", &mLoadProject);
    RegisterSignal("ProjectLoaded", &mProjectLoaded);
    RegisterSignal("ImportProject", &mImportProject);
    RegisterSignal("ExportProject", &mExportProject);
    RegisterSignal("ReloadProject", &mReloadProject);
    RegisterSignal("NewProject", &mNewProject);
    RegisterSlot<void()>("SaveProject", [this] { SaveProject(); });
    RegisterSlot<void()>("SaveProjectAs", [this] { ShowSaveAsPopup(); });
    RegisterSlot<void()>("DeleteProject", [this] { DeleteProject(); });
    RegisterSlot<void()>("LoadProject", [this] { LoadProject(); });
    RegisterSlot<void()>("ImportProject", [this] { ImportProject(); });
    RegisterSlot<void()>("ExportProject", [this] { ExportProject(); });
    RegisterSlot<void()>("ReloadProject", [this] { mReloadProject(); });
    RegisterSlot<void()>("NewProject", [this] { NewProject(); });
}

ProjectPanel::~ProjectPanel() = default;

void ProjectPanel::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register(kElementName, [](DeclarativeUI::ComponentCreation& ioCreation) -> SmartComponent* {
        return new ProjectPanel(ioCreation.mTitle, ioCreation.mBuilder.GetPresetManager());
    });
}

void ProjectPanel::UpdateAfterChildrenLoading()
{
    mCurrentProjectText = GetChild(kTextName, true);
    if (mCurrentProjectText == nullptr)
        throw std::runtime_error(std::string("Mandatory child component \"") + kTextName +
                                 "\" not found for component " + kElementName);
}

void ProjectPanel::InitAfterAllGUILoaded(SmartComponent* inRoot)
{
    const std::string current = GetCurrentProjectName();
    mCurrentProjectText->SetText(current.empty() ? kUnsavedName : current);
    if (inRoot == nullptr)
        return;
    mSavePopup = dynamic_cast<ProjectSavePopup*>(inRoot->GetChild(kSavePopupName, true));
    if (mSavePopup == nullptr)
        BREVONI_LOG("gui", CLog::kWarning, "Component " << kSavePopupName << " not found, projects are disabled.");
    mMessagePopup = dynamic_cast<MessagePopup*>(inRoot->GetChild("MessagePopup", true));
    if (mMessagePopup == nullptr)
        throw std::runtime_error("Mandatory component MessagePopup not found for component project-panel");
    mProjectList = dynamic_cast<ProjectList*>(inRoot->GetChild(kListName, true));
    if (mProjectList == nullptr)
        throw std::runtime_error(std::string("Mandatory component ") + kListName +
                                 " not found for component project-panel");
}

// ---------------------------------------------------------------- reading

std::string ProjectPanel::GetCurrentProjectName() const
{
    return mPresetManager != nullptr ? ReadCurrentConcertName(mPresetManager->GetProjectInfoFilePath()) : std::string();
}

std::string ProjectPanel::GetSelectedProjectName() const
{
    return mProjectList != nullptr ? mProjectList->GetSelectedProject() : std::string();
}

bool ProjectPanel::HasSeveralProjects() const
{
    return mPresetManager != nullptr && mPresetManager->GetProjectList().size() >= 2;
}

// ---------------------------------------------------------------- questions

namespace
{
struct Answer
{
    std::string mText;
    std::function<void()> mAction;
};

void Ask(MessagePopup* inPopup, const std::string& inTitle, const std::string& inMessage, Answer inYes, Answer inNo)
{
    if (inPopup == nullptr)
        return;
    inPopup->Reset();
    inPopup->SetTitle(inTitle);
    inPopup->SetMessage(inMessage);
    inPopup->SetButton(0, inYes.mText, std::move(inYes.mAction), true);
    inPopup->SetButton(1, inNo.mText, std::move(inNo.mAction), true);
    inPopup->SwitchToVisible("");
}

// The popup may outlive the panel in a tree being torn down.
std::function<void()> Guarded(ProjectPanel* inPanel, std::function<void(ProjectPanel&)> inAction)
{
    return [panel = juce::Component::SafePointer<ProjectPanel>(inPanel), action = std::move(inAction)] {
        if (panel != nullptr)
            action(*panel);
    };
}
} // namespace

void ProjectPanel::HideMessagePopup()
{
    if (mMessagePopup != nullptr)
        mMessagePopup->SwitchToNotVisible("");
}

void ProjectPanel::AskToSaveBeforeClosing(std::function<void()> inThen)
{
    Ask(mMessagePopup, "Warning",
        "Do you want to save changes on concert " + GetCurrentProjectName() + " before closing it ?",
        {"Yes", Guarded(this, [inThen](ProjectPanel& ioPanel) { ioPanel.SaveCurrentProjectThen(inThen); })},
        {"No", inThen});
}

// ---------------------------------------------------------------- saving

void ProjectPanel::SaveProject()
{
    if (!GetCurrentProjectName().empty())
    {
        mSaveProject();
        return;
    }
    BREVONI_LOG("project", CLog::kNotice, "Trying to save a new project. Redirecting to SaveAs.");
    ShowSaveAsPopup();
}

// A concert without a name is saved only once the user has named it: what waits for
// the save runs then, or never when the naming is cancelled.
void ProjectPanel::SaveCurrentProjectThen(std::function<void()> inThen)
{
    if (!GetCurrentProjectName().empty())
    {
        mSaveProject();
        inThen();
        return;
    }
    BREVONI_LOG("project", CLog::kNotice, "Trying to save a new project. Redirecting to SaveAs.");
    ShowSaveAsPopup();
    if (mSavePopup != nullptr)
        mAfterSave = std::move(inThen);
}

void ProjectPanel::ShowSaveAsPopup()
{
    mAfterSave = nullptr;
    if (mSavePopup == nullptr)
        return;
    mSavePopup->GetNameEditor()->ApplyText("");
    mSavePopup->SwitchToVisible("");
    if (mProjectList != nullptr)
        mProjectList->Refresh();
}

void ProjectPanel::SaveProjectAs(const std::string& inName)
{
    // Only the save the popup confirms while it shows is the one a load waits for.
    std::function<void()> afterSave = mSavePopup != nullptr && mSavePopup->isVisible() ? std::move(mAfterSave)
                                                                                       : std::function<void()>();
    mAfterSave = nullptr;
    if (inName.empty())
        return;
    if (mPresetManager == nullptr || !mPresetManager->HasPresetBrowserController())
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    if (!IsValidFileName(inName))
    {
        if (mMessagePopup != nullptr)
        {
            mMessagePopup->Reset();
            mMessagePopup->SetTitle("Action canceled");
            mMessagePopup->SetMessage("This concert name is not allowed");
            mMessagePopup->SwitchToVisible("");
        }
        return;
    }
    const std::vector<std::string> before = mPresetManager->GetProjectList();
    std::string candidate = inName;
    for (int counter = 1; std::find(before.begin(), before.end(), candidate) != before.end(); ++counter)
        candidate = inName + " (" + std::to_string(counter) + ")";
    mSaveProjectAs(candidate);
    SelectAddedProject(before);
    const std::vector<std::string> after = mPresetManager->GetProjectList();
    if (afterSave && std::find(after.begin(), after.end(), candidate) != after.end())
        afterSave();
}

void ProjectPanel::SelectAddedProject(const std::vector<std::string>& inBefore)
{
    const std::vector<std::string> after =
        mPresetManager != nullptr ? mPresetManager->GetProjectList() : std::vector<std::string>{};
    if (mProjectList == nullptr || after.size() != inBefore.size() + 1)
        return;
    const auto differing = std::mismatch(inBefore.begin(), inBefore.end(), after.begin()).second;
    const std::string added = *differing;
    if (added.empty())
        return;
    mProjectList->Refresh();
    mProjectList->SelectProject(added);
}

// ---------------------------------------------------------------- the other operations

void ProjectPanel::DeleteProject()
{
    const std::string name = GetSelectedProjectName();
    if (name.empty())
        return;
    Ask(mMessagePopup, "Warning", "Are you sure you want to delete concert \"" + name + "\" ?",
        {"Delete", Guarded(this,
                           [name](ProjectPanel& ioPanel) {
                               ioPanel.mDeleteProject(name);
                               if (ioPanel.mProjectList != nullptr)
                                   ioPanel.mProjectList->Refresh();
                           })},
        {"Cancel", [] {}});
}

void ProjectPanel::Load(const std::string& inName)
{
    std::function<void()> load = Guarded(this, [inName](ProjectPanel& ioPanel) {
        ioPanel.mLoadProject(inName);
        if (ioPanel.mProjectList != nullptr)
            ioPanel.mProjectList->Refresh();
        ioPanel.mProjectLoaded();
    });
    if (HasSeveralProjects())
        AskToSaveBeforeClosing(std::move(load));
    else
        load();
}

void ProjectPanel::LoadProject()
{
    const std::string name = GetSelectedProjectName();
    if (!name.empty())
        Load(name);
}

void ProjectPanel::LoadDemoProject()
{
    Load(kDemoName);
}

void ProjectPanel::NewProject()
{
    const auto start = Guarded(this, [](ProjectPanel& ioPanel) {
        ioPanel.mNewProject();
        ioPanel.ShowSaveAsPopup();
    });
    if (GetCurrentProjectName().empty() || !HasSeveralProjects())
    {
        start();
        return;
    }
    Ask(mMessagePopup, "Warning",
        "Do you want to save changes on concert " + GetCurrentProjectName() + " before closing it ?",
        {"Yes", Guarded(this,
                        [start](ProjectPanel& ioPanel) {
                            ioPanel.mSaveProject();
                            start();
                        })},
        {"No", start});
}

void ProjectPanel::ChooseFile(bool inSave, const std::string& inTitle, FileChoice inChoice)
{
    const auto choice = [panel = juce::Component::SafePointer<ProjectPanel>(this),
                         inChoice = std::move(inChoice)](const juce::File& inFile) {
        if (panel != nullptr)
            inChoice(inFile);
    };
    if (mFileChooser)
    {
        mFileChooser(inSave, inTitle, mFileFilter, choice);
        return;
    }
    // Modal loops are off: the rest of the operation runs from the chooser's callback.
    mNativeChooser = std::make_unique<juce::FileChooser>(inTitle, juce::File(), mFileFilter);
    const int flags = juce::FileBrowserComponent::canSelectFiles |
                      (inSave ? juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::warnAboutOverwriting
                              : juce::FileBrowserComponent::openMode);
    mNativeChooser->launchAsync(flags, [choice](const juce::FileChooser& inChooser) { choice(inChooser.getResult()); });
}

void ProjectPanel::ImportProject()
{
    ChooseFile(false, "Import Concert", [this](const juce::File& inFile) { Import(inFile); });
}

void ProjectPanel::Import(const juce::File& inFile)
{
    if (inFile == juce::File())
    {
        HideMessagePopup();
        return;
    }
    if (!HasConcertExtension(inFile))
        return;
    const std::vector<std::string> before =
        mPresetManager != nullptr ? mPresetManager->GetProjectList() : std::vector<std::string>{};
    mImportProject(ForwardSlashes(inFile));
    SelectAddedProject(before);
}

void ProjectPanel::ExportProject()
{
    ChooseFile(true, "Export Concert to", [this](const juce::File& inFile) { Export(inFile); });
}

void ProjectPanel::Export(const juce::File& inFile)
{
    if (inFile == juce::File())
    {
        HideMessagePopup();
        return;
    }
    const std::string name = GetSelectedProjectName();
    if (name.empty())
        return;
    const std::string destination = ForwardSlashes(inFile);
    const auto fire =
        Guarded(this, [name, destination](ProjectPanel& ioPanel) { ioPanel.mExportProject(name, destination); });
    if (name != GetCurrentProjectName())
    {
        fire();
        return;
    }
    Ask(mMessagePopup, "Warning", "Do you want to save the project before exporting ?",
        {"Yes", Guarded(this,
                        [fire](ProjectPanel& ioPanel) {
                            ioPanel.SaveProject();
                            fire();
                        })},
        {"No", fire});
}
} // namespace Brevoni::JuceBrevoniLib
