#pragma once

#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
// What the bundle code needs to know of an instrument's samples manager, whether or
// not that instrument is the one loaded.
struct SamplesManagerDescription
{
    std::vector<std::string> mIndexerParamNames;
    std::vector<std::string> mSampleParamNames;
    std::vector<std::string> mProcessorPathParamNames;
    // Extensions (with the dot) of files that never go into bundles.
    std::vector<std::string> mIgnoredExportExtensions;
    std::string mSamplesFolder;
};
} // namespace Brevoni::JuceBrevoniLib
