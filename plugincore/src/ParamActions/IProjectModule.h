#pragma once

#include <filesystem>
#include <string>

namespace Brevoni::WrapperLib
{
// One part of the live data that a concert carries: a folder (copied as a whole
// tree) or a single file. Saving copies it into the concert's work folder; loading
// copies the archived part back over the live data.
class IProjectModule
{
public:
    explicit IProjectModule(std::filesystem::path inResourcesFolder);
    virtual ~IProjectModule() = default;
    IProjectModule(const IProjectModule&) = delete;
    IProjectModule& operator=(const IProjectModule&) = delete;

    // After every module of a concert has been restored.
    virtual void OnProjectLoaded() = 0;
    // Brings the module's state on disk up to date before it is copied.
    virtual void PrepareForSave(const std::filesystem::path& inWorkFolder) = 0;
    // The live folder or file the module contributes.
    virtual std::filesystem::path GetModulePath() const = 0;
    // The name a file module is stored under; unused for folders.
    virtual std::string GetArchiveName() const = 0;

    // Problems are logged; the save goes on with the other modules.
    void SaveToFolder(const std::filesystem::path& inWorkFolder);
    // Replaces the live data by inSource. A folder is copied beside the live one and
    // swapped in only once the copy proved identical, so a failed copy leaves the
    // live data as it was. False (logged) when the live data was kept.
    bool RestoreFromFolder(const std::filesystem::path& inSource);

protected:
    const std::filesystem::path& GetResourcesFolder() const { return mResourcesFolder; }

private:
    bool RestoreFolder(const std::filesystem::path& inSource, const std::filesystem::path& inLive);
    bool RestoreFile(const std::filesystem::path& inSource, const std::filesystem::path& inLive);

    std::filesystem::path mResourcesFolder;
};
} // namespace Brevoni::WrapperLib
