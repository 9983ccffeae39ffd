#pragma once

#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include "basictools/description/UIBuildContext.h"

#include "basictools/XMLTools.h"

#include <array>
#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

struct EnvelopeEditorStyle
{
    std::int32_t mMousePrecision = -1;
    std::int32_t mFineTunePrecision = -5;
    bool mLastLevelLocked = false;
    juce::Colour mLineColour{0u};
};

// A five-segment envelope (start level, three timed segments, a release) from eleven
// parameters, each segment's duration a parameter of its own, so that breakpoints sit
// at cumulative times. Its five handles are dragged relatively: the precision divides
// the mouse movement, a negative one also turning the axes the right way round. Every
// write of a drag is framed by the edit gestures of the picked point's parameters.
class EnvelopeEditor : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    // Parameter positions.
    enum Position : std::int32_t
    {
        kStartLevel = 0,
        kDuration1 = 1,
        kLevel1 = 2,
        kDuration2 = 3,
        kLevel2 = 4,
        kDuration3 = 5,
        kLevel3 = 6,
        kRelease = 7,
        kEndLevel = 8,
        kAlternativeRelease = 9,
        kMode = 10,
        kNbPositions = 11
    };
    // Handles, as picked: P0, P1, P2, P3 and the release end P5.
    static constexpr std::int32_t kNoPoint = -1;
    static constexpr float kSustainWidth = 0.2f;

    // Element "envelopeeditor". Throws CException for a bad description.
    static EnvelopeEditor* Create(XMLNode& inElement, const std::string& inTitle, DeclarativeUI::UIBuilder& ioBuilder);
    static EnvelopeEditorStyle ReadEnvelopeEditorStyle(const XMLNode& inElement, const std::string& inTitle,
                                                       const UIBuildContext& inContext);
    // A drag precision attribute of the element or its style; throws CException for 0.
    static std::int32_t ReadPrecision(const char* inKey, const XMLNode& inElement, const XMLNode* inStyle,
                                      std::int32_t inDefault, const std::string& inTitle,
                                      const UIBuildContext& inContext);

    // Throws CException when fewer than eleven ids are given.
    EnvelopeEditor(const std::string& inName, const EnvelopeEditorStyle& inStyle,
                   DeclarativeUI::IParameterControllerGenerator* inGenerator, const ParamIds& inIds);

    // Picks the nearest handle within 0.1 envelope units (the earlier on a tie) and
    // begins the edit gestures of its parameters.
    bool PickPoint(float inX, float inY);
    void UpdatePoint(std::int32_t inWhich);

    // Envelope units to pixels and mouse pixels to envelope units.
    juce::Point<int> ToPixel(juce::Point<float> inPoint) const;
    juce::Point<float> FromMouse(juce::Point<float> inMouse) const;

    // P0, P1, P2, P3, the sustain end and P5, in envelope units.
    const std::array<juce::Point<float>, 6>& GetPoints() const { return mPoints; }
    std::int32_t GetPickedPoint() const { return mPickedPoint; }

    // IViewControlled
    void ParamChanged(std::uint32_t inId) override;
    // SmartComponent
    void UpdateChildrenBounds() override;
    void PaintComponent(juce::Graphics& inGraphics) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void enablementChanged() override;

private:
    // The parameter positions of a handle: its duration (-1 for P0) and its level.
    static std::array<std::int32_t, 2> PositionsOf(std::int32_t inPoint);
    float Read(std::int32_t inPosition, float inFallback);
    void Write(std::int32_t inPosition, float inValue);
    void ForEachPickedParameter(bool inBegin);
    void UpdatePositions();
    juce::Path MakeLine(bool inClosedFill) const;
    void UpdateAllPoints();

    ParamIds mParamIds;
    std::int32_t mPrecision = -1;
    std::int32_t mMousePrecision;
    std::int32_t mFineTunePrecision;
    juce::Point<float> mPressValue;
    juce::Point<float> mStartValue;
    std::array<float, 4> mDurations{};
    std::array<float, 5> mLevels{};
    std::int32_t mMode = 0;
    std::array<juce::Point<float>, 6> mPoints{};
    juce::Colour mLineColour;
    bool mLastLevelLocked;
    std::int32_t mPickedPoint = kNoPoint;
    std::int32_t mHandleSize = 0;
};
} // namespace Brevoni::JuceBrevoniLib
