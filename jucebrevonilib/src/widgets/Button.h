#pragma once

#include "DeclarativeUI/SmartComponent.h"

#include <string>

namespace Brevoni::JuceBrevoniLib
{
// A smart component with a toggle state. A toggle button flips its state on a
// click before its listeners hear of the click, so that a tabbed group reads the
// new state.
class Button : public DeclarativeUI::SmartComponent
{
public:
    Button(const std::string& inTitle, bool inToggle);

    void mouseUp(const juce::MouseEvent& inEvent) override;

    // Listeners hear of a change only, never of a state set again.
    virtual void SetToggleState(bool inState);
    bool GetToggleState() const { return mToggleState; }
    bool IsToggle() const { return mToggle; }

private:
    bool mToggle;
    bool mToggleState = false;
};
} // namespace Brevoni::JuceBrevoniLib
