#pragma once

#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class IParameterController;
}

// The edit gestures a point drag has opened: a parameter's gesture begins just before
// its first write and every open one ends together at mouse-up, so that a host records
// and groups the drag's automation whatever the drag ends up writing.
class EditGestureSet
{
public:
    EditGestureSet() = default;
    EditGestureSet(const EditGestureSet&) = delete;
    EditGestureSet& operator=(const EditGestureSet&) = delete;
    ~EditGestureSet() = default;

    // Begins the controller's gesture unless this drag began it already.
    void Open(DeclarativeUI::IParameterController& ioController);
    // Ends every open gesture in the order they were begun.
    void CloseAll();

private:
    std::vector<DeclarativeUI::IParameterController*> mOpen;
};
} // namespace Brevoni::JuceBrevoniLib
