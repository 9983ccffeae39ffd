#pragma once

#include <functional>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
// The concert panel as the browser controller and the concert list reach it: at the
// first start it may open the demo concert or turn the older playlists into a concert,
// and a load may first save the current concert.
class IProjectPanel
{
public:
    virtual ~IProjectPanel() = default;
    virtual void LoadDemoProject() = 0;
    // Starts a new, unnamed concert without asking anything.
    virtual void AnnounceNewProject() {}
    // Saves the current concert under a free name made from inName.
    virtual void SaveProjectAs(const std::string& /*inName*/) {}
    // Saves the current concert, asking for a name when it has none, and runs inThen
    // once it is saved; a save the user cancels runs nothing.
    virtual void SaveCurrentProjectThen(std::function<void()> inThen) { inThen(); }
};
} // namespace Brevoni::JuceBrevoniLib
