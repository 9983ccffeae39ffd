#pragma once

#include "DeclarativeUI/smart/GuardedTimer.h"
#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "widgets/editing/EditGestureSet.h"

#include "basictools/description/UIBuildContext.h"

#include "basictools/XMLTools.h"

#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
class IParameterControllerGenerator;
} // namespace DeclarativeUI

// A touch strip bound to one parameter that rests at 0.5: a press marks a reference
// point, dragging sideways moves the parameter around 0.5 relative to it, and the
// release brings it back to 0.5. The marker image shows where the value is for one
// second after each change. Message thread only.
class Ribbon : public DeclarativeUI::SmartComponent,
               public DeclarativeUI::IViewControlled,
               public DeclarativeUI::GuardedTimer
{
public:
    static constexpr int kMarkerShownMs = 1000;
    static constexpr float kRestValue = 0.5f;

    // Element "ribbon". Throws CException for a bad description.
    static Ribbon* Create(XMLNode& inElement, const std::string& inTitle, Brevoni::UIBuildContext& ioContext,
                          DeclarativeUI::IParameterControllerGenerator* inGenerator);
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    Ribbon(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
           std::uint32_t inParamId);
    ~Ribbon() override;

    bool IsMarkerShown() const { return mShown; }
    // The marker's left edge for the parameter's current value.
    int GetMarkerX();

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void PaintComponent(juce::Graphics& inGraphics) override;
    void ParamChanged(std::uint32_t inId) override;
    void OnTimer() override;

private:
    // The travel of the marker's left edge.
    int GetTravel();
    // The x the value 0.5 stands at.
    int GetReference();
    void WriteValue(float inValue);

    bool mShown = false;
    int mPressOffset = -1;
    EditGestureSet mGestures;
};
} // namespace Brevoni::JuceBrevoniLib
