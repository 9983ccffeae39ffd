#pragma once

#include "ParamActions/IProjectModule.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
class IPresetManager;
}

namespace Brevoni::WrapperLib
{
// A concert is a named snapshot of the user's playlists, kept as one zip archive
// "<name>.pdconcert" in the projects folder. The manager saves, loads, deletes,
// imports and exports concerts and keeps the index "project_info.xml", which lists
// them with the time of their last save and names the current one.
//
// Concert names become file names: a name with a path separator, "." or ".." is
// refused, so nothing is ever read, written or removed outside the projects folder.
// Everything runs on the message thread.
class ProjectManager
{
public:
    struct ProjectInfoEntry
    {
        std::string mName;
        std::string mDate;

        bool operator==(const ProjectInfoEntry&) const = default;
    };

    // Told the concert's display name; set by whoever shows it (the editor view) while
    // it exists.
    using NameListener = std::function<void(const std::string&)>;

    static constexpr const char* kExtension = ".pdconcert";
    static constexpr const char* kInfoFileName = "project_info.xml";
    static constexpr const char* kDemoName = "Demo Concert";
    static constexpr const char* kUnsavedName = "New Concert (unsaved)";

    // inPresetManager is not owned and may be null (then the operations that need it
    // answer false).
    ProjectManager(JuceBrevoniLib::IPresetManager* inPresetManager, std::filesystem::path inResourcesFolder);
    ~ProjectManager();
    ProjectManager(const ProjectManager&) = delete;
    ProjectManager& operator=(const ProjectManager&) = delete;

    void AddModule(std::unique_ptr<IProjectModule> inModule);
    void SetNameListener(NameListener inListener) { mNameListener = std::move(inListener); }

    // Empties the live playlists; the new concert has no name until saved. Throws
    // std::runtime_error without a preset browser controller.
    bool New();
    bool SaveProject(const std::string& inName);
    // Does nothing for the current concert unless forced. An unreadable or hostile
    // archive is logged and leaves the live data as it was.
    bool LoadProject(const std::string& inName, bool inForce);
    bool DeleteProject(const std::string& inName);
    // Copies a concert file into the projects folder under a name no concert has yet;
    // it is not loaded.
    bool ImportProject(const std::string& inFile);
    bool ExportProject(const std::string& inName, const std::string& inDestination) const;
    // Loads the shipped demo; the projects folder keeps no copy of it.
    bool LoadDemoProject();
    // Start-up: the current concert named by the index.
    bool ReadProjectInfo();

    std::filesystem::path GetProjectsFolder() const;
    std::filesystem::path GetProjectFilePath(const std::string& inName) const;
    const std::string& GetCurrentName() const { return mCurrentName; }
    const std::string& GetCurrentDate() const { return mCurrentDate; }
    std::vector<ProjectInfoEntry> ReadProjectInfoList() const;

    // Not empty, no path separator, not "." or "..".
    static bool IsValidProjectName(const std::string& inName);

private:
    static bool Exists(const std::filesystem::path& inPath);

    std::filesystem::path GetWorkFolder() const;
    std::filesystem::path GetInfoFilePath() const;
    // The work folder, empty; an empty path when it cannot be made.
    std::filesystem::path CreateTemporaryDirectory();
    void CleanTemporaryDirectory();
    bool ExtractAndRestore(const std::string& inName);
    bool RenameExtractedRoot(const std::filesystem::path& inWorkFolder, const std::string& inName);
    // False when a module's live data could not be replaced (it then keeps its own).
    bool RestoreModules(const std::filesystem::path& inConcertFolder);
    bool IsInsideProjectsFolder(const std::filesystem::path& inPath) const;
    std::string MakeUniqueName(const std::string& inBase) const;

    void UpdateProjectInfo(bool inTouch);
    void AddProjectToInfo(const std::string& inName);
    bool RemoveProjectFromInfo(const std::string& inName);
    bool WriteProjectInfo(const std::vector<ProjectInfoEntry>& inList) const;
    void EmitName(const std::string& inName) const;

    JuceBrevoniLib::IPresetManager* mPresetManager;
    std::vector<std::unique_ptr<IProjectModule>> mModules;
    std::string mCurrentName;
    std::string mCurrentDate;
    std::filesystem::path mResourcesFolder;
    NameListener mNameListener;
};
} // namespace Brevoni::WrapperLib
