#include "widgets/envelopes/IMultiPointEnvelopeEditor.h"

#include "look/ALookAndFeel.h"
#include "widgets/envelopes/BendableSegment.h"
#include "widgets/envelopes/CurvedSegment.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <optional>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
// Below this a bend is drawn straight.
constexpr float kMinimumBend = 0.0001f;
// The path runs this far past both edges, so that its stroke never ends in view.
constexpr float kOverhang = 5.0f;
constexpr float kStrokeThickness = 3.0f;
constexpr float kGlowWidth = 24.0f;
constexpr float kCentreLineAlpha = 0.2f;
constexpr float kPrettyFillDepth = 0.9f;
constexpr int kPointBaseSize = 64;

// Walks the elements of a path and keeps those between two columns, cutting the
// lines that cross them.
class VisiblePathBuilder
{
public:
    VisiblePathBuilder(float inLeft, float inRight) : mLeft(inLeft), mRight(inRight) {}

    // False once the walk has passed the right column.
    bool Add(const juce::Path::Iterator& inElement)
    {
        using Type = juce::Path::Iterator::PathElementType;
        const juce::Point<float> end{inElement.x1, inElement.y1};
        switch (inElement.elementType)
        {
        case Type::startNewSubPath:
            if (end.x < mRight)
            {
                mPrevious = end;
                if (end.x >= mLeft)
                    Start(end);
            }
            return true;
        case Type::lineTo:
            return AddLine(end);
        case Type::closePath:
            if (mOpen)
                mPath.closeSubPath();
            mOpen = false;
            return true;
        default:
            return true;
        }
    }

    // Closes the copy down to its base line past the right column; unchanged when
    // nothing is open.
    juce::Path Finish(float inBaseY)
    {
        if (mOpen)
        {
            mPath.lineTo(mRight + kOverhang, mLast.y);
            mPath.lineTo(mRight + kOverhang, inBaseY);
        }
        return mPath;
    }

    void Start(juce::Point<float> inPoint)
    {
        mPath.startNewSubPath(inPoint);
        mLast = inPoint;
        mOpen = true;
    }

private:
    bool AddLine(juce::Point<float> inEnd)
    {
        const juce::Point<float> previous = mPrevious;
        mPrevious = inEnd;
        if (inEnd.x < mLeft)
            return true;
        if (previous.x < mLeft)
            LineTo(Crossing(previous, inEnd, mLeft));
        if (inEnd.x <= mRight)
        {
            LineTo(inEnd);
            return true;
        }
        LineTo(Crossing(previous, inEnd, mRight));
        return false;
    }

    void LineTo(juce::Point<float> inPoint)
    {
        if (!mOpen)
        {
            Start(inPoint);
            return;
        }
        mPath.lineTo(inPoint);
        mLast = inPoint;
    }

    static juce::Point<float> Crossing(juce::Point<float> inFrom, juce::Point<float> inTo, float inX)
    {
        if (inTo.x == inFrom.x)
            return {inX, inTo.y};
        const float position = (inX - inFrom.x) / (inTo.x - inFrom.x);
        return {inX, inFrom.y + (inTo.y - inFrom.y) * position};
    }

    float mLeft;
    float mRight;
    juce::Path mPath;
    juce::Point<float> mPrevious;
    juce::Point<float> mLast;
    bool mOpen = false;
};
} // namespace

float IMultiPointEnvelopeEditor::HeightScale() const
{
    // Before the first build there is no reference to scale from.
    return mReferenceHeight > 0 ? static_cast<float>(getHeight()) / static_cast<float>(mReferenceHeight) : 1.0f;
}

float IMultiPointEnvelopeEditor::BaseLine() const
{
    const auto height = static_cast<float>(getHeight());
    if (mBipolar)
        return height / 2.0f;
    if (mFillBottom)
        return height;
    // The level-0 line, half a point above the bottom.
    return height - static_cast<float>(static_cast<int>(static_cast<float>(kPointBaseSize) * Scale()) / 2);
}

float IMultiPointEnvelopeEditor::ClampedBend(int inSegment) const
{
    const BendableSegment* segment = GetSegmentComponent(inSegment);
    return std::clamp(segment != nullptr ? segment->GetBend() : 0.0f, -mMaxTension, mMaxTension);
}

// ---- Segments ----

void IMultiPointEnvelopeEditor::UpdateSegmentCurve(int inIndex)
{
    const BendableSegment* segment = GetSegmentComponent(inIndex);
    if (segment == nullptr || inIndex >= static_cast<int>(mCurves.size()))
        return;
    mCurves[static_cast<std::size_t>(inIndex)]
        = mMaxTension == 0.0f ? 0.0f : (segment->GetBend() + mMaxTension) / (2.0f * mMaxTension);
}

void IMultiPointEnvelopeEditor::UpdateSegmentPosition(int inIndex)
{
    BendableSegment* segment = GetSegmentComponent(inIndex);
    if (inIndex < 0 || inIndex + 1 >= mCount || segment == nullptr)
    {
        std::cout << "out of bounds dragging" << std::endl;
        return;
    }
    const juce::Point<float> start = CentreOf(inIndex).toFloat();
    const juce::Point<float> end = CentreOf(inIndex + 1).toFloat();
    const float bend = 2.0f * mMaxTension * mCurves[static_cast<std::size_t>(inIndex)] - mMaxTension;
    const float middle = (start.x + end.x) / 2.0f;
    const float level
        = bend != 0.0f ? GetCurvedSegmentValue(start.x, start.y, end.x, end.y, middle, bend) : (start.y + end.y) / 2.0f;
    const float scale = Scale();
    const auto halfOf = [scale](int inBase) {
        return 0.5f * static_cast<float>(static_cast<int>(static_cast<float>(inBase) * scale));
    };
    segment->setTopLeftPosition(static_cast<int>(middle - halfOf(BendableSegment::kBaseWidth)),
                                static_cast<int>(level - halfOf(BendableSegment::kBaseHeight)));
    segment->SetBend(bend);
    UpdateEnvelopePath();
}

// ---- The envelope path ----

void IMultiPointEnvelopeEditor::UpdateEnvelopePath()
{
    juce::Path path;
    if (mCount > 0)
    {
        const float baseY = BaseLine();
        const juce::Point<float> first = CentreOf(0).toFloat();
        path.startNewSubPath(-kOverhang, baseY);
        path.lineTo(-kOverhang, first.y);
        path.lineTo(first);
        juce::Point<float> last = first;
        for (int index = 0; index + 1 < mCount; ++index)
        {
            const juce::Point<float> start = CentreOf(index).toFloat();
            const juce::Point<float> end = CentreOf(index + 1).toFloat();
            if (start.x < 0.0f || end.x < 0.0f)
                break;
            const float bend = ClampedBend(index);
            // Each column's value is drawn one pixel right of where it is computed.
            if (start.x != end.x && std::abs(bend) >= kMinimumBend)
                for (float column = start.x; column < end.x; column += 1.0f)
                    path.lineTo(column + 1.0f, GetCurvedSegmentValue(start.x, start.y, end.x, end.y, column, bend));
            path.lineTo(end);
            last = end;
        }
        const auto right = static_cast<float>(getWidth()) + kOverhang;
        path.lineTo(right, last.y);
        path.lineTo(right, baseY);
    }
    // Equal paths repaint nothing: moving a point back where it was costs no frame.
    if (path == mEnvelopePath)
        return;
    mEnvelopePath = path;
    repaint();
}

juce::Path IMultiPointEnvelopeEditor::BuildVisiblePath(juce::Rectangle<int> inClip, const juce::Path& inPath,
                                                       bool inBipolar, int inHeight, bool inFillBottom) const
{
    const auto height = static_cast<float>(inHeight);
    const auto left = static_cast<float>(inClip.getX());
    const auto right = static_cast<float>(inClip.getRight());
    const float levelZero
        = height - static_cast<float>(static_cast<int>(static_cast<float>(kPointBaseSize) * Scale()) / 2);
    const float baseY = inBipolar ? height / 2.0f : (inFillBottom ? height : levelZero);
    VisiblePathBuilder builder(left, right);
    builder.Start(inBipolar ? juce::Point<float>(left - kOverhang, baseY) : juce::Point<float>(-kOverhang, baseY));
    juce::Path::Iterator element(inPath);
    while (element.next())
        if (!builder.Add(element))
            break;
    return builder.Finish(baseY);
}

// ---- Painting ----

void IMultiPointEnvelopeEditor::PaintComponent(juce::Graphics& inGraphics)
{
    PaintEnvelope(inGraphics);
}

void IMultiPointEnvelopeEditor::PaintCentreLine(juce::Graphics& inGraphics) const
{
    if (getWidth() <= 0)
        return;
    inGraphics.setColour(mPrettyAlpha ? mBorderColour.withAlpha(kCentreLineAlpha) : mSegmentColour);
    inGraphics.fillRect(0.0f, static_cast<float>(getHeight()) / 2.0f, static_cast<float>(getWidth()), 1.0f);
}

void IMultiPointEnvelopeEditor::FillEnvelope(juce::Graphics& inGraphics, const juce::Path& inPath) const
{
    const juce::Colour filled = mSegmentColour.withAlpha(mFillAlpha);
    if (!mPrettyAlpha)
        inGraphics.setColour(filled);
    else if (mBipolar)
    {
        // Strongest at the top and bottom, clear at the middle line.
        juce::ColourGradient gradient(filled, 0.0f, 0.0f, filled, 0.0f, static_cast<float>(getHeight()), false);
        gradient.addColour(0.5, mSegmentColour.withAlpha(0.0f));
        inGraphics.setGradientFill(gradient);
    }
    else
        inGraphics.setGradientFill(juce::ColourGradient(filled, 0.0f, 0.0f, mSegmentColour.withAlpha(0.0f), 0.0f,
                                                        static_cast<float>(getHeight()) * kPrettyFillDepth, false));
    inGraphics.fillPath(inPath);
}

void IMultiPointEnvelopeEditor::PaintEnvelope(juce::Graphics& inGraphics)
{
    if (mCount <= 0)
        return;
    const float scale = HeightScale();
    if (mBipolar)
        PaintCentreLine(inGraphics);
    const juce::Rectangle<int> clip
        = inGraphics.getClipBounds().expanded(static_cast<int>(std::ceil((mDrawGlow ? kGlowWidth : 3.0f) * scale)));
    // A view zoomed far wider than the screen strokes only the columns that show.
    std::optional<juce::Path> visible;
    if (!clip.contains(mEnvelopePath.getBounds().getSmallestIntegerContainer()))
        visible = BuildVisiblePath(clip, mEnvelopePath, mBipolar, getHeight(), mFillBottom);
    const juce::Path& path = visible ? *visible : mEnvelopePath;
    if (mDrawGlow)
        ALookAndFeel::GetInstance()->DrawPathWithGlow(inGraphics, path, kStrokeThickness * scale, kGlowWidth * scale,
                                                      mSegmentColour);
    else
    {
        inGraphics.setColour(mSegmentColour);
        inGraphics.strokePath(path, juce::PathStrokeType(kStrokeThickness * scale));
    }
    if (mDrawAlpha)
        FillEnvelope(inGraphics, path);
}
} // namespace Brevoni::JuceBrevoniLib
