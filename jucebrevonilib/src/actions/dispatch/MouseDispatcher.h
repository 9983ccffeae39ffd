#pragma once

#include "DeclarativeUI/smart/ISmartComponentListener.h"

#include "basictools/XMLTools.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ActionRegistry;
class UIBuilder;
} // namespace DeclarativeUI

// Lets a mask lying over other components pass the mouse on to them: presses,
// releases and drags of the left button go to one set of targets, those of the right
// button to the other. A dragged target comes to the front for its drag event, and
// the mask goes back on top right after, so it keeps catching the mouse. An action
// of the UI description; message thread only.
class MouseDispatcher : public DeclarativeUI::ISmartComponentListener
{
public:
    // Throws CException for every fault of the element.
    static std::unique_ptr<MouseDispatcher> Create(XMLNode& inElement, const std::string& inTitle,
                                                   DeclarativeUI::UIBuilder& ioBuilder);
    static void RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry);

    MouseDispatcher(const std::string& inTitle, DeclarativeUI::SmartComponent& ioMask);
    ~MouseDispatcher() override;
    MouseDispatcher(const MouseDispatcher&) = delete;
    MouseDispatcher& operator=(const MouseDispatcher&) = delete;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnComponentMouseUp(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnComponentMouseDrag(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnComponentDeleted(DeclarativeUI::SmartComponent* inComponent) override;

private:
    struct Target
    {
        juce::Component::SafePointer<DeclarativeUI::SmartComponent> mComponent;
        bool mRightButton;
    };
    enum class Gesture
    {
        Press,
        Release,
        Drag
    };

    void GetDispatcherTargets(XMLNode& inElement, DeclarativeUI::UIBuilder& ioBuilder);
    void Dispatch(const juce::MouseEvent& inEvent, Gesture inGesture);
    void Send(DeclarativeUI::SmartComponent& ioTarget, const juce::MouseEvent& inEvent, Gesture inGesture);

    DeclarativeUI::SmartComponent* mMask;
    std::vector<Target> mTargets;
};
} // namespace Brevoni::JuceBrevoniLib
