#include "widgets/curves/VelocityCurveEditor.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "DeclarativeUI/signals/ScopedFlag.h"

#include "basictools/CException.h"

#include <algorithm>
#include <cmath>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr std::size_t kCountPosition = VelocityCurveEditor::kNbNotes;
constexpr std::size_t kFirstCurvePosition = kCountPosition + 1;
constexpr float kVelocitySteps = 127.0f;
const juce::Colour kMarkerColour{0xFFD3D3D3u};

const DeclarativeUI::IViewControlled::ParamIds& CheckedIds(const DeclarativeUI::IViewControlled::ParamIds& inIds)
{
    // The notes and the count are read by position: a shorter list would be read past.
    if (inIds.size() < kFirstCurvePosition)
        BREVONI_THROW("Velocity curve editor - Wrong number of parameters");
    if ((inIds.size() - kFirstCurvePosition) % 2 != 0)
        BREVONI_THROW("Velocity curve editor - Wrong number of curve parameters");
    return inIds;
}

float Quantised(float inValue)
{
    return std::round(inValue * kVelocitySteps) / kVelocitySteps;
}

std::size_t PositionOf(const std::vector<std::uint32_t>& inIds, std::uint32_t inId)
{
    return static_cast<std::size_t>(std::find(inIds.begin(), inIds.end(), inId) - inIds.begin());
}
} // namespace

// ---- Creation ----

DeclarativeUI::SmartComponent* VelocityCurveEditor::Create(DeclarativeUI::ComponentCreation& ioCreation)
{
    const DeclarativeUI::ParametersAttributes parameters = DeclarativeUI::GetParametersAttributes(
        ioCreation.mElement, ioCreation.mTitle, ioCreation.mBuilder.GetContext());
    return new VelocityCurveEditor(ioCreation.mTitle, &ioCreation.mBuilder, parameters.mIds,
                                   CurveEditorOptions::Read(ioCreation.mElement));
}

void VelocityCurveEditor::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("velocitycurveeditor", Create);
}

VelocityCurveEditor::VelocityCurveEditor(const std::string& inName,
                                         DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                         const ParamIds& inIds, const CurveEditorOptions& inOptions)
    : BasicCurveEditor(inName, inOptions), IViewControlled(inGenerator, CheckedIds(inIds), this), mIds(inIds),
      mCountId(inIds[kCountPosition]), mNoteIds(inIds.begin(), inIds.begin() + kNbNotes),
      mCurveIds(inIds.begin() + kFirstCurvePosition, inIds.end()), mNoteVelocities(kNbNotes, 0.0f)
{
    for (std::size_t position = 0; position < mIds.size(); ++position)
        if (GetController(position) == nullptr)
            BREVONI_THROW("Velocity curve editor - Unknown parameter " + std::to_string(mIds[position]));
    mMaxNbPoints = mCurveIds.size() / 2;
}

VelocityCurveEditor::~VelocityCurveEditor()
{
    stopTimer();
}

void VelocityCurveEditor::UpdateAfterChildrenLoading()
{
    BasicCurveEditor::UpdateAfterChildrenLoading();
    ParamChanged(mCountId);
    for (std::uint32_t id : mCurveIds)
        ParamChanged(id);
}

// ---- Parameters ----

float VelocityCurveEditor::PointCountToNormalized(const DeclarativeUI::IParameterController& inCount,
                                                  std::size_t inPoints, std::size_t inMaxPoints)
{
    const int items = inCount.GetItemCount();
    if (inCount.IsDiscrete() && items > 1)
        return std::min(float(inPoints) / float(items - 1), 1.0f);
    return inMaxPoints > 0 ? std::min(float(inPoints) / float(inMaxPoints), 1.0f) : 0.0f;
}

int VelocityCurveEditor::PointCountOf(const DeclarativeUI::IParameterController& inCount, std::size_t inMaxPoints)
{
    if (inCount.IsDiscrete() && inCount.GetItemCount() > 1)
        return inCount.GetDiscreteIndex();
    return int(std::lround(std::clamp(inCount.GetNormalizedValue(), 0.0f, 1.0f) * float(inMaxPoints)));
}

void VelocityCurveEditor::Write(std::size_t inPosition, float inValue)
{
    DeclarativeUI::IParameterController* controller = GetController(inPosition);
    mGestures.Open(*controller);
    controller->SetNormalizedValue(inValue, false);
}

void VelocityCurveEditor::SendCurve()
{
    const ScopedFlag writing(mWriting);
    const std::size_t count = mPoints.size();
    Write(kCountPosition, PointCountToNormalized(*GetController(kCountPosition), count, mMaxNbPoints));
    const float width = float(std::max(getWidth(), 1));
    const float height = float(std::max(getHeight(), 1));
    for (std::size_t point = 0; point < std::min(count, mMaxNbPoints); ++point)
    {
        const juce::Point<int> centre = mPoints[point]->GetCentre();
        Write(kFirstCurvePosition + 2 * point, Quantised(float(centre.x) / width));
        Write(kFirstCurvePosition + 2 * point + 1, Quantised(1.0f - float(centre.y) / height));
    }
}

void VelocityCurveEditor::ParamChanged(std::uint32_t inId)
{
    if (mWriting)
        return;
    if (const std::size_t note = PositionOf(mNoteIds, inId); note < mNoteIds.size())
        NoteChanged(note);
    if (const std::size_t curve = PositionOf(mCurveIds, inId); curve < mCurveIds.size())
        PointChanged(curve / 2);
    if (inId == mCountId)
        CountChanged();
}

void VelocityCurveEditor::NoteChanged(std::size_t inNote)
{
    const float velocity = GetController(inNote)->GetNormalizedValue();
    if (velocity <= 0.0f || velocity > 1.0f)
        return;
    mNoteFades.Start(inNote);
    mNoteVelocities[inNote] = velocity;
    startTimer(NoteFades::kTimerMs);
    repaint();
}

void VelocityCurveEditor::PointChanged(std::size_t inPoint)
{
    if (inPoint >= mPoints.size())
        return;
    float x = GetController(kFirstCurvePosition + 2 * inPoint)->GetNormalizedValue();
    const float y = GetController(kFirstCurvePosition + 2 * inPoint + 1)->GetNormalizedValue();
    if (inPoint == 0)
        x = 0.0f;
    else if (inPoint == mPoints.size() - 1)
        x = 1.0f;
    const juce::Point<int> wanted(static_cast<int>(float(getWidth()) * x),
                                  static_cast<int>(float(getHeight()) * (1.0f - y)));
    DraggablePoint& point = *mPoints[inPoint];
    if (point.GetCentre() != wanted)
        point.SetPosition(wanted.x, wanted.y);
    UpdatePaths();
}

// A stored count past the point parameters would place points that no parameter
// holds: it is limited to them. The points are then placed from the parameters at
// once, whatever order their notifications come in.
void VelocityCurveEditor::CountChanged()
{
    const int count = std::min(PointCountOf(*GetController(kCountPosition), mMaxNbPoints), static_cast<int>(mMaxNbPoints));
    if (count == GetNumberOfPoints() || count < 2)
        return;
    ResetPoints();
    for (int added = 2; added < count; ++added)
        AddPoint(1.0f, 1.0f);
    UpdatePaths();
    for (std::size_t point = 0; point < mPoints.size(); ++point)
        PointChanged(point);
}

// ---- Editing ----

void VelocityCurveEditor::mouseDown(const juce::MouseEvent& inEvent)
{
    BasicCurveEditor::mouseDown(inEvent);
    if (inEvent.mods.isLeftButtonDown())
        SendCurve();
}

void VelocityCurveEditor::OnPointDragged(DraggablePoint* inPoint, int inIndex, juce::Point<int> inCentre,
                                         const juce::MouseEvent& inEvent)
{
    BasicCurveEditor::OnPointDragged(inPoint, inIndex, inCentre, inEvent);
    SendCurve();
}

// A removed point never hears its release: the right click's writes end at once.
void VelocityCurveEditor::OnPointMouseDown(DraggablePoint* inPoint, int inIndex, juce::Point<int> inCentre,
                                           const juce::MouseEvent& inEvent)
{
    if (!inEvent.mods.isRightButtonDown())
        return;
    BasicCurveEditor::OnPointMouseDown(inPoint, inIndex, inCentre, inEvent);
    SendCurve();
    mGestures.CloseAll();
}

// ---- Notes ----

void VelocityCurveEditor::OnTimer()
{
    if (!mNoteFades.Tick())
        stopTimer();
    repaint();
}

void VelocityCurveEditor::PaintComponent(juce::Graphics& inGraphics)
{
    PaintCurve(inGraphics);
    if (mPoints.size() >= 2)
        PaintNoteMarkers(inGraphics);
}

// A marker stands at its velocity on the axis inside half a point of either edge,
// from the curve down to the bottom.
void VelocityCurveEditor::PaintNoteMarkers(juce::Graphics& inGraphics)
{
    const int height = getHeight();
    const int edge = static_cast<int>(float(mPointSize) * HeightRatio());
    const int last = GetNumberOfPoints() - 2;
    for (std::size_t note = 0; note < kNbNotes; ++note)
    {
        const int fade = mNoteFades.Get(note);
        if (fade <= 0)
            continue;
        const int x = static_cast<int>(float(getWidth() - edge) * mNoteVelocities[note] + float(edge / 2));
        int segment = 0;
        while (segment < last && Point(segment + 1).GetCentre().x <= x)
            ++segment;
        const juce::Point<int> from = Point(segment).GetCentre();
        const juce::Point<int> to = Point(segment + 1).GetCentre();
        float y = float(from.y);
        if (to.x != from.x)
            y += float(to.y - from.y) * float(x - from.x) / float(to.x - from.x);
        if (y >= float(height))
            continue;
        inGraphics.setColour(kMarkerColour.withAlpha(std::min(1.0f, float(fade) * 0.05f)));
        inGraphics.fillRect(juce::Rectangle<float>(float(x), y, 1.0f, float(height) - y));
    }
}
} // namespace Brevoni::JuceBrevoniLib
