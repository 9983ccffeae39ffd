#pragma once

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
class IViewControlled;

// Hears that a value shown by the one bound widget it watches changed.
class IBoundValueWatcher
{
public:
    virtual ~IBoundValueWatcher() = default;
    virtual void OnBoundValueChanged(const IViewControlled& inBinding) = 0;
};

// Lets one watcher follow the values of one bound widget (the one under the pointer,
// whose help is shown) as they arrive, from whichever source, instead of asking for
// them on a timer. The binding is only compared, never called: a watch that outlived
// its widget is harmless. Message thread only.
class BoundValueWatch
{
public:
    // Replaces the watch in place; null for either stops it.
    static void Watch(const IViewControlled* inBinding, IBoundValueWatcher* inWatcher);
    // Stops the watch when inWatcher holds it (a watcher going away).
    static void Stop(const IBoundValueWatcher* inWatcher);
    // Called by the paths that bring a binding a value or show it another entry.
    static void Changed(const IViewControlled& inBinding);

private:
    static const IViewControlled* sBinding;
    static IBoundValueWatcher* sWatcher;
};
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
