#pragma once

#include "basictools/CLog.h"

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace Brevoni::UpdateManager::Testing
{
// Collects the lines the logger writes while it exists. The updater's channels are
// opened down to debug for the whole test process, so that every line is formatted.
class LogCapture : public CLog::Output
{
public:
    LogCapture();
    ~LogCapture() override;

    void Write(const std::string& inLine) override;

    std::vector<std::string> Lines() const;
    bool Contains(const std::string& inText) const;

private:
    mutable std::mutex mMutex;
    std::vector<std::string> mLines;
};

// A folder of its own for the running test, emptied when the test starts.
std::filesystem::path TestFolder();

// Deterministic bytes that differ at every position of a resume window.
std::string MakeContent(std::size_t inSize);

std::string Md5Of(const std::string& inBytes);
std::string ReadFile(const std::filesystem::path& inFile);
void WriteFile(const std::filesystem::path& inFile, const std::string& inBytes);
} // namespace Brevoni::UpdateManager::Testing
