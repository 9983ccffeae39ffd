#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class SmartComponent;
}

// Keeps the filter lists and their titles of the browser's scrolling column where the
// description places them, or lower when a list above has grown into their place
// with its values, and makes the column as tall as what it holds: its viewport then
// scrolls to the last value, at every panel size. Hidden children push nothing down.
// Message thread only.
class FilterColumnStack : private juce::ComponentListener
{
public:
    FilterColumnStack() = default;
    ~FilterColumnStack() override;
    FilterColumnStack(const FilterColumnStack&) = delete;
    FilterColumnStack& operator=(const FilterColumnStack&) = delete;

    // Takes the placement of the column's children over from the column.
    void Attach(DeclarativeUI::SmartComponent& ioColumn);
    void Restack();

private:
    void Detach();
    void componentMovedOrResized(juce::Component& inComponent, bool inWasMoved, bool inWasResized) override;
    void componentVisibilityChanged(juce::Component& inComponent) override;

    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mColumn;
    // In the description's order from top to bottom.
    std::vector<juce::Component::SafePointer<DeclarativeUI::SmartComponent>> mChildren;
    bool mStacking = false;
};
} // namespace Brevoni::JuceBrevoniLib
