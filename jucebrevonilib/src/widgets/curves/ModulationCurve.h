#pragma once

#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include "basictools/description/UIBuildContext.h"

#include "basictools/XMLTools.h"

#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

struct ModulationCurveStyle
{
    juce::Colour mLineColour{0u};
    juce::Colour mArrowColour{0u};
    juce::Colour mBackgroundColour{0u};
};

// A response curve on a small pair of axes: a quadratic curve from a start level on the
// left edge, bent by a free middle point, to an end level on the right edge, from four
// parameters. A press near a point moves it under the mouse at once, then the drag
// carries it one to one; the writes sit inside the point's edit gestures.
class ModulationCurve : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    enum Point : std::int32_t
    {
        kNoPoint = -1,
        kStart = 1,
        kMiddle = 2,
        kEnd = 3
    };
    static constexpr std::size_t kNbParameters = 4;

    // Element "modulation-curve". Throws CException for a bad description.
    static ModulationCurve* Create(XMLNode& inElement, const std::string& inTitle, DeclarativeUI::UIBuilder& ioBuilder);
    static ModulationCurveStyle ReadModulationCurveStyle(const XMLNode& inElement, const UIBuildContext& inContext);

    // Throws CException when fewer than four ids are given.
    ModulationCurve(const std::string& inName, const ModulationCurveStyle& inStyle,
                    DeclarativeUI::IParameterControllerGenerator* inGenerator, const ParamIds& inIds);

    void UpdatePoint(std::int32_t inPoint);
    juce::Point<int> ToPixel(juce::Point<float> inPoint) const;
    juce::Point<float> FromMouse(juce::Point<float> inMouse) const;
    // The curve as drawn, in pixels, from the start point to the end point.
    juce::Path MakeCurve() const;

    float GetStartLevel() const { return mStartLevel; }
    juce::Point<float> GetMiddlePoint() const { return mMiddlePoint; }
    float GetEndLevel() const { return mEndLevel; }
    std::int32_t GetPickedPoint() const { return mPickedPoint; }

    // IViewControlled
    void ParamChanged(std::uint32_t inId) override;
    // SmartComponent
    void PaintComponent(juce::Graphics& inGraphics) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void enablementChanged() override;

private:
    std::int32_t Nearest(juce::Point<float> inMouse) const;
    void SetGestures(bool inBegin);
    // Writes the picked point at a position: its level, or both coordinates for the middle.
    void WritePicked(juce::Point<float> inPosition);

    ParamIds mParamIds;
    juce::Point<float> mPressValue;
    juce::Point<float> mStartValue;
    float mStartLevel = 0.0f;
    juce::Point<float> mMiddlePoint;
    float mEndLevel = 0.0f;
    std::int32_t mPickedPoint = kNoPoint;
    juce::Colour mLineColour;
    juce::Colour mArrowColour;
    juce::Colour mBackgroundColour;
};
} // namespace Brevoni::JuceBrevoniLib
