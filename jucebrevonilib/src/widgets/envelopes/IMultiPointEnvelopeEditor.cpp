#include "widgets/envelopes/IMultiPointEnvelopeEditor.h"

#include "widgets/envelopes/BendableSegment.h"
#include "widgets/envelopes/RandomnessMarker.h"

#include <algorithm>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr int kPointBaseSize = 64;

template <typename Element>
Element* At(const std::vector<std::unique_ptr<Element>>& inList, int inIndex)
{
    if (inIndex < 0 || inIndex >= static_cast<int>(inList.size()))
        return nullptr;
    return inList[static_cast<std::size_t>(inIndex)].get();
}

template <typename Element>
void PopChild(std::vector<std::unique_ptr<Element>>& ioList)
{
    if (ioList.empty())
        return;
    if (juce::Component* parent = ioList.back()->getParentComponent())
        parent->removeChildComponent(ioList.back().get());
    ioList.pop_back();
}

// Moves the entries from inFrom on one place up, over the entry at inLast.
void ShiftUp(std::vector<float>& ioValues, int inFrom, int inLast)
{
    for (int index = inLast; index > inFrom; --index)
        ioValues[static_cast<std::size_t>(index)] = ioValues[static_cast<std::size_t>(index - 1)];
}

// Moves the entries after inFrom one place down, over the entry at inFrom.
void ShiftDown(std::vector<float>& ioValues, int inFrom, int inLast)
{
    for (int index = inFrom; index < inLast; ++index)
        ioValues[static_cast<std::size_t>(index)] = ioValues[static_cast<std::size_t>(index + 1)];
}
} // namespace

IMultiPointEnvelopeEditor::IMultiPointEnvelopeEditor(const std::string& inName) : SmartComponent(inName)
{
    RegisterSignal("PointMoved", &mPointMoved);
    AllocateCache();
}

IMultiPointEnvelopeEditor::~IMultiPointEnvelopeEditor()
{
    DeleteComponents();
}

void IMultiPointEnvelopeEditor::AllocateCache()
{
    const auto points = static_cast<std::size_t>(std::max(mMaxPoints, 0));
    for (std::vector<float>* values : {&mX, &mY, &mRandomX, &mRandomY})
        values->assign(points, 0.0f);
    mCurves.assign(points > 0 ? points - 1 : 0, 0.0f);
    mPoints.reserve(points);
}

// ---- Sizes and lookups ----

float IMultiPointEnvelopeEditor::Scale() const
{
    return static_cast<float>(GetScale()) * mWidgetsScale;
}

int IMultiPointEnvelopeEditor::GetPointSize() const
{
    return static_cast<int>(static_cast<float>(kPointBaseSize) * Scale());
}

int IMultiPointEnvelopeEditor::GetSegmentWidth() const
{
    return static_cast<int>(static_cast<float>(BendableSegment::kBaseWidth) * Scale());
}

int IMultiPointEnvelopeEditor::GetSegmentHeight() const
{
    return static_cast<int>(static_cast<float>(BendableSegment::kBaseHeight) * Scale());
}

DraggablePoint* IMultiPointEnvelopeEditor::GetPointComponent(int inIndex) const
{
    return At(mPoints, inIndex);
}

BendableSegment* IMultiPointEnvelopeEditor::GetSegmentComponent(int inIndex) const
{
    return At(mSegments, inIndex);
}

RandomnessMarker* IMultiPointEnvelopeEditor::GetMarkerComponent(int inIndex) const
{
    return At(mMarkers, inIndex);
}

DraggablePoint* IMultiPointEnvelopeEditor::GetPoint(int inIndex)
{
    return inIndex > 0 ? At(mPoints, inIndex) : nullptr;
}

juce::Point<int> IMultiPointEnvelopeEditor::CentreOf(int inIndex) const
{
    const DraggablePoint* point = GetPointComponent(inIndex);
    return point != nullptr ? point->GetCentre() : juce::Point<int>();
}

int IMultiPointEnvelopeEditor::GetSegmentIndexAt(int inPixelX) const
{
    for (int index = 0; index < mCount; ++index)
        if (CentreOf(index).x > inPixelX)
            return index - 1;
    return mCount - 1;
}

// ---- Child components ----

DraggablePoint* IMultiPointEnvelopeEditor::AddPointComponent(int inIndex, juce::Point<int> inCentre)
{
    auto point = std::make_unique<DraggablePoint>("Point " + std::to_string(inIndex), this, inIndex, inCentre);
    const int size = GetPointSize();
    point->setSize(size, size);
    point->SetPosition(inCentre.x, inCentre.y);
    point->setEnabled(mEditable);
    addAndMakeVisible(*point);
    point->setVisible(mEditable);
    mPoints.push_back(std::move(point));
    return mPoints.back().get();
}

void IMultiPointEnvelopeEditor::AddMarkerComponent(int inIndex, juce::Point<int> inCentre)
{
    auto marker = std::make_unique<RandomnessMarker>("RandMarker " + std::to_string(inIndex), inIndex, inCentre);
    marker->setSize(getWidth() / 4, getHeight() / 2);
    marker->setCentrePosition(inCentre);
    marker->mColour = mSegmentColour;
    marker->mPointSize = GetPointSize();
    marker->mRandomX = mRandomX[static_cast<std::size_t>(inIndex)];
    marker->mRandomY = mRandomY[static_cast<std::size_t>(inIndex)];
    addAndMakeVisible(*marker);
    marker->setVisible(mEditable);
    mMarkers.push_back(std::move(marker));
}

void IMultiPointEnvelopeEditor::AddSegmentComponent(int inIndex)
{
    std::unique_ptr<BendableSegment> segment(CreateSegment("Segment " + std::to_string(inIndex), inIndex));
    segment->setSize(GetSegmentWidth(), GetSegmentHeight());
    segment->setEnabled(mEditable);
    addAndMakeVisible(*segment);
    segment->setVisible(mEditable);
    // Points stay above the handles, so that a point on a segment's middle can be taken.
    segment->toBack();
    mSegments.push_back(std::move(segment));
}

BendableSegment* IMultiPointEnvelopeEditor::CreateSegment(const std::string& inName, int inIndex)
{
    return new BendableSegment(inName, this, inIndex);
}

void IMultiPointEnvelopeEditor::RemoveLastComponents()
{
    PopChild(mPoints);
    PopChild(mSegments);
    PopChild(mMarkers);
}

void IMultiPointEnvelopeEditor::DeleteComponents()
{
    while (!mPoints.empty() || !mSegments.empty() || !mMarkers.empty())
        RemoveLastComponents();
}

void IMultiPointEnvelopeEditor::SetEditable(bool inEditable)
{
    mEditable = inEditable;
    const auto apply = [inEditable](juce::Component& ioComponent) {
        ioComponent.setEnabled(inEditable);
        ioComponent.setVisible(inEditable);
    };
    for (const auto& point : mPoints)
        apply(*point);
    for (const auto& segment : mSegments)
        apply(*segment);
    if (mShowRandom)
        for (const auto& marker : mMarkers)
            apply(*marker);
}

// ---- Building ----

void IMultiPointEnvelopeEditor::UpdateAfterChildrenLoading()
{
    mReferenceHeight = getHeight();
    BuildPoints(false);
}

void IMultiPointEnvelopeEditor::BuildPoints(bool inCommitLast)
{
    // A damaged preset may claim more points than the cache holds.
    mCount = std::min(std::max(GetNumberOfPoints(), mMinPoints), mMaxPoints);
    DeleteComponents();
    for (int index = 0; index < mCount; ++index)
    {
        AddPointComponent(index, {});
        if (mShowRandom)
            AddMarkerComponent(index, {});
        const auto slot = static_cast<std::size_t>(index);
        mY[slot] = GetPointY(index);
        mX[slot] = (index == mCount - 1 && mConstrainedLastPoint) ? 1.0f : GetPointX(index);
    }
    for (int index = 0; index + 1 < mCount; ++index)
    {
        AddSegmentComponent(index);
        mCurves[static_cast<std::size_t>(index)] = GetSegmentCurve(index);
    }
    if (inCommitLast && mConstrainedLastPoint && mCount > 0)
        CommitPoint(mCount - 1);
    SelectPoint(0, true);
    UpdatePositionsFrom(0);
}

void IMultiPointEnvelopeEditor::SetNumberOfPoints(int inCount)
{
    // The cache holds max-points entries, whatever the model says.
    const int wanted = std::min(inCount, mMaxPoints);
    const int margin = GetPointSize() / 2;
    const int height = getHeight() - 2 * margin;
    const int width = getWidth();
    const auto centreFor = [&](float inX, float inY) {
        return juce::Point<int>(static_cast<int>(inX * static_cast<float>(width)),
                                static_cast<int>((1.0f - inY) * static_cast<float>(height)) + margin);
    };
    const auto curveOrStraight = [this](int inSegment) {
        return inSegment >= 0 && inSegment < static_cast<int>(mCurves.size()) ? GetSegmentCurve(inSegment)
                                                                               : kStraightCurve;
    };
    float leftCurve = mCount > 0 ? GetSegmentCurve(mCount - 1) : kStraightCurve;
    while (mCount < wanted)
    {
        const int index = mCount;
        const float rightCurve = curveOrStraight(index);
        const juce::Point<int> centre = centreFor(GetPointX(index), GetPointY(index));
        if (InsertPoint(centre.x, centre.y, leftCurve, rightCurve, false) < 0)
            break;
        leftCurve = rightCurve;
    }
    // The last point stays: the ones before it go, nearest first.
    for (int removals = mCount - std::max(wanted, 0); removals > 0; --removals)
        RemovePoint(mCount - 2, false);
    for (int index = 0; index < mCount; ++index)
    {
        const auto slot = static_cast<std::size_t>(index);
        mX[slot] = GetPointX(index);
        mY[slot] = GetPointY(index);
        mRandomX[slot] = GetPointRandomX(index);
        mRandomY[slot] = GetPointRandomY(index);
        const juce::Point<int> centre = centreFor(mX[slot], mY[slot]);
        mPoints[slot]->SetPosition(centre.x, centre.y);
        UpdateMarker(index, centre);
    }
    for (int index = 0; index + 1 < mCount; ++index)
        mCurves[static_cast<std::size_t>(index)] = GetSegmentCurve(index);
    UpdatePositionsFrom(0);
}

void IMultiPointEnvelopeEditor::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    const int pointSize = GetPointSize();
    for (const auto& point : mPoints)
        point->setSize(pointSize, pointSize);
    for (const auto& segment : mSegments)
        segment->setSize(GetSegmentWidth(), GetSegmentHeight());
    for (const auto& marker : mMarkers)
    {
        marker->setSize(getWidth() / 4, getHeight() / 2);
        marker->mPointSize = pointSize;
        marker->repaint();
    }
    UpdatePositionsFrom(0);
}

void IMultiPointEnvelopeEditor::UpdatePositionsFrom(int inPoint)
{
    for (int index = std::max(inPoint, 0); index < mCount; ++index)
        UpdatePointPosition(index);
    for (int index = std::max(inPoint, 0); index + 1 < mCount; ++index)
        UpdateSegmentPosition(index);
}

// ---- Points ----

void IMultiPointEnvelopeEditor::UpdateMarker(int inIndex, juce::Point<int> inCentre)
{
    RandomnessMarker* marker = mShowRandom ? GetMarkerComponent(inIndex) : nullptr;
    if (marker == nullptr)
        return;
    marker->setCentrePosition(inCentre);
    marker->mRandomX = mRandomX[static_cast<std::size_t>(inIndex)];
    marker->mRandomY = mRandomY[static_cast<std::size_t>(inIndex)];
    marker->repaint();
}

void IMultiPointEnvelopeEditor::UpdatePointPosition(int inIndex)
{
    DraggablePoint* point = GetPointComponent(inIndex);
    if (inIndex >= mCount || point == nullptr)
        return;
    const int y = YToPixel(inIndex);
    int x = XToPixel(inIndex);
    if (inIndex == 0)
        x = 0;
    else if (inIndex == mCount - 1 && mConstrainedLastPoint)
        x = getWidth();
    point->SetPosition(x, y);
    mPointMoved(inIndex);
    for (EnvelopeListener* listener : mEnvelopeListeners)
        listener->OnPointMoved(point, inIndex);
    UpdateMarker(inIndex, {x, y});
    UpdateEnvelopePath();
}

void IMultiPointEnvelopeEditor::NotifyPointMoved(int inIndex)
{
    mPointMoved(inIndex);
}

void IMultiPointEnvelopeEditor::SelectPoint(int inIndex, bool /*inFlag*/)
{
    if (inIndex < 0 || inIndex >= mCount)
        return;
    const auto mark = [this](int inPoint, bool inSelected) {
        if (DraggablePoint* point = GetPointComponent(inPoint); point != nullptr && point->mCircled != inSelected)
        {
            point->mCircled = inSelected;
            point->repaint();
        }
        if (RandomnessMarker* marker = mShowRandom ? GetMarkerComponent(inPoint) : nullptr;
            marker != nullptr && marker->mHighlighted != inSelected)
        {
            marker->mHighlighted = inSelected;
            marker->repaint();
        }
    };
    mark(mSelected, false);
    mSelected = inIndex;
    mark(mSelected, true);
}

int IMultiPointEnvelopeEditor::ClampPointX(int inIndex, int inPixelX, bool inFreeEnd)
{
    if (inIndex < 1)
        return 0;
    int limit = getWidth();
    if (inIndex >= mCount - 1)
    {
        if (mConstrainedLastPoint)
            return limit;
    }
    else if (!inFreeEnd || CentreOf(mCount - 1).x == getWidth())
        limit = CentreOf(inIndex + 1).x;
    if (inPixelX >= limit)
        return limit;
    return std::max(inPixelX, CentreOf(inIndex - 1).x);
}

void IMultiPointEnvelopeEditor::MovePoint(int inPixelX, int inPixelY, int inIndex, bool inCommitNow,
                                          bool inMoveFollowing)
{
    if (inIndex < 0 || inIndex >= mCount)
        return;
    const bool freeEnd = inMoveFollowing && !mConstrainedLastPoint;
    const auto slot = static_cast<std::size_t>(inIndex);
    const float value = PixelToX(ClampPointX(inIndex, inPixelX, freeEnd), inIndex - 1);
    const float delta = value - mX[slot];
    mX[slot] = inIndex >= 1 ? std::max(value, mX[slot - 1]) : value;
    mY[slot] = std::clamp(PixelToY(inPixelY), 0.0f, 1.0f);
    UpdatePointPosition(inIndex);
    NotifyPointMoved(inIndex);
    if (inMoveFollowing && inIndex > 0 && !mConstrainedLastPoint && CentreOf(inIndex - 1).x < CentreOf(inIndex).x)
    {
        for (int index = inIndex + 1; index < mCount; ++index)
        {
            const auto following = static_cast<std::size_t>(index);
            mX[following] = std::max(std::min(mX[following] + delta, 1.0f), mX[following - 1]);
            CommitPoint(index);
            NotifyPointMoved(index);
        }
        UpdatePositionsFrom(inIndex);
    }
    if (inCommitNow)
        CommitPoint(inIndex);
}

int IMultiPointEnvelopeEditor::InsertPoint(int inPixelX, int inPixelY, float inLeftCurve, float inRightCurve,
                                           bool inNotify)
{
    if (mCount >= mMaxPoints)
        return -1;
    const int segment = GetSegmentIndexAt(inPixelX);
    const int inserted = segment + 1;
    ++mCount;
    const int last = mCount - 1;
    AddPointComponent(last, {inPixelX, inPixelY});
    if (mShowRandom)
        AddMarkerComponent(last, {inPixelX, inPixelY});
    AddSegmentComponent(last - 1);
    for (std::vector<float>* values : {&mX, &mY, &mRandomX, &mRandomY})
        ShiftUp(*values, inserted, last);
    const int curves = last;
    ShiftUp(mCurves, inserted, curves - 1);
    const auto slot = static_cast<std::size_t>(inserted);
    mX[slot] = PixelToX(inPixelX, segment);
    mY[slot] = std::clamp(PixelToY(inPixelY), 0.0f, 1.0f);
    mRandomX[slot] = 0.0f;
    mRandomY[slot] = 0.0f;
    UpdateMarker(inserted, {inPixelX, inPixelY});
    if (segment >= 0 && segment < curves)
        mCurves[static_cast<std::size_t>(segment)] = inLeftCurve;
    if (inserted < curves)
        mCurves[slot] = inRightCurve;
    for (EnvelopeListener* listener : mEnvelopeListeners)
        listener->OnPointAdded(inserted);
    UpdatePositionsFrom(segment);
    if (inNotify)
    {
        OnPointInserted(inserted);
        CommitNumberOfPoints();
        CommitFrom(inserted);
    }
    return inserted;
}

void IMultiPointEnvelopeEditor::RemovePoint(int inIndex, bool inNotify)
{
    if (mCount <= mMinPoints || inIndex < 0 || inIndex >= mCount)
        return;
    if (inIndex == mCount - 1 && (mConstrainedLastPoint || !CanRemoveLastPoint(inIndex, inNotify)))
        return;
    for (EnvelopeListener* listener : mEnvelopeListeners)
        if (!listener->CanRemovePoint(inIndex))
            return;
    for (std::vector<float>* values : {&mX, &mY, &mRandomX, &mRandomY})
        ShiftDown(*values, inIndex, mCount - 1);
    // The curve of the segment that started at the removed point goes with it.
    ShiftDown(mCurves, inIndex, mCount - 2);
    RemoveLastComponents();
    --mCount;
    if (inIndex >= 1)
        UpdatePositionsFrom(inIndex - 1);
    if (inNotify)
    {
        OnPointRemoved(inIndex);
        CommitNumberOfPoints();
        CommitFrom(inIndex);
    }
}

void IMultiPointEnvelopeEditor::CommitFrom(int inIndex)
{
    for (int index = std::max(inIndex, 0); index < mCount - 1; ++index)
    {
        CommitPoint(index);
        CommitSegment(index);
        CommitPointRandomness(index);
    }
    if (mCount > 0)
    {
        CommitPoint(mCount - 1);
        CommitPointRandomness(mCount - 1);
    }
}

void IMultiPointEnvelopeEditor::SetBipolar(bool inBipolar)
{
    if (inBipolar == mBipolar)
        return;
    mBipolar = inBipolar;
    UpdateEnvelopePath();
}

// ---- Gestures on the points ----

void IMultiPointEnvelopeEditor::OnPointDragged(DraggablePoint* /*inPoint*/, int inIndex, juce::Point<int> inCentre,
                                               const juce::MouseEvent& inEvent)
{
    MovePoint(inCentre.x, inCentre.y, inIndex, !mSetValueOnMouseUp, inEvent.mods.isShiftDown());
    SetDraggedPoint(XToPixel(inIndex), inIndex, inEvent);
    for (DeclarativeUI::ISmartComponentListener* listener : mListeners)
        listener->OnComponentMouseDrag(this, inEvent);
}

void IMultiPointEnvelopeEditor::OnPointMouseDown(DraggablePoint* /*inPoint*/, int inIndex,
                                                 juce::Point<int> /*inCentre*/, const juce::MouseEvent& inEvent)
{
    mSavedSelection = inIndex;
    if (inIndex > 0 && inIndex < mCount && inEvent.mods.isRightButtonDown())
        mPendingDelete = true;
}

void IMultiPointEnvelopeEditor::OnPointMouseUp(DraggablePoint* /*inPoint*/, int inIndex,
                                               juce::Point<int> /*inCentre*/, const juce::MouseEvent& inEvent)
{
    if (mSetValueOnMouseUp)
        CommitPoint(inIndex);
    if (mPendingDelete)
    {
        RemovePoint(inIndex, true);
        mPendingDelete = false;
    }
    for (DeclarativeUI::ISmartComponentListener* listener : mListeners)
        listener->OnComponentMouseUp(this, inEvent);
}

void IMultiPointEnvelopeEditor::OnPointDoubleClick(DraggablePoint* /*inPoint*/, int inIndex,
                                                   const juce::MouseEvent& /*inEvent*/)
{
    if (inIndex < 0 || inIndex >= mCount)
        return;
    mY[static_cast<std::size_t>(inIndex)] = mBipolar ? 0.5f : 0.0f;
    CommitPoint(inIndex);
    UpdatePointPosition(inIndex);
    NotifyPointMoved(inIndex);
}

// The selection follows the mouse over the points and returns to the last point
// pressed, or the one selected before, when the mouse leaves.
void IMultiPointEnvelopeEditor::OnPointMouseEnter(DraggablePoint* /*inPoint*/, int inIndex,
                                                  const juce::MouseEvent& /*inEvent*/)
{
    mSavedSelection = mSelected;
    SelectPoint(inIndex, true);
}

void IMultiPointEnvelopeEditor::OnPointMouseExit(DraggablePoint* /*inPoint*/, int /*inIndex*/,
                                                 const juce::MouseEvent& /*inEvent*/)
{
    SelectPoint(mSavedSelection, true);
}

// ---- Gestures on the background ----

bool IMultiPointEnvelopeEditor::ShouldIgnoreMouse() const
{
    return !IsEnabledWithAncestors();
}

void IMultiPointEnvelopeEditor::mouseDown(const juce::MouseEvent& inEvent)
{
    if (ShouldIgnoreMouse())
        return;
    SmartComponent::mouseDown(inEvent);
    if (!mEditable || !inEvent.mods.isLeftButtonDown() || mCount >= mMaxPoints)
        return;
    const int segment = GetSegmentIndexAt(inEvent.x);
    const float leftCurve = segment >= 0 && segment < mCount - 1 ? mCurves[static_cast<std::size_t>(segment)]
                                                                 : kStraightCurve;
    mCreatedPoint = InsertPoint(inEvent.x, inEvent.y, leftCurve, kStraightCurve, true);
    SelectPoint(mCreatedPoint, true);
    // The new point takes over the press, so that the same gesture drags it.
    if (DraggablePoint* point = GetPointComponent(mCreatedPoint))
        point->mouseDown(inEvent.getEventRelativeTo(point));
}

void IMultiPointEnvelopeEditor::mouseDrag(const juce::MouseEvent& inEvent)
{
    if (ShouldIgnoreMouse())
        return;
    SmartComponent::mouseDrag(inEvent);
    if (DraggablePoint* point = GetPointComponent(mCreatedPoint))
        point->mouseDrag(inEvent.getEventRelativeTo(point));
}

void IMultiPointEnvelopeEditor::mouseUp(const juce::MouseEvent& inEvent)
{
    if (ShouldIgnoreMouse())
        return;
    SmartComponent::mouseUp(inEvent);
    if (!mEditable)
        return;
    if (DraggablePoint* point = GetPointComponent(mCreatedPoint))
        point->mouseUp(inEvent.getEventRelativeTo(point));
    mCreatedPoint = -1;
}
} // namespace Brevoni::JuceBrevoniLib
