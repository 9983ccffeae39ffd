#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
class SmartComponent;

// Reports when the mouse enters or leaves a component together with all its
// descendants. Moving between the component and a child gives an exit and an enter in
// one burst; the state is applied asynchronously, so such a burst reports nothing.
class MouseEnterGroup
{
public:
    explicit MouseEnterGroup(SmartComponent& inComponent);
    MouseEnterGroup(const MouseEnterGroup&) = delete;
    MouseEnterGroup& operator=(const MouseEnterGroup&) = delete;
    virtual ~MouseEnterGroup();

    virtual void OnMouseEnterGroup(const juce::MouseEvent& /*inEvent*/) {}
    virtual void OnMouseExitGroup(const juce::MouseEvent& /*inEvent*/) {}

private:
    class Helper;

    SmartComponent& mComponent;
    std::unique_ptr<Helper> mHelper;
};
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
