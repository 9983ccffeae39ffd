#pragma once

#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include <boost/signals2/signal.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
// A panel component with a recording slot of every signature the actions forward
// to: each call is written "Slot(arguments)" in order. The slots are "Void", "Int",
// "IntInt", "String", "StringString", "StringInt", "Double" and "DoubleInt"; its
// signal "Changed" (void) fires when a test fires it. Element "slot_probe".
class SlotProbe : public JuceBrevoniLib::DeclarativeUI::SmartComponent
{
public:
    explicit SlotProbe(const std::string& inName);

    // What was called since the last call.
    std::vector<std::string> Take();

    std::vector<std::string> mCalls;
    boost::signals2::signal<void()> mChanged;
};

// The mouse gestures a component received and, for each drag, whether the
// component was in front of its siblings then.
class MouseRecorder : public JuceBrevoniLib::DeclarativeUI::ISmartComponentListener
{
public:
    MouseRecorder()
        : ISmartComponentListener("MouseRecorder")
    {
    }
    ~MouseRecorder() override;
    MouseRecorder(const MouseRecorder&) = delete;
    MouseRecorder& operator=(const MouseRecorder&) = delete;

    void Listen(JuceBrevoniLib::DeclarativeUI::SmartComponent& ioComponent);

    void onSmartComponentClicked(JuceBrevoniLib::DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void OnComponentMouseDown(JuceBrevoniLib::DeclarativeUI::SmartComponent* inComponent,
                              const juce::MouseEvent&) override;
    void OnComponentMouseUp(JuceBrevoniLib::DeclarativeUI::SmartComponent* inComponent,
                            const juce::MouseEvent&) override;
    void OnComponentMouseDrag(JuceBrevoniLib::DeclarativeUI::SmartComponent* inComponent,
                              const juce::MouseEvent&) override;
    void OnComponentDeleted(JuceBrevoniLib::DeclarativeUI::SmartComponent* inComponent) override;

    // "down Name", "up Name", "drag Name front" or "drag Name behind".
    std::vector<std::string> mEvents;

private:
    std::vector<JuceBrevoniLib::DeclarativeUI::SmartComponent*> mComponents;
};
} // namespace Brevoni::WrapperLib::Testing
