#include "look/DrawableLine.h"

#include "basictools/description/UIBuilderUtils.h"

#include "basictools/CException.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kReaderLocation = "Brevoni::JuceBrevoniLib::DrawableLine::GetDrawableLineAttribute";

// A point stored as a fraction comes back a hair below the whole pixel it was read
// from; such a hair must not cost a pixel.
int ToWholePixel(float inValue)
{
    return Brevoni::TruncateToInt32(static_cast<double>(inValue) + 1.0e-3);
}

std::int32_t RequiredCoordinate(const char* inName, const XMLNode* inElement, const XMLNode* inStyle,
                                const Brevoni::UIBuildContext& inContext, int inLine)
{
    const XMLAttribute* attribute = Brevoni::GetAttributeNode(inName, inElement, inStyle);
    ThrowIfAttributeMissing(attribute, kReaderLocation, inLine, inName, "");
    return Brevoni::EvaluateTruncated(attribute->value(), inContext);
}

// atoi without its undefined overflow.
int ReadWholeNumber(const XMLAttribute* inAttribute)
{
    return Brevoni::TruncateToInt32(static_cast<double>(std::strtoll(inAttribute->value(), nullptr, 10)));
}

// The style is named exactly: lines do not expand constants into the style's name.
const XMLNode* FindLineStyle(const XMLNode* inElement, const Brevoni::UIBuildContext& inContext)
{
    const XMLAttribute* name = inElement->first_attribute("predefined-style");
    if (name == nullptr)
        return nullptr;
    const auto style = inContext.mPredefinedStyles.find(name->value());
    if (style == inContext.mPredefinedStyles.end())
        throw CException(std::string("Style ") + name->value() + " not existing", kReaderLocation, __LINE__);
    return style->second;
}
} // namespace

DrawableLine::DrawableLine(std::string inName)
    : IDrawable(std::move(inName))
{
}

void DrawableLine::SetRelPoints(int inX1, int inX2, int inY1, int inY2)
{
    const float parentWidth = static_cast<float>(mParentBounds.getWidth());
    const float parentHeight = static_cast<float>(mParentBounds.getHeight());
    if (parentWidth == 0.0f || parentHeight == 0.0f)
        throw CException("Parent Bounds should be defined before parsing the line",
                         "Brevoni::JuceBrevoniLib::DrawableLine::SetRelPoints", __LINE__);
    mRelPoints = {static_cast<float>(inX1) / parentWidth, static_cast<float>(inX2) / parentWidth,
                  static_cast<float>(inY1) / parentHeight, static_cast<float>(inY2) / parentHeight};
}

void DrawableLine::Draw(juce::Graphics& inGraphics)
{
    juce::Graphics::ScopedSaveState savedState(inGraphics);
    inGraphics.setColour(mColour);
    const float parentWidth = static_cast<float>(mParentBounds.getWidth());
    const float parentHeight = static_cast<float>(mParentBounds.getHeight());
    const juce::Line<float> line(parentWidth * mRelPoints.mX1, parentHeight * mRelPoints.mY1,
                                 parentWidth * mRelPoints.mX2, parentHeight * mRelPoints.mY2);
    if (mStraight && DrawStraightBar(inGraphics, line))
        return;
    juce::Path path;
    if (mArrow)
        path.addArrow(line, mThickness, parentWidth * mArrowWidth, parentHeight * mArrowLength);
    else
        path.addLineSegment(line, mThickness);
    inGraphics.fillPath(path);
}

// Horizontal and vertical lines as bars of whole pixels, crisp at any thickness;
// false for a slanted line. A bar runs between its points whichever comes first.
bool DrawableLine::DrawStraightBar(juce::Graphics& inGraphics, juce::Line<float> inLine) const
{
    const int halfThickness = Brevoni::TruncateToInt32(std::floor(mThickness / 2.0f));
    const int thickness = Brevoni::TruncateToInt32(std::round(mThickness));
    const float x1 = inLine.getStartX();
    const float x2 = inLine.getEndX();
    const float y1 = inLine.getStartY();
    const float y2 = inLine.getEndY();
    if (y1 == y2 && x1 != x2)
    {
        inGraphics.fillRect(ToWholePixel(std::min(x1, x2)), ToWholePixel(y1) - halfThickness,
                            ToWholePixel(std::abs(x2 - x1)), thickness);
        return true;
    }
    if (x1 == x2)
    {
        inGraphics.fillRect(ToWholePixel(x1) - halfThickness, ToWholePixel(std::min(y1, y2)), thickness,
                            ToWholePixel(std::abs(y2 - y1)));
        return true;
    }
    return false;
}

void DrawableLine::GetDrawableLineAttribute(const XMLNode* inElement, DrawableLine& ioLine,
                                            const Brevoni::UIBuildContext& inContext)
{
    ioLine.CheckParentBounds();
    const XMLNode* style = FindLineStyle(inElement, inContext);
    const std::int32_t x1 = RequiredCoordinate("x1", inElement, style, inContext, __LINE__);
    const std::int32_t x2 = RequiredCoordinate("x2", inElement, style, inContext, __LINE__);
    const std::int32_t y1 = RequiredCoordinate("y1", inElement, style, inContext, __LINE__);
    const std::int32_t y2 = RequiredCoordinate("y2", inElement, style, inContext, __LINE__);
    ioLine.SetRelPoints(x1, x2, y1, y2);

    ioLine.mColour = GetColourAttributeOrDefault("line-color", inElement, style, ioLine.mColour, inContext);
    if (const XMLAttribute* thickness = Brevoni::GetAttributeNode("line-thickness", inElement, style))
    {
        const double value = std::atof(thickness->value());
        if (!std::isfinite(static_cast<float>(value)))
            throw CException("Line " + ioLine.mName + ": line-thickness is not a finite number.", kReaderLocation,
                             __LINE__);
        ioLine.mThickness = static_cast<float>(value);
    }
    const XMLAttribute* arrowWidth = Brevoni::GetAttributeNode("arrow-width", inElement, style);
    const XMLAttribute* arrowLength = Brevoni::GetAttributeNode("arrow-length", inElement, style);
    if (arrowWidth != nullptr && arrowLength != nullptr)
    {
        ioLine.mArrow = true;
        ioLine.mArrowWidth = static_cast<float>(ReadWholeNumber(arrowWidth))
                             / static_cast<float>(ioLine.mParentBounds.getWidth());
        ioLine.mArrowLength = static_cast<float>(ReadWholeNumber(arrowLength))
                              / static_cast<float>(ioLine.mParentBounds.getHeight());
    }
    ioLine.mStraight = Brevoni::GetBoolAttributeOrDefault("straight-line", inElement, style, false, inContext);
}
} // namespace Brevoni::JuceBrevoniLib
