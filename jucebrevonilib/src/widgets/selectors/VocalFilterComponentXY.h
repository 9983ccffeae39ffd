#pragma once

#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
}

// A round pad for two parameters: the point stays inside the pad's circle, X (the
// first bound) from left to right and Y (the second) from bottom to top. It draws a
// translucent disc from the centre out to the point, and the point.
class VocalFilterComponentXY : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    // The point's diameter at the pad's reference height.
    static constexpr float kPointDiameter = 24.0f;

    // Adds the creator of "vocalfilter".
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    // Throws CException unless at least two parameters are bound.
    VocalFilterComponentXY(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                           const ParamIds& inParamIds);

    // The point, 0..1 from the left and from the top.
    float GetPointX() const { return mX; }
    float GetPointY() const { return mY; }
    // 1 until the children are loaded, then the height against the height at that time.
    float GetPointScale() const;

    // juce::Component
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void visibilityChanged() override;
    // SmartComponent
    void UpdateAfterChildrenLoading() override;
    void PaintComponent(juce::Graphics& inGraphics) override;
    void UpdateChildrenBounds() override;
    // IViewControlled
    void ParamChanged(std::uint32_t inId) override;
    // The pad's own parameters, then those of its parameter-bound children.
    void ResetParameters(bool inNotify) override;

private:
    void Refresh();

    float mX = 0.5f;
    float mY = 0.5f;
    bool mDragging = false;
    int mReferenceHeight = 0;
};
} // namespace Brevoni::JuceBrevoniLib
