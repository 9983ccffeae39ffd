#pragma once

#include "basictools/CSingleton.h"

#include <mutex>
#include <string>
#include <vector>

namespace Brevoni
{
// Finds the module's files without a configured path: a fixed, ordered list of
// folders derived from where the module lies (first the Contents/Resources folder of
// the VST3 bundle holding it, so that a bundle copied anywhere finds its own files),
// from the working-copy layout used during development and from the product's folder
// under ProgramData. Every folder held here ends with "/" (the empty entry stands for
// the working directory).
class Resources : public CSingleton<Resources>
{
public:
    // For tools and tests that describe the module instead of asking the platform.
    Resources(const std::string& inModulePath, const std::string& inProgramDataPath);

    // True and the folder holding inName (which may be a relative sub-path); the
    // resources folder is tried first, then the search list in order. A file found
    // nowhere is logged with every path tried, as a warning when inWarnIfMissing.
    bool FindFile(const std::string& inName, std::string& outFolder, bool inWarnIfMissing);
    // FindFile for libraries the module loads and runs: only absolute folders are
    // searched, so that code never comes from the host's working directory (the
    // empty entry, or a relative resources folder).
    bool FindCodeFile(const std::string& inName, std::string& outFolder);

    // Makes the folder the first search entry (moving it when already listed) and the
    // resources folder.
    void AddNewResourcesPath(const std::string& inFolder);
    void SetResourcesFolder(const std::string& inFolder);
    std::string GetResourcesFolder() const;
    // Without the log line GetResourcesFolder writes while none is set.
    bool HasResourcesFolder() const;

    const std::string& GetProgramDataPath() const { return mProgramDataPath; }
    const std::string& GetProductName() const { return mProductName; }
    // The product's folder under ProgramData: ProgramData/Brevoni/<product>/. What the
    // user writes (preferences, MIDI assignments, concerts) goes there, never into the
    // resources folder, which may be a read-only bundle.
    std::string GetProductFolder() const;
    std::vector<std::string> GetSearchList();

private:
    friend class CSingleton<Resources>;
    Resources();

    // Built on first use; the caller holds mMutex.
    void BuildSearchListIfEmpty();
    bool FindFileIn(const std::string& inName, std::string& outFolder, bool inWarnIfMissing, bool inAbsoluteOnly);

    std::string mModulePath;
    std::string mProgramDataPath;
    std::string mProductName;
    std::vector<std::string> mSearchList;
    std::string mResourcesFolder;
    // The host may initialise the processor and the controller on different threads.
    mutable std::mutex mMutex;
};

// Full path of the module file that holds this code (the shared library it is linked
// into, or the program).
std::string GetDyLibFullPath();

// The folder of inPath, or the folder above it when that folder is named "data";
// answers whether it went up.
bool GetFolderAboveDataFolder(const std::string& inPath, std::string& outFolder);
} // namespace Brevoni
