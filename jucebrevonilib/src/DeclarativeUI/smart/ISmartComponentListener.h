#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
class SmartComponent;

// Observes smart components: clicks, mouse movement, size, position, visibility and
// deletion. A component never owns its listeners; a listener that dies first must
// remove itself from every component it watches.
class ISmartComponentListener
{
public:
    explicit ISmartComponentListener(std::string inName) : mListenerName(std::move(inName)) {}
    virtual ~ISmartComponentListener() = default;

    virtual void onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent& inEvent) = 0;
    virtual void OnComponentDoubleClick(SmartComponent*, const juce::MouseEvent&) {}
    virtual void OnComponentMouseEnter(SmartComponent*, const juce::MouseEvent&) {}
    virtual void OnComponentMouseExit(SmartComponent*, const juce::MouseEvent&) {}
    virtual void OnComponentMouseDown(SmartComponent*, const juce::MouseEvent&) {}
    virtual void OnComponentMouseUp(SmartComponent*, const juce::MouseEvent&) {}
    virtual void OnComponentMouseDrag(SmartComponent*, const juce::MouseEvent&) {}
    virtual void OnComponentMouseMove(SmartComponent*, const juce::MouseEvent&) {}
    virtual void OnButtonStateChanged(SmartComponent*) {}
    virtual void OnTextValueChanged(SmartComponent*) {}
    virtual void OnTextEditionEnded(SmartComponent*, bool /*inValidated*/) {}
    virtual void OnTextReturnKeyPressed(SmartComponent*) {}
    virtual void OnComponentNotification(SmartComponent*) {}
    virtual void OnComponentResized(SmartComponent*) {}
    virtual void OnComponentGeometryNotification(SmartComponent*) {}
    virtual void OnComponentMoved(SmartComponent*) {}
    // False vetoes the change.
    virtual bool OnComponentVisibilityChanging(SmartComponent*, bool /*inVisible*/) { return true; }
    virtual void OnComponentShowingChanged(SmartComponent*, bool /*inShowing*/) {}
    virtual void OnComponentDeleted(SmartComponent*) {}
    // Actions get their after-loading call through here.
    virtual void InitAfterAllGUILoaded() {}

    const std::string& GetListenerName() const { return mListenerName; }

private:
    std::string mListenerName;
};
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
