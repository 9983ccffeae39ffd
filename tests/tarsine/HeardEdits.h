#pragma once
// What the test host printed of the gestures it received from the plug-in, one line
// "host event: KIND PARAMETER [VALUE]" each, read back per parameter.
#include "ProcessRunner.h"

#include <sstream>
#include <string>
#include <vector>

namespace TarsineTest
{
// What the host heard of one parameter, in order: "begin", "edit VALUE", "end".
struct HeardEdit
{
    std::string mKind;
    float mValue = 0.0f;
};

inline std::vector<HeardEdit> HeardEditsOf(const ProcessResult& inResult, const std::string& inParameter)
{
    std::vector<HeardEdit> edits;
    std::istringstream lines(inResult.mOutput);
    std::string line;
    for (const std::string prefix = "host event: "; std::getline(lines, line);)
    {
        if (line.rfind(prefix, 0) != 0)
            continue;
        std::istringstream words(line.substr(prefix.size()));
        HeardEdit edit;
        std::string parameter;
        words >> edit.mKind;
        std::getline(words >> std::ws, parameter);
        if (edit.mKind == "edit")
        {
            const size_t last = parameter.rfind(' ');
            edit.mValue = std::stof(parameter.substr(last + 1));
            parameter.resize(last);
        }
        if (parameter == inParameter)
            edits.push_back(edit);
    }
    return edits;
}
} // namespace TarsineTest
