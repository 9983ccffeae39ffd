#pragma once

#include "DeclarativeUI/smart/SmartComponent.h"
#include "PresetBrowser/concerts/IProjectPanel.h"
#include "PresetBrowser/concerts/IProjectSaveAs.h"

#include <boost/signals2/signal.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
class IPresetManager;
class MessagePopup;
class ProjectList;
class ProjectSavePopup;
namespace DeclarativeUI
{
class ComponentRegistry;
}

// The concert panel "Project Main Panel": the user creates, saves (also under a new
// name), deletes, loads, imports and exports concerts here. It touches no concert
// file: it checks names, asks its questions in the shared message popup and then
// announces each operation on a signal of the same name as the editor view's slot
// that performs it, keeping the concert list in step. Element "project-panel";
// message thread only.
class ProjectPanel : public DeclarativeUI::SmartComponent, public IProjectPanel, public IProjectSaveAs
{
public:
    static constexpr const char* kExtension = ".pdconcert";
    static constexpr const char* kUnsavedName = "New Concert (unsaved)";
    static constexpr const char* kDemoName = "Demo Concert";
    static constexpr const char* kElementName = "project-panel";

    // Asks for a file to import (inSave false) or to export to, and hands the choice
    // on; an empty file is a cancel.
    using FileChoice = std::function<void(const juce::File&)>;
    using FileChooser = std::function<void(bool inSave, const std::string& inTitle, const std::string& inPattern,
                                           FileChoice inChoice)>;

    ProjectPanel(const std::string& inName, IPresetManager* inPresetManager);
    ~ProjectPanel() override;

    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);
    // Replaces the native choosers (tests).
    void SetFileChooser(FileChooser inChooser) { mFileChooser = std::move(inChooser); }

    // Throws std::runtime_error without "Current Project Text".
    void UpdateAfterChildrenLoading() override;
    // Throws std::runtime_error without "MessagePopup" or "Project List".
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot) override;

    // Empty when there is none, also when "project_info.xml" is unreadable.
    std::string GetCurrentProjectName() const;
    void SaveProject();
    void ShowSaveAsPopup();
    // Throws std::runtime_error without a preset browser controller.
    void SaveProjectAs(const std::string& inName) override;
    void DeleteProject();
    void LoadProject();
    void ImportProject();
    void ExportProject();
    void NewProject();

    // ---- IProjectPanel
    void LoadDemoProject() override;
    void AnnounceNewProject() override { mNewProject(); }
    void SaveCurrentProjectThen(std::function<void()> inThen) override;

private:
    std::string GetSelectedProjectName() const;
    bool HasSeveralProjects() const;
    // Asks whether to save the current concert before closing it; inThen runs after
    // the save or without it.
    void AskToSaveBeforeClosing(std::function<void()> inThen);
    void Load(const std::string& inName);
    // Selects the one concert the operation added, when it added exactly one.
    void SelectAddedProject(const std::vector<std::string>& inBefore);
    void Import(const juce::File& inFile);
    void Export(const juce::File& inFile);
    void ChooseFile(bool inSave, const std::string& inTitle, FileChoice inChoice);
    void HideMessagePopup();

    IPresetManager* mPresetManager;
    DeclarativeUI::SmartComponent* mCurrentProjectText = nullptr;
    MessagePopup* mMessagePopup = nullptr;
    ProjectSavePopup* mSavePopup = nullptr;
    ProjectList* mProjectList = nullptr;
    std::string mFileFilter;
    FileChooser mFileChooser;
    std::unique_ptr<juce::FileChooser> mNativeChooser;
    // What waits for the current concert to be saved under the name the save popup asks.
    std::function<void()> mAfterSave;
    boost::signals2::signal<void()> mSaveProject;
    boost::signals2::signal<void(const std::string&)> mSaveProjectAs;
    boost::signals2::signal<void(const std::string&)> mDeleteProject;
    boost::signals2::signal<void(const std::string&)> mLoadProject;
    boost::signals2::signal<void()> mProjectLoaded;
    boost::signals2::signal<void(const std::string&)> mImportProject;
    boost::signals2::signal<void(const std::string&, const std::string&)> mExportProject;
    boost::signals2::signal<void()> mReloadProject;
    boost::signals2::signal<void()> mNewProject;
};
} // namespace Brevoni::JuceBrevoniLib
