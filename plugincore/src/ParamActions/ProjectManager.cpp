#include "ParamActions/ProjectManager.h"

#include "FolderArchive.h"
#include "Preset/IPresetManager.h"
#include "Preset/PresetData.h"
#include "Preset/PresetDataId.h"
#include "basictools/CLog.h"

#include <algorithm>

namespace Brevoni::WrapperLib
{
namespace fs = std::filesystem;

namespace
{
void RemoveQuietly(const fs::path& inPath)
{
    std::error_code ignored;
    fs::remove_all(inPath, ignored);
}

std::string Now()
{
    return std::to_string(JuceBrevoniLib::GetCurrentTimeInSeconds());
}
} // namespace

// A folder that cannot be read, or a loop of links, answers no rather than throwing
// out of a host's call.
bool ProjectManager::Exists(const fs::path& inPath)
{
    std::error_code error;
    return fs::exists(inPath, error) && !error;
}

ProjectManager::ProjectManager(JuceBrevoniLib::IPresetManager* inPresetManager, fs::path inResourcesFolder)
    : mPresetManager(inPresetManager), mResourcesFolder(std::move(inResourcesFolder))
{
}

ProjectManager::~ProjectManager() = default;

void ProjectManager::AddModule(std::unique_ptr<IProjectModule> inModule)
{
    mModules.push_back(std::move(inModule));
}

bool ProjectManager::IsValidProjectName(const std::string& inName)
{
    return !inName.empty() && JuceBrevoniLib::IsPlainPathPart(inName);
}

fs::path ProjectManager::GetProjectsFolder() const
{
    return mResourcesFolder / "projects";
}

fs::path ProjectManager::GetProjectFilePath(const std::string& inName) const
{
    return GetProjectsFolder() / (inName + kExtension);
}

fs::path ProjectManager::GetWorkFolder() const
{
    return GetProjectsFolder() / "tmp";
}

// ---------------------------------------------------------------- new and save

bool ProjectManager::New()
{
    if (mPresetManager == nullptr)
        return false;
    JuceBrevoniLib::IPlaylistController& playlists =
        mPresetManager->GetPresetBrowserController().GetPlaylistController();
    // The file is written from the database: only once the rows are gone does it hold
    // the empty concert, which the next load of the file then keeps.
    playlists.Clear();
    playlists.DeleteAllPlaylistsFromDatabase();
    playlists.SaveToFile(false);
    playlists.RebuildLiveList();
    mCurrentName.clear();
    mCurrentDate = Now();
    UpdateProjectInfo(false);
    EmitName(kUnsavedName);
    return true;
}

bool ProjectManager::SaveProject(const std::string& inName)
{
    if (!IsValidProjectName(inName))
    {
        BREVONI_LOG_PLAIN("internal", CLog::kError, "Cannot save project: invalid name \"" << inName << "\"");
        return false;
    }
    const fs::path workFolder = CreateTemporaryDirectory();
    if (workFolder.empty())
        return false;
    for (const std::unique_ptr<IProjectModule>& module : mModules)
        module->SaveToFolder(workFolder);
    try
    {
        zip::CompressFolder(GetProjectFilePath(inName).string(), workFolder.string(), inName + kExtension);
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG_PLAIN("internal", CLog::kError, "Cannot save project " << inName << ": " << inError.what());
        CleanTemporaryDirectory();
        return false;
    }
    CleanTemporaryDirectory();
    // Named only once its archive exists, so the current concert is always one on disk.
    mCurrentName = inName;
    EmitName(inName);
    UpdateProjectInfo(true);
    BREVONI_LOG_PLAIN("internal", CLog::kInfo, "Project " << inName << " successfully saved");
    return true;
}

fs::path ProjectManager::CreateTemporaryDirectory()
{
    if (mPresetManager == nullptr)
    {
        BREVONI_LOG_PLAIN("internal", CLog::kError, "PresetManager is null inside ProjectManager");
        return {};
    }
    const fs::path workFolder = GetWorkFolder();
    CleanTemporaryDirectory();
    std::error_code error;
    // A work folder that survived its clean would mix an older save into this one.
    if (fs::exists(workFolder, error) || !fs::create_directories(workFolder, error))
    {
        BREVONI_LOG_PLAIN("internal", CLog::kError,
                          "Cannot create temporary directory to save project files: " << error.message());
        return {};
    }
    return workFolder;
}

void ProjectManager::CleanTemporaryDirectory()
{
    if (mPresetManager == nullptr)
    {
        BREVONI_LOG_PLAIN("internal", CLog::kError, "PresetManager is null inside ProjectManager");
        return;
    }
    std::error_code error;
    fs::remove_all(GetWorkFolder(), error);
    if (error)
        BREVONI_LOG_PLAIN("internal", CLog::kError, "Cannot clean temporary project folder: " << error.message());
}

// ---------------------------------------------------------------- load

bool ProjectManager::LoadProject(const std::string& inName, bool inForce)
{
    if (inName.empty() || (inName == mCurrentName && !inForce))
        return false;
    const fs::path file = GetProjectFilePath(inName);
    if (!IsValidProjectName(inName) || !Exists(file))
    {
        BREVONI_LOG_PLAIN("internal", CLog::kError,
                          "Impossible to load project " << inName << ". File not found: " << file.generic_string());
        return false;
    }
    try
    {
        if (!ExtractAndRestore(inName))
            return false;
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG_PLAIN("internal", CLog::kError, "Impossible to load project " << inName << ": " << inError.what());
        RemoveQuietly(GetWorkFolder());
        return false;
    }
    for (const std::unique_ptr<IProjectModule>& module : mModules)
        module->OnProjectLoaded();
    mCurrentName = inName;
    EmitName(inName);
    UpdateProjectInfo(false);
    BREVONI_LOG_PLAIN("internal", CLog::kInfo, "Project " << inName << " successfully loaded");
    return true;
}

bool ProjectManager::ExtractAndRestore(const std::string& inName)
{
    const fs::path workFolder = GetWorkFolder();
    RemoveQuietly(workFolder);
    // Refuses, before writing anything, entries that would land outside the work folder.
    zip::ExtractArchive(GetProjectFilePath(inName).string(), workFolder.string());
    if (!RenameExtractedRoot(workFolder, inName))
        return false;
    const bool restored = RestoreModules(workFolder / (inName + kExtension));
    RemoveQuietly(workFolder);
    if (!restored)
        BREVONI_LOG_PLAIN("internal", CLog::kError,
                          "Impossible to load project " << inName << ": the live data could not be replaced");
    return restored;
}

bool ProjectManager::RenameExtractedRoot(const fs::path& inWorkFolder, const std::string& inName)
{
    const fs::path expected = inWorkFolder / (inName + kExtension);
    try
    {
        // A concert saved under another name keeps that name as its root folder.
        std::vector<fs::path> otherRoots;
        for (const fs::directory_entry& entry : fs::directory_iterator(inWorkFolder))
            if (entry.path().extension() == kExtension && entry.path() != expected)
                otherRoots.push_back(entry.path());
        for (const fs::path& root : otherRoots)
        {
            fs::remove_all(expected);
            fs::rename(root, expected);
        }
        return true;
    }
    catch (const fs::filesystem_error& inError)
    {
        BREVONI_LOG_PLAIN("internal", CLog::kWarning, "Cannot rename imported project folder: " << inError.what());
        return false;
    }
}

bool ProjectManager::RestoreModules(const fs::path& inConcertFolder)
{
    bool restored = true;
    for (const std::unique_ptr<IProjectModule>& module : mModules)
    {
        const fs::path modulePath = module->GetModulePath();
        const fs::path source = inConcertFolder / modulePath.filename();
        if (modulePath.empty() || !Exists(source))
        {
            BREVONI_LOG_PLAIN("internal", CLog::kWarning,
                              "Error in project openning: " << module->GetArchiveName() << " not found in archive.");
            continue;
        }
        restored = module->RestoreFromFolder(source) && restored;
    }
    return restored;
}

bool ProjectManager::LoadDemoProject()
{
    const fs::path source = GetProjectsFolder() / "reserved" / (std::string(kDemoName) + kExtension);
    const fs::path target = GetProjectFilePath(kDemoName);
    if (!Exists(source) || Exists(target))
    {
        if (Exists(target))
            LoadProject(kDemoName, false);
        return false;
    }
    std::error_code error;
    if (!fs::copy_file(source, target, error))
    {
        BREVONI_LOG_PLAIN("internal", CLog::kError, "Cannot copy the demo concert: " << error.message());
        return false;
    }
    const bool loaded = LoadProject(kDemoName, false);
    fs::remove(target, error);
    return loaded;
}

// ---------------------------------------------------------------- delete, import, export

bool ProjectManager::DeleteProject(const std::string& inName)
{
    if (!IsValidProjectName(inName))
    {
        BREVONI_LOG_PLAIN("internal", CLog::kError, "Cannot delete project " << inName << ": invalid name");
        return false;
    }
    const fs::path file = GetProjectFilePath(inName);
    std::error_code error;
    if (!fs::exists(fs::symlink_status(file, error)))
        return false;
    if (!IsInsideProjectsFolder(file))
    {
        BREVONI_LOG_PLAIN("internal", CLog::kError,
                          "Cannot delete project " << inName << ": outside the projects folder");
        return false;
    }
    fs::remove_all(file, error);
    if (error)
    {
        BREVONI_LOG_PLAIN("internal", CLog::kError, "Cannot delete project " << inName << ": " << error.message());
        return false;
    }
    RemoveProjectFromInfo(inName);
    return true;
}

bool ProjectManager::IsInsideProjectsFolder(const fs::path& inPath) const
{
    std::error_code error;
    const fs::path folder = fs::weakly_canonical(GetProjectsFolder(), error);
    const fs::path parent = fs::weakly_canonical(inPath.parent_path(), error);
    return !error && parent == folder && inPath.filename() != "" && inPath.filename() != "..";
}

bool ProjectManager::ImportProject(const std::string& inFile)
{
    const fs::path file(inFile);
    const std::string base = file.stem().string();
    if (file.extension() != kExtension || file.filename().empty() || !IsValidProjectName(base))
        return false;
    if (mPresetManager == nullptr)
        return false;
    const std::string name = MakeUniqueName(base);
    const fs::path target = GetProjectFilePath(name);
    const fs::path partial = target.string() + ".partial";
    try
    {
        for (const std::string& entry : zip::ListArchiveEntries(inFile))
            if (!zip::IsSafeEntryName(entry))
                throw std::runtime_error("Illegal entry name: " + entry);
        fs::copy_file(file, partial, fs::copy_options::overwrite_existing);
        // Never over another concert: the name was free a moment ago.
        if (Exists(target))
            throw std::runtime_error(target.string() + " already exists");
        fs::rename(partial, target);
    }
    catch (const std::exception& inError)
    {
        RemoveQuietly(partial);
        BREVONI_LOG_PLAIN("internal", CLog::kWarning,
                          "Cannot import project from file " << file.generic_string() << ":" << inError.what());
        return false;
    }
    AddProjectToInfo(name);
    return true;
}

std::string ProjectManager::MakeUniqueName(const std::string& inBase) const
{
    const std::vector<std::string> taken = mPresetManager->GetProjectList();
    const auto isTaken = [&taken](const std::string& inName) {
        return std::find(taken.begin(), taken.end(), inName) != taken.end();
    };
    std::string name = inBase;
    for (int index = 1; isTaken(name); ++index)
        name = inBase + " (" + std::to_string(index) + ")";
    return name;
}

bool ProjectManager::ExportProject(const std::string& inName, const std::string& inDestination) const
{
    const fs::path file = GetProjectFilePath(inName);
    const fs::path destination(inDestination);
    if (!IsValidProjectName(inName) || !Exists(file) || !Exists(destination.parent_path()))
        return false;
    std::error_code error;
    fs::copy_file(file, destination, fs::copy_options::overwrite_existing, error);
    if (error)
    {
        BREVONI_LOG_PLAIN("internal", CLog::kWarning,
                          "Cannot export project " << inName << " to " << inDestination << ": " << error.message());
        return false;
    }
    return true;
}

void ProjectManager::EmitName(const std::string& inName) const
{
    if (mNameListener)
        mNameListener(inName);
}
} // namespace Brevoni::WrapperLib
