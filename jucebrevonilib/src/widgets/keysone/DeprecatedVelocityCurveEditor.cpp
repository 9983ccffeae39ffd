#include "widgets/keysone/DeprecatedVelocityCurveEditor.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "widgets/curves/BasicCurveEditor.h"
#include "widgets/curves/VelocityCurveEditor.h"

#include "basictools/CException.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr std::size_t kCountPosition = DeprecatedVelocityCurveEditor::kNbNotes;
constexpr std::size_t kFirstCurvePosition = kCountPosition + 1;
const juce::Colour kMarkerColour(0xFFD3D3D3);

// The notes and the count are read by position: a shorter list would be read past.
const DeclarativeUI::IViewControlled::ParamIds& CheckedIds(const DeclarativeUI::IViewControlled::ParamIds& inIds)
{
    if (inIds.size() < kFirstCurvePosition)
        BREVONI_THROW("Velocity curve editor - Wrong number of parameters");
    if ((inIds.size() - kFirstCurvePosition) % 2 != 0)
        BREVONI_THROW("Velocity curve editor - Wrong number of curve parameters");
    return inIds;
}
} // namespace

DeclarativeUI::SmartComponent* DeprecatedVelocityCurveEditor::Create(DeclarativeUI::ComponentCreation& ioCreation)
{
    if (!ioCreation.mBuilder.BuildsSiblingSlotView())
        return VelocityCurveEditor::Create(ioCreation);
    const DeclarativeUI::ParametersAttributes parameters = DeclarativeUI::GetParametersAttributes(
        ioCreation.mElement, ioCreation.mTitle, ioCreation.mBuilder.GetContext());
    const CurveEditorOptions options = CurveEditorOptions::Read(ioCreation.mElement);
    return new DeprecatedVelocityCurveEditor(ioCreation.mTitle, &ioCreation.mBuilder, parameters.mIds,
                                             options.mFirstXAxisFixed, options.mLastXAxisFixed, options.mGapSize);
}

void DeprecatedVelocityCurveEditor::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("velocitycurveeditor", Create);
}

DeprecatedVelocityCurveEditor::DeprecatedVelocityCurveEditor(const std::string& inName,
                                                             DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                                             const ParamIds& inIds, bool inFirstXFixed,
                                                             bool inLastXFixed, int inGapSize)
    : DeprecatedBasicCurveEditor(inName, inFirstXFixed, inLastXFixed, inGapSize),
      IViewControlled(inGenerator, CheckedIds(inIds), this), mNoteIds(inIds.begin(), inIds.begin() + kNbNotes),
      mCountId(inIds[kCountPosition]), mCurveIds(inIds.begin() + kFirstCurvePosition, inIds.end())
{
    mMaxNbPoints = mCurveIds.size() / 2;
}

DeprecatedVelocityCurveEditor::~DeprecatedVelocityCurveEditor()
{
    stopTimer();
    mGestures.CloseAll();
}

// ---- View to parameters ----

// Every edit belongs to a gesture that ends with the press, so that a host records it.
void DeprecatedVelocityCurveEditor::Write(std::uint32_t inId, float inValue)
{
    DeclarativeUI::IParameterController& controller = GetParameter(inId);
    mGestures.Open(controller);
    controller.SetNormalizedValue(inValue, false);
}

void DeprecatedVelocityCurveEditor::WriteCurveToParameters()
{
    const std::size_t count = std::min(std::size_t(GetNumberOfPoints()), mMaxNbPoints);
    Write(mCountId, VelocityCurveEditor::PointCountToNormalized(GetParameter(mCountId),
                                                                std::size_t(GetNumberOfPoints()), mMaxNbPoints));
    const std::vector<std::pair<float, float>> points = GetPoints();
    for (std::size_t index = 0; index < count; ++index)
    {
        Write(mCurveIds[2 * index], points[index].first);
        Write(mCurveIds[2 * index + 1], points[index].second);
    }
}

void DeprecatedVelocityCurveEditor::CommitCurve()
{
    WriteCurveToParameters();
    mGestures.CloseAll();
}

void DeprecatedVelocityCurveEditor::MovePoint(int inIndex, juce::Point<int> inPosition)
{
    DeprecatedBasicCurveEditor::MovePoint(inIndex, inPosition);
    WriteCurveToParameters();
}

// A left press on a point only starts its drag.
void DeprecatedVelocityCurveEditor::OnPointClicked(int inIndex, const juce::MouseEvent& inEvent)
{
    if (!inEvent.mods.isRightButtonDown())
        return;
    DeprecatedBasicCurveEditor::OnPointClicked(inIndex, inEvent);
    WriteCurveToParameters();
}

void DeprecatedVelocityCurveEditor::OnPointReleased(int /*inIndex*/)
{
    mGestures.CloseAll();
}

// A full curve still writes what it holds.
void DeprecatedVelocityCurveEditor::mouseDown(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDown(inEvent);
    AddPointAtPress(inEvent);
    if (inEvent.mods.isLeftButtonDown())
        WriteCurveToParameters();
}

void DeprecatedVelocityCurveEditor::mouseUp(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseUp(inEvent);
    mGestures.CloseAll();
}

// ---- Parameters to view ----

void DeprecatedVelocityCurveEditor::UpdateAfterChildrenLoading()
{
    DeprecatedBasicCurveEditor::UpdateAfterChildrenLoading();
    UpdateViewFromModel(mCountId);
    for (const std::uint32_t id : mCurveIds)
        UpdateViewFromModel(id);
}

void DeprecatedVelocityCurveEditor::ParamChanged(std::uint32_t inId)
{
    UpdateViewFromModel(inId);
}

void DeprecatedVelocityCurveEditor::UpdateViewFromModel(std::uint32_t inId)
{
    if (const auto note = std::find(mNoteIds.begin(), mNoteIds.end(), inId); note != mNoteIds.end())
        ShowMarker(std::size_t(note - mNoteIds.begin()));
    if (const auto curve = std::find(mCurveIds.begin(), mCurveIds.end(), inId); curve != mCurveIds.end())
        PlacePoint(std::size_t(curve - mCurveIds.begin()));
    if (inId == mCountId)
        RebuildFromCount();
}

void DeprecatedVelocityCurveEditor::ShowMarker(std::size_t inNote)
{
    const float value = GetParameter(mNoteIds[inNote]).GetValue();
    if (value <= 0.0f || value > 1.0f)
        return;
    mMarkerTicks[inNote] = kMarkerTicks;
    mMarkerPositions[inNote] = value;
    startTimer(kMarkerIntervalMs);
}

void DeprecatedVelocityCurveEditor::PlacePoint(std::size_t inCurvePosition)
{
    const std::size_t point = inCurvePosition / 2;
    if (point >= std::size_t(GetNumberOfPoints()))
        return;
    const int size = GetPointSize();
    const int x = int(float(getWidth() - size) * GetNormalizedValue(mCurveIds[2 * point]));
    const int y = int(float(getHeight() - size) * (1.0f - GetNormalizedValue(mCurveIds[2 * point + 1])));
    DeprecatedBasicPoint& placed = Point(int(point));
    if (placed.getPosition() == juce::Point<int>(x, y))
        return;
    placed.setTopLeftPosition(x, y);
    UpdatePointPositions();
}

// The count rebuilds the points; their pairs then place them. A count past the pairs
// is held to them: a point without parameters could be neither placed nor saved.
void DeprecatedVelocityCurveEditor::RebuildFromCount()
{
    const int count = std::min(VelocityCurveEditor::PointCountOf(GetParameter(mCountId), mMaxNbPoints),
                               static_cast<int>(mMaxNbPoints));
    if (count == GetNumberOfPoints() || count < 2)
        return;
    ResetPoints();
    for (int added = 2; added < count; ++added)
        AddPoint(1.0f, 1.0f);
    RebuildPath();
    for (std::size_t position = 0; position < mCurveIds.size(); ++position)
        PlacePoint(position);
}

// ---- Markers ----

void DeprecatedVelocityCurveEditor::OnTimer()
{
    for (int& ticks : mMarkerTicks)
        if (ticks <= kMarkerTicks)
            ticks = std::max(ticks - 1, 0);
    if (std::accumulate(mMarkerTicks.begin(), mMarkerTicks.end(), 0) == 0)
        stopTimer();
    repaint();
}

void DeprecatedVelocityCurveEditor::PaintComponent(juce::Graphics& inGraphics)
{
    DeprecatedBasicCurveEditor::PaintComponent(inGraphics);
    if (GetNumberOfPoints() >= 2)
        PaintMarkers(inGraphics);
}

// Each marker stands on the curve, from the line down to the bottom.
void DeprecatedVelocityCurveEditor::PaintMarkers(juce::Graphics& inGraphics)
{
    const int size = GetPointSize();
    const float half = float(size) * 0.5f;
    const int last = GetNumberOfPoints() - 2;
    for (std::size_t note = 0; note < kNbNotes; ++note)
    {
        const int ticks = mMarkerTicks[note];
        if (ticks <= 0)
            continue;
        const int x = int(float(getWidth() - size) * mMarkerPositions[note] + float(size / 2));
        int segment = 0;
        while (segment < last && float(Point(segment + 1).getX()) + half <= float(x))
            ++segment;
        const juce::Point<float> from(float(Point(segment).getX()) + half, float(Point(segment).getY()) + half);
        const juce::Point<float> to(float(Point(segment + 1).getX()) + half, float(Point(segment + 1).getY()) + half);
        const float span = to.x - from.x;
        const float y = span != 0.0f ? from.y + (to.y - from.y) * (float(x) - from.x) / span : from.y;
        if (y >= float(getHeight()))
            continue;
        inGraphics.setColour(kMarkerColour.withAlpha(float(ticks) * 0.05f));
        inGraphics.fillRect(juce::Rectangle<float>(float(x), y, 1.0f, float(getHeight()) - y));
    }
}
} // namespace Brevoni::JuceBrevoniLib
