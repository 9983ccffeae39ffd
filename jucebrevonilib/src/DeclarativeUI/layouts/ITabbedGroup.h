#pragma once

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
class Signals;

// A group of pages of which one shows at a time, as a layout that follows it sees
// it: the layout resizes once the group's change of page has finished.
class ITabbedGroup
{
public:
    virtual ~ITabbedGroup() = default;
    // Where the group sends "ChangeFinishedForComponent".
    virtual Signals& GetGroupSignals() = 0;
};
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
