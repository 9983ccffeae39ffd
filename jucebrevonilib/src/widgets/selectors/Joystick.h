#pragma once

#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "widgets/selectors/JoystickAttributes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
}

// A pad that moves two parameters at once, X (the first bound) and Y (the second),
// drawn as the frame of an n x n picture strip where the (X, Y) point lies; with
// rotate the grid is laid at 45 degrees. Drags move both values relative to where
// they started, a double click recentres both.
class Joystick : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    static constexpr float kSensitivity = 250.0f;
    static constexpr float kFineSensitivity = 4000.0f;

    // Adds the creator of "joystick".
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);
    // The frame count a strip's name carries after its last "_" (pad_25.png: 25);
    // 0 when it carries none.
    static int FrameCountFromName(const std::string& inImage);
    // The 1-based frame of an inFrameCount strip for normalised X and Y.
    static int ComputeFrameIndex(int inFrameCount, bool inRotate, float inX, float inY);

    // Throws CException unless at least two parameters are bound.
    Joystick(const std::string& inName, const JoystickAttributes& inAttributes,
             DeclarativeUI::IParameterControllerGenerator* inGenerator, const ParamIds& inParamIds);

    int GetCurrentFrame() const { return mCurrentFrame; }
    int GetFrameCount() const { return mFrameCount; }
    bool IsRotated() const { return mRotate; }
    const MappingTools::Mapping& GetXMapping() const { return mXMapping; }
    const MappingTools::Mapping& GetYMapping() const { return mYMapping; }

    // juce::Component
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void mouseDoubleClick(const juce::MouseEvent& inEvent) override;
    // SmartComponent
    void PaintComponent(juce::Graphics& inGraphics) override;
    void SetImage(const std::string& inKey) override;
    // IViewControlled
    void ParamChanged(std::uint32_t inId) override;
    std::string GetValueText(std::uint32_t inId) override;
    void AppendParamDisplayInfo(DeclarativeUI::ParamDisplayInfos& outList) override;

    // A drag offset in pixels turned into value units of the pad's axes: Y rises
    // when dragging up; with rotate the offset turns with the grid.
    virtual void TransformOffset(float& ioX, float& ioY) const;

private:
    DeclarativeUI::IParameterController& XParameter();
    DeclarativeUI::IParameterController& YParameter();
    bool IsLearning();
    void UpdateFrame();
    std::string AxisText(const MappingTools::Mapping& inMapping, float inValue) const;
    void LogDrag(const char* inAxis, float inStart, float inValue, float inSensitivity, float inOffset);

    int mFrameCount;
    float mDragStartX = 0.5f;
    float mDragStartY = 0.5f;
    int mCurrentFrame = 1;
    MappingTools::Mapping mXMapping;
    MappingTools::Mapping mYMapping;
    bool mRotate;
};
} // namespace Brevoni::JuceBrevoniLib
