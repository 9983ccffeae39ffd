#pragma once

#include "DeclarativeUI/smart/ISmartComponentListener.h"

#include "basictools/XMLTools.h"

#include <memory>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ActionRegistry;
class SmartComponent;
class UIBuilder;
} // namespace DeclarativeUI
class Slider;

// Paints a row of buttons: a press on one registered child and a sweep over the others
// gives every button crossed the state the press gave the first one. Across a row of
// knobs or faders the press is handed from slider to slider, each jumping to the
// pointer. An action of the UI description, listening to the registered children of
// one parent; message thread only.
class ClickAndDragSelector : public DeclarativeUI::ISmartComponentListener
{
public:
    ClickAndDragSelector(const std::string& inName, juce::Component* inParent);
    ~ClickAndDragSelector() override;
    ClickAndDragSelector(const ClickAndDragSelector&) = delete;
    ClickAndDragSelector& operator=(const ClickAndDragSelector&) = delete;

    static void RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry);
    // Throws CException for a bad description.
    static std::unique_ptr<ClickAndDragSelector> Create(XMLNode& inElement, const std::string& inName,
                                                        DeclarativeUI::UIBuilder& ioBuilder);

    // Throws CException for a child that reports its clicks only at mouse up, since
    // the sweep needs the state of the press.
    void AddChild(DeclarativeUI::SmartComponent& ioChild);

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnComponentMouseUp(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnComponentMouseDrag(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnComponentDeleted(DeclarativeUI::SmartComponent* inComponent) override;

    float GetTargetValue() const { return mTargetValue; }
    const std::vector<DeclarativeUI::SmartComponent*>& GetChildren() const { return mChildren; }

private:
    void SweepButtons(DeclarativeUI::SmartComponent& inPressed, juce::Point<int> inPoint);
    void SweepSliders(Slider& ioPressed, const juce::MouseEvent& inEvent, juce::Point<int> inPoint);
    Slider* SliderAt(juce::Point<int> inPoint) const;
    Slider* SliderInRow(const Slider& inPressed, const juce::MouseEvent& inEvent) const;
    void ForwardPress(Slider& ioTarget, const juce::MouseEvent& inEvent);
    void CloseForwardedGesture();
    void StopListening(const DeclarativeUI::SmartComponent* inExcept);

    juce::Component* mParent;
    std::vector<DeclarativeUI::SmartComponent*> mChildren;
    bool mSliderMode = false;
    float mTargetValue = -1.0f;
    Slider* mLastSlider = nullptr;
    // The slider whose forwarded press opened an edit gesture that is still open.
    Slider* mForwardedSlider = nullptr;
};
} // namespace Brevoni::JuceBrevoniLib
