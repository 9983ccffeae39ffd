// How the editor follows its parameters, and its drawing.
#include "widgets/envelopes/BasicMultiPointEnvelopEditor.h"

#include "DeclarativeUI/smart/IParameterController.h"
#include "widgets/envelopes/CurvedSegment.h"

#include <algorithm>
#include <cmath>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr float kDotPerPointHeight = 0.4f;
constexpr juce::uint8 kDimDotAlpha = 102;
constexpr float kSnappedGridAlpha = 0.2f;
constexpr float kFreeGridAlpha = 0.08f;
} // namespace

void BasicMultiPointEnvelopEditor::UpdateAfterChildrenLoading()
{
    IMultiPointEnvelopeEditor::UpdateAfterChildrenLoading();
    // A panel opened over a snapping or bipolar envelope shows it so at once.
    for (const Role role : {kSnap, kBipolarRole, kPlaySegment, kPlayPosition})
        if (ControllerAt(mRoles[role]) != nullptr)
            HandleRoleChange(GetParamIdFromIdx(mRoles[role]));
    if (ControllerAt(mRoles[kLink]) != nullptr)
        mLinkActive = (ValueAt(mRoles[kLink], 0.0f) > 0.0f) != mInvertedLink;
}

void BasicMultiPointEnvelopEditor::ParamChanged(std::uint32_t inId)
{
    if (inId == DeclarativeUI::kNoParamId || HandleRoleChange(inId))
        return;
    for (int segment = 0; segment < mNbSegmentParams; ++segment)
        if (IsAt(2 * mMaxPoints + segment, inId))
        {
            OnSegmentChanged(segment);
            return;
        }
    for (int point = 0; point < mMaxPoints; ++point)
        for (const bool isY : {false, true})
            if (IsAt(2 * point + (isY ? 1 : 0), inId))
            {
                OnPointParamChanged(point, isY);
                return;
            }
    for (int entry = 0; entry < static_cast<int>(mRandomTable.size()); ++entry)
        if (IsAt(GetRandomPosition(entry), inId))
        {
            OnRandomChanged(entry / 2, entry % 2 == 1);
            return;
        }
}

bool BasicMultiPointEnvelopEditor::HandleRoleChange(std::uint32_t inId)
{
    int role = 0;
    while (role < kNbRoles && !IsAt(mRoles[static_cast<std::size_t>(role)], inId))
        ++role;
    switch (role)
    {
        case kPointCount:
            SetNumberOfPoints(GetNumberOfPoints());
            repaint();
            return true;
        case kEditedPoint:
            OnEditedPointChanged();
            return true;
        case kEditedX:
            OnEditedXChanged();
            return true;
        case kEditedY:
            OnEditedYChanged();
            return true;
        case kPlaySegment:
        case kPlayPosition:
            OnPlayChanged(static_cast<Role>(role));
            return true;
        case kBipolarRole:
            SetBipolar(ValueAt(mRoles[kBipolarRole], 0.0f) > 0.0f);
            return true;
        case kLink:
            OnLinkChanged();
            return true;
        case kSnap:
            mSnapActive = ValueAt(mRoles[kSnap], 0.0f) > 0.0f;
            repaint();
            return true;
        case kAddedPoint:
        case kRemovedPoint:
            // Events the editor tells; nothing to follow.
            return true;
        default:
            return false;
    }
}

void BasicMultiPointEnvelopEditor::OnEditedPointChanged()
{
    const int edited = DiscreteIndexAt(mRoles[kEditedPoint]);
    if (edited < 0 || edited >= mCount)
    {
        // Automation may name a point that does not exist: the selection stands.
        WriteEditedPoint();
        return;
    }
    SelectPoint(edited, false);
    mSavedSelection = edited;
}

void BasicMultiPointEnvelopEditor::OnEditedXChanged()
{
    const int point = mSelected;
    if (!isShowing() || point < 0 || point >= mCount)
        return;
    const float wanted = ValueAt(mRoles[kEditedX], 0.0f);
    float value = wanted;
    const int last = LastIndex();
    if (point == 0)
        value = 0.0f;
    else if (point == last && mConstrainedLastPoint)
        value = 1.0f;
    else
    {
        const float low = mX[static_cast<std::size_t>(point - 1)];
        const float high = point == last ? 1.0f : mX[static_cast<std::size_t>(point + 1)];
        value = std::min(std::max(value, low), std::max(low, high));
    }
    mX[static_cast<std::size_t>(point)] = value;
    if (value != wanted)
        WriteAt(mRoles[kEditedX], value);
    UpdatePointPosition(point);
    NotifyPointMoved(point);
    CommitPoint(point);
}

void BasicMultiPointEnvelopEditor::OnEditedYChanged()
{
    const int point = mSelected;
    if (!isShowing() || point < 0 || point >= mCount)
        return;
    float value = ValueAt(mRoles[kEditedY], 0.0f);
    if (mZeroFirstLast && (point == 0 || point == LastIndex()))
        value = ZeroLevel();
    mY[static_cast<std::size_t>(point)] = value;
    WriteAt(mRoles[kEditedY], value);
    UpdatePointPosition(point);
    NotifyPointMoved(point);
    CommitPoint(point);
}

void BasicMultiPointEnvelopEditor::OnPlayChanged(Role inRole)
{
    const juce::Rectangle<float> before = GetPlayDotBounds();
    if (inRole == kPlaySegment)
        mPlaySegment = DiscreteIndexAt(mRoles[kPlaySegment]);
    else
        mPlayPosition = ValueAt(mRoles[kPlayPosition], 0.0f);
    const juce::Rectangle<float> after = GetPlayDotBounds();
    const juce::Rectangle<int> area
        = before.getSmallestIntegerContainer().getUnion(after.getSmallestIntegerContainer());
    if (!area.isEmpty())
        repaint(area);
}

void BasicMultiPointEnvelopEditor::OnLinkChanged()
{
    const bool on = (ValueAt(mRoles[kLink], 0.0f) > 0.0f) != mInvertedLink;
    const int last = LastIndex();
    if (on && !mLinkActive && last > 0)
    {
        if (mRandomY[0] != mRandomY[static_cast<std::size_t>(last)])
        {
            mRandomY[static_cast<std::size_t>(last)] = mRandomY[0];
            CommitPointRandomness(last);
        }
        CopyEndY(0, last);
    }
    mLinkActive = on;
}

void BasicMultiPointEnvelopEditor::CopyEndY(int inFrom, int inTo)
{
    const float level = mY[static_cast<std::size_t>(inFrom)];
    if (mY[static_cast<std::size_t>(inTo)] == level)
        return;
    mY[static_cast<std::size_t>(inTo)] = level;
    RefreshPoint(inTo);
}

void BasicMultiPointEnvelopEditor::OnSegmentChanged(int inSegment)
{
    const float value = ValueAt(2 * mMaxPoints + inSegment, kStraightCurve);
    mCurves[static_cast<std::size_t>(inSegment)] = value;
    if (BendableSegment* segment = GetSegmentComponent(inSegment))
        segment->SetBend(2.0f * mMaxTension * value - mMaxTension);
    if (inSegment + 1 < mCount && GetSegmentComponent(inSegment) != nullptr)
        UpdateSegmentPosition(inSegment);
    UpdateEnvelopePath();
}

void BasicMultiPointEnvelopEditor::OnPointParamChanged(int inPoint, bool inIsY)
{
    const auto slot = static_cast<std::size_t>(inPoint);
    mX[slot] = GetPointX(inPoint);
    mY[slot] = GetPointY(inPoint);
    const int last = LastIndex();
    if (inPoint > last)
        return;
    if (mZeroLastY && inPoint == last && mY[slot] != 0.0f)
    {
        mY[slot] = 0.0f;
        WriteAt(2 * inPoint + 1, 0.0f);
    }
    if (mLinkActive && inIsY && last > 0 && (inPoint == 0 || inPoint == last))
        CopyEndY(inPoint, inPoint == 0 ? last : 0);
    UpdatePointPosition(inPoint);
    NotifyPointMoved(inPoint);
    repaint();
}

void BasicMultiPointEnvelopEditor::OnRandomChanged(int inPoint, bool inIsY)
{
    const auto slot = static_cast<std::size_t>(inPoint);
    const int last = LastIndex();
    if (inIsY)
    {
        mRandomY[slot] = GetPointRandomY(inPoint);
        const int other = inPoint == 0 ? last : 0;
        if (mLinkActive && last > 0 && (inPoint == 0 || inPoint == last)
            && mRandomY[static_cast<std::size_t>(other)] != mRandomY[slot])
        {
            mRandomY[static_cast<std::size_t>(other)] = mRandomY[slot];
            CommitPointRandomness(other);
            UpdatePointPosition(other);
        }
    }
    else
    {
        mRandomX[slot] = GetPointRandomX(inPoint);
        // The first point, and a last point held at the right edge, cannot move in time.
        if ((inPoint == 0 || (inPoint == last && mConstrainedLastPoint)) && mRandomX[slot] != 0.0f)
        {
            mRandomX[slot] = 0.0f;
            CommitPointRandomness(inPoint);
        }
    }
    UpdatePointPosition(inPoint);
}

// ---- Drawing ----

juce::Rectangle<float> BasicMultiPointEnvelopEditor::GetPlayDotBounds() const
{
    if (mPlaySegment <= 0 || mPlaySegment >= mCount)
        return {};
    const DraggablePoint* from = GetPointComponent(mPlaySegment - 1);
    const DraggablePoint* to = GetPointComponent(mPlaySegment);
    const DraggablePoint* first = GetPointComponent(0);
    if (from == nullptr || to == nullptr || first == nullptr)
        return {};
    const auto centreOf = [](const DraggablePoint& inPoint) {
        return juce::Point<float>(static_cast<float>(inPoint.getX()) + static_cast<float>(inPoint.getWidth()) / 2.0f,
                                  static_cast<float>(inPoint.getY()) + static_cast<float>(inPoint.getHeight()) / 2.0f);
    };
    const juce::Point<float> a = centreOf(*from);
    const juce::Point<float> b = centreOf(*to);
    const float x = a.x + (b.x - a.x) * mPlayPosition;
    float y = b.y;
    if (a.x != b.x && x != b.x)
    {
        const float bend = std::clamp(
            2.0f * mMaxTension * mCurves[static_cast<std::size_t>(mPlaySegment - 1)] - mMaxTension, -mMaxTension,
            mMaxTension);
        y = x == a.x ? a.y : GetCurvedSegmentValue(a.x, a.y, b.x, b.y, x, bend);
    }
    const float diameter = kDotPerPointHeight * static_cast<float>(first->getHeight());
    return juce::Rectangle<float>(diameter, diameter).withCentre({x, y});
}

void BasicMultiPointEnvelopEditor::PaintComponent(juce::Graphics& inGraphics)
{
    PaintGrid(inGraphics);
    PaintEnvelope(inGraphics);
    PaintPlayDot(inGraphics);
}

void BasicMultiPointEnvelopEditor::PaintGrid(juce::Graphics& inGraphics) const
{
    if (mGridSize <= 0 || !mDisplayGrid)
        return;
    const float alpha
        = static_cast<float>(mBorderColour.getAlpha()) * (mSnapActive ? kSnappedGridAlpha : kFreeGridAlpha);
    inGraphics.setColour(mBorderColour.withAlpha(static_cast<juce::uint8>(std::min(std::round(alpha), 255.0f))));
    const auto width = static_cast<std::int64_t>(getWidth());
    // Cells narrower than a pixel put a line on every pixel: drawn as one.
    if (mGridSize >= width)
    {
        inGraphics.fillRect(0, 0, getWidth(), getHeight());
        return;
    }
    for (std::int64_t cell = 0; cell <= mGridSize; ++cell)
        inGraphics.fillRect(static_cast<int>(cell * width / mGridSize), 0, 1, getHeight());
}

void BasicMultiPointEnvelopEditor::PaintPlayDot(juce::Graphics& inGraphics) const
{
    const juce::Rectangle<float> dot = GetPlayDotBounds();
    if (dot.isEmpty())
        return;
    inGraphics.setColour(mSegmentColour.withAlpha(mDrawGlow ? juce::uint8(255) : kDimDotAlpha));
    inGraphics.fillEllipse(dot);
}
} // namespace Brevoni::JuceBrevoniLib
