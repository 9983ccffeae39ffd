#pragma once

namespace Brevoni::JuceBrevoniLib
{
// The concert panel as the browser controller reaches it: at the first start it may
// open the demo concert.
class IProjectPanel
{
public:
    virtual ~IProjectPanel() = default;
    virtual void LoadDemoProject() = 0;
};
} // namespace Brevoni::JuceBrevoniLib
