#pragma once

#include "actions/tutorial/Tuto.h"

#include "basictools/description/UIBuildContext.h"

#include "basictools/XMLTools.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
// Reads the tutorial files a "tuto_action" element lists into steps: "set" elements
// fill the step the next "screen" completes, "set_on_close" what closing applies,
// "loadpreset" the preset the tutorial starts with. Faults of a file's content throw
// CException; a file that cannot be read keeps its place with no steps.
class TutoReader
{
public:
    TutoReader(const std::string& inTitle, UIBuildContext& ioContext);

    // The resources folder, "/" and each "path" of the element's "tuto" children.
    std::vector<std::string> ReadPaths(const XMLNode& inElement) const;
    // One tutorial per path, in order; every parameter met is appended to ioIds.
    std::vector<Tuto> ReadTutos(const std::vector<std::string>& inPaths, std::vector<std::uint32_t>& ioIds) const;
    void ReadSet(XMLNode& inNode, TutoSet& outSet, std::vector<std::uint32_t>& ioIds) const;
    void ReadScreen(XMLNode& inNode, TutoScreen& outScreen, std::vector<std::uint32_t>& ioIds) const;

    // Throws CException for a text that names no trigger.
    static int TriggerOf(const std::string& inText);

private:
    Tuto ReadTuto(const std::string& inPath, std::vector<std::uint32_t>& ioIds) const;
    void ReadChildren(XMLNode& inRoot, Tuto& ioTuto, std::vector<std::uint32_t>& ioIds) const;
    bool IsSkipped(const XMLNode& inScreen) const;

    std::string mTitle;
    UIBuildContext& mContext;
};
} // namespace Brevoni::JuceBrevoniLib
