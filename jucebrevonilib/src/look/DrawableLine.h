#pragma once

#include "look/AColour.h"
#include "look/IDrawable.h"

#include "basictools/description/UIBuildContext.h"

#include "basictools/XMLTools.h"

#include <string>

namespace Brevoni::JuceBrevoniLib
{
// A line or an arrow between two points given as fractions of the parent's size.
class DrawableLine : public IDrawable
{
public:
    explicit DrawableLine(std::string inName);
    ~DrawableLine() override = default;

    void Draw(juce::Graphics& inGraphics) override;

    // Pixels inside the parent; throws when the parent has no size.
    void SetRelPoints(int inX1, int inX2, int inY1, int inY2);

    // Reads a "line" element; the parent's size must be set.
    static void GetDrawableLineAttribute(const XMLNode* inElement, DrawableLine& ioLine,
                                         const Brevoni::UIBuildContext& inContext);

protected:
    struct RelativePoints
    {
        float mX1 = 0.0f;
        float mX2 = 0.0f;
        float mY1 = 0.0f;
        float mY2 = 0.0f;
    };

    RelativePoints mRelPoints;
    // Pixels.
    float mThickness = 1.0f;
    juce::Colour mColour{kUnsetColour};
    // The head sits at the second point.
    bool mArrow = false;
    // Horizontal and vertical lines become bars of whole pixels.
    bool mStraight = false;
    float mArrowWidth = 0.0f;
    float mArrowLength = 0.0f;

private:
    bool DrawStraightBar(juce::Graphics& inGraphics, juce::Line<float> inLine) const;
};
} // namespace Brevoni::JuceBrevoniLib
