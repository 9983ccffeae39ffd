#include "GUI/HostType.h"

#include "basictools/platform/ProcessInfo.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>

namespace Brevoni::WrapperLib
{
namespace
{
struct HostFragment
{
    const char* mFragment;
    bool mInFullPath;
    HostType mType;
};

// Order matters: versioned names come before the bare ones they contain.
constexpr HostFragment kFragments[] = {
    {"Live 6.", false, 1},          {"Live 7.", false, 2},       {"Live 8.", false, 3},
    {"Live ", false, 4},            {"Audition", false, 5},      {"Adobe Premiere", false, 6},
    {"ProTools", false, 12},        {"SONAR 8", true, 10},       {"SONAR", false, 11},
    {"Logic", false, 7},            {"Tracktion 3", true, 38},   {"Tracktion", false, 39},
    {"reaper", false, 20},          {"Cubase4", false, 21},      {"Cubase5", false, 22},
    {"Cubase6", false, 24},         {"Cubase7", false, 25},      {"Cubase", false, 26},
    {"VSTBridgeApp", false, 23},    {"Wavelab 5", true, 31},     {"Wavelab 6", true, 32},
    {"Wavelab 7", true, 33},        {"Wavelab 8", true, 34},     {"Nuendo", true, 30},
    {"Wavelab", false, 35},         {"TestHost", false, 36},     {"rm-host", false, 19},
    {"FL", false, 14},              {"Studio One", true, 37},    {"Digital Performer", true, 13},
    {"VST_Scanner", false, 41},     {"Merging Technologies", true, 18}, {"Sam", false, 16},
    {"Bitwig Studio", false, 9},
};

constexpr HostType kWavelabFirst = 31;
constexpr HostType kWavelabLast = 35;

std::string Lowered(std::string inText)
{
    std::transform(inText.begin(), inText.end(), inText.begin(),
                   [](unsigned char inChar) { return static_cast<char>(std::tolower(inChar)); });
    return inText;
}
} // namespace

HostType GetHostTypeFromPath(const std::string& inFullPath)
{
    const std::string path = Lowered(inFullPath);
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    for (const HostFragment& fragment : kFragments)
    {
        const std::string& haystack = fragment.mInFullPath ? path : name;
        if (haystack.find(Lowered(fragment.mFragment)) != std::string::npos)
            return fragment.mType;
    }
    return 0;
}

HostType GetHostType()
{
    const std::string path = Platform::GetExecutablePath();
    if (path.empty())
        std::fputs("GetHostFullPath failed\n", stderr);
    return GetHostTypeFromPath(path);
}

bool IsWavelabHost(HostType inType)
{
    return inType >= kWavelabFirst && inType <= kWavelabLast;
}
} // namespace Brevoni::WrapperLib
