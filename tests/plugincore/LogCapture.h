#pragma once

#include "basictools/CLog.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
// Collects the lines the logger writes while it lives.
class LogCapture : public CLog::Output
{
public:
    LogCapture() { CLog::GetInstance()->mOutput = this; }
    ~LogCapture() override { CLog::GetInstance()->mOutput = nullptr; }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(const std::string& inLine) override { mLines.push_back(inLine); }

    bool Contains(const std::string& inText) const
    {
        return std::any_of(mLines.begin(), mLines.end(),
                           [&inText](const std::string& inLine) { return inLine.find(inText) != std::string::npos; });
    }
    bool IsEmpty() const { return mLines.empty(); }
    void Clear() { mLines.clear(); }
    const std::vector<std::string>& GetLines() const { return mLines; }

private:
    std::vector<std::string> mLines;
};
} // namespace Brevoni::WrapperLib::Testing
