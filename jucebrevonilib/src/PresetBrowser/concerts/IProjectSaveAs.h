#pragma once

#include <string>

namespace Brevoni::JuceBrevoniLib
{
// The concert panel as its save popup reaches it: the popup only collects the name,
// the panel checks it, makes it unique and saves.
class IProjectSaveAs
{
public:
    virtual ~IProjectSaveAs() = default;
    virtual void SaveProjectAs(const std::string& inName) = 0;
};
} // namespace Brevoni::JuceBrevoniLib
