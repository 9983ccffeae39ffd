#include "widgets/envelopes/LoopableMultiPointEnvelopEditor.h"

#include "look/AColour.h"
#include "DeclarativeUI/smart/IParameterController.h"

#include "basictools/CLog.h"
#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kSustainPointName = "Sustain Point";
constexpr const char* kLoopStartName = "Loop Start";
constexpr const char* kLoopDisplayName = "Display Sust Point";
constexpr float kLoopLineThickness = 1.77f;
constexpr float kSustainRingThickness = 2.0f;
// The colour a point keeps until someone gives it one.
const juce::Colour kUnsetPointColour{0x00FFFFFFu};
} // namespace

// ---- Pins ----

LoopableMultipointEnvelopEditor::LooperPin::LooperPin(const std::string& inName,
                                                      LoopableMultipointEnvelopEditor& inEditor, int inIndex)
    : SmartComponent(inName), mEditor(inEditor), mIndex(inIndex)
{
    setMouseCursor(juce::MouseCursor::LeftRightResizeCursor);
}

void LoopableMultipointEnvelopEditor::LooperPin::mouseDown(const juce::MouseEvent& /*inEvent*/)
{
    mDownPosition = getPosition();
    if (mEditor.mDraggedPin < 0)
        mEditor.mDraggedPin = mIndex;
}

void LoopableMultipointEnvelopEditor::LooperPin::mouseDrag(const juce::MouseEvent& inEvent)
{
    const juce::Point<float> offset = inEvent.position - inEvent.mouseDownPosition;
    mEditor.PinDragged(mIndex, mDownPosition
                                   + juce::Point<int>(static_cast<int>(std::round(offset.x)),
                                                      static_cast<int>(std::round(offset.y))));
}

void LoopableMultipointEnvelopEditor::LooperPin::mouseUp(const juce::MouseEvent& /*inEvent*/)
{
    if (mEditor.mDraggedPin == mIndex)
        mEditor.mDraggedPin = -1;
}

// ---- Creation ----

DeclarativeUI::SmartComponent* LoopableMultipointEnvelopEditor::Create(DeclarativeUI::ComponentCreation& ioCreation)
{
    return CreateWith(ioCreation,
                      [](const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                         const ParamIds& inIds) -> std::unique_ptr<BasicMultiPointEnvelopEditor> {
                          return std::make_unique<LoopableMultipointEnvelopEditor>(inName, inGenerator, inIds);
                      });
}

LoopableMultipointEnvelopEditor::LoopableMultipointEnvelopEditor(
    const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator, const ParamIds& inIds)
    : BasicMultiPointEnvelopEditor(inName, inGenerator, inIds)
{
    mPins[LooperPin::kStartPin] = std::make_unique<LooperPin>(inName + "StartPin", *this, LooperPin::kStartPin);
    mPins[LooperPin::kEndPin] = std::make_unique<LooperPin>(inName + "EndPin", *this, LooperPin::kEndPin);
}

LoopableMultipointEnvelopEditor::~LoopableMultipointEnvelopEditor()
{
    for (const auto& pin : mPins)
        removeChildComponent(pin.get());
}

void LoopableMultipointEnvelopEditor::ReadAttributes(const XMLNode& inElement,
                                                     const Brevoni::UIBuildContext& inContext)
{
    BasicMultiPointEnvelopEditor::ReadAttributes(inElement, inContext);
    FindLoopRoles();
    const XMLNode* style = GetPredefinedStyleNode(inElement.first_attribute("predefined-style"),
                                                  inContext.mPredefinedStyles, inContext.mStringConstants);
    mPinColour = GetColourAttributeOrDefault("pin-color", &inElement, style, mPinColour, inContext);
    mLoopColour = GetColourAttributeOrDefault("loop-color", &inElement, style, mLoopColour, inContext);
}

void LoopableMultipointEnvelopEditor::FindLoopRoles()
{
    const int count = static_cast<int>(GetEntryCount());
    for (int position = 0; position < count; ++position)
    {
        const DeclarativeUI::IParameterController* controller = ControllerAt(position);
        const std::string name = controller != nullptr ? controller->GetDescriptorName() : std::string();
        if (name.find(kSustainPointName) != std::string::npos)
            mSustainPosition = position;
        else if (name.find(kLoopStartName) != std::string::npos)
            mLoopStartPosition = position;
        else if (name.find(kLoopDisplayName) != std::string::npos)
            mLoopDisplayPosition = position;
    }
}

// ---- Lifecycle ----

void LoopableMultipointEnvelopEditor::UpdateAfterChildrenLoading()
{
    const int height = getHeight();
    BasicMultiPointEnvelopEditor::UpdateAfterChildrenLoading();
    SetStatus(kEdited);
    for (int index = 0; index < mCount; ++index)
        if (DraggablePoint* point = GetPointComponent(index); point->mColour == kUnsetPointColour)
            point->mColour = mNormalColour;
    for (const auto& pin : mPins)
    {
        pin->setSize(kPinWidth, kPinHeight);
        addAndMakeVisible(*pin);
    }
    mPinAspect = static_cast<float>(kPinWidth) / static_cast<float>(kPinHeight);
    if (height > 0)
        mPinHeightRatio = static_cast<float>(kPinHeight) / static_cast<float>(height);
    for (int position : {mLoopDisplayPosition, mSustainPosition, mLoopStartPosition})
        if (ControllerAt(position) != nullptr)
            ParamChanged(GetParamIdFromIdx(position));
    PlacePins();
    ShowPins(mLoopDisplay && mStatus == kEdited);
}

void LoopableMultipointEnvelopEditor::UpdateChildrenBounds()
{
    BasicMultiPointEnvelopEditor::UpdateChildrenBounds();
    PlacePins();
    repaint();
}

void LoopableMultipointEnvelopEditor::PlacePins()
{
    const int height = static_cast<int>(static_cast<float>(getHeight()) * mPinHeightRatio);
    const int width = static_cast<int>(static_cast<float>(height) * mPinAspect);
    const auto centreX = [this](int inPoint) -> std::optional<int> {
        const DraggablePoint* point = inPoint < mCount ? GetPointComponent(inPoint) : nullptr;
        if (point == nullptr)
            return std::nullopt;
        return point->GetCentre().x;
    };
    const std::optional<int> start = centreX(mLoopStart);
    const std::optional<int> end = centreX(mLoopEnd);
    Pin(LooperPin::kStartPin).setBounds(start ? *start : -1, 0, width, height);
    Pin(LooperPin::kEndPin).setBounds(end ? *end - width : -width - 1, 0, width, height);
}

void LoopableMultipointEnvelopEditor::ShowPins(bool inShow)
{
    for (const auto& pin : mPins)
    {
        if (inShow)
            pin->toFront(false);
        else
            pin->toBack();
        pin->setVisible(inShow);
        pin->setEnabled(inShow);
    }
}

void LoopableMultipointEnvelopEditor::SetStatus(int inStatus)
{
    BasicMultiPointEnvelopEditor::SetStatus(inStatus);
    if (inStatus == kEdited)
    {
        SetLoopDisplay(mLoopDisplay);
        SendLastPointPosition();
    }
    else
        ShowPins(false);
}

void LoopableMultipointEnvelopEditor::SetLoopDisplay(bool inOn)
{
    mLoopDisplay = inOn;
    const bool edited = mStatus == kEdited;
    const bool innerEnd = mLoopEnd < mCount - 1;
    if (edited && innerEnd)
        mSustainLookPoint = inOn ? -1 : mLoopEnd;
    if (inOn)
        PlacePins();
    ShowPins(inOn && edited);
    repaint();
}

// ---- Points ----

int LoopableMultipointEnvelopEditor::InsertPoint(int inPixelX, int inPixelY, float inLeftCurve, float inRightCurve,
                                                 bool inNotify)
{
    const int inserted
        = BasicMultiPointEnvelopEditor::InsertPoint(inPixelX, inPixelY, inLeftCurve, inRightCurve, inNotify);
    const int last = LastIndex();
    if (mZeroLastY && isShowing() && last >= 0)
    {
        mY[static_cast<std::size_t>(last)] = 0.0f;
        WriteAt(2 * last + 1, 0.0f);
        UpdatePointPosition(last);
    }
    if (DraggablePoint* point = GetPointComponent(last); point != nullptr && point->mColour == kUnsetPointColour)
        point->mColour = mNormalColour;
    SetEditable(mStatus == kEdited);
    if (inserted < 0 || !inNotify)
        return inserted;
    if (mLoopEnd >= inserted)
    {
        WriteSustainPoint(mLoopEnd + 1);
        if (mLoopDisplay)
            ++mLoopEnd;
        else
            SetSustainPoint(mLoopEnd + 1, false);
    }
    if (mLoopStart >= inserted)
        SetLoopStart(mLoopStart + 1, true);
    PlacePins();
    return inserted;
}

void LoopableMultipointEnvelopEditor::RemovePoint(int inIndex, bool inNotify)
{
    const int before = mCount;
    BasicMultiPointEnvelopEditor::RemovePoint(inIndex, inNotify);
    if (inIndex <= 0 || !inNotify || mCount == before)
        return;
    if (mLoopStart >= inIndex)
        SetLoopStart(mLoopStart - 1, true);
    if (mLoopEnd >= inIndex)
    {
        WriteSustainPoint(mLoopEnd - 1);
        if (mLoopDisplay)
            --mLoopEnd;
        else
            SetSustainPoint(mLoopEnd - 1, false);
    }
    PlacePins();
}

void LoopableMultipointEnvelopEditor::SetNumberOfPoints(int inCount)
{
    // Before the first build there are no points to grow from; the build reads the model.
    if (mCount <= 0)
        return;
    const int wanted = std::min(inCount, mMaxPoints);
    while (mCount < wanted)
    {
        const juce::Point<int> centre = GetPointComponent(LastIndex())->GetCentre();
        if (InsertPoint(centre.x, centre.y, kStraightCurve, kStraightCurve, false) < 0)
            break;
    }
    while (mCount > std::max(wanted, 0))
    {
        const int before = mCount;
        RemovePoint(mCount - 2, false);
        if (mCount == before)
            break;
    }
    PlacePins();
}

void LoopableMultipointEnvelopEditor::NotifyPointMoved(int inIndex)
{
    BasicMultiPointEnvelopEditor::NotifyPointMoved(inIndex);
    if (inIndex == mLoopStart || inIndex == mLoopEnd)
        PlacePins();
    repaint();
}

void LoopableMultipointEnvelopEditor::OnPointDoubleClick(DraggablePoint* /*inPoint*/, int inIndex,
                                                         const juce::MouseEvent& /*inEvent*/)
{
    if (mLoopDisplay)
        return;
    SetSustainPoint(inIndex, true);
    repaint();
}

// ---- Loop and sustain ----

void LoopableMultipointEnvelopEditor::WriteSustainPoint(int inIndex)
{
    WriteAt(mSustainPosition, IndexFraction(inIndex, mMaxPoints));
}

void LoopableMultipointEnvelopEditor::SetLoopStart(int inIndex, bool inWrite)
{
    mLoopStart = inIndex;
    if (inWrite)
        WriteAt(mLoopStartPosition, IndexFraction(inIndex, mMaxPoints));
}

void LoopableMultipointEnvelopEditor::ParamChanged(std::uint32_t inId)
{
    if (IsAt(mSustainPosition, inId))
        LoopEndChanged();
    else if (IsAt(mLoopStartPosition, inId))
        OnLoopStartChanged();
    else if (IsAt(mLoopDisplayPosition, inId))
        SetLoopDisplay(ValueAt(mLoopDisplayPosition, 0.0f) > 0.0f);
    else
        BasicMultiPointEnvelopEditor::ParamChanged(inId);
}

void LoopableMultipointEnvelopEditor::OnLoopStartChanged()
{
    const int wanted = DiscreteIndexAt(mLoopStartPosition);
    if (wanted == mLoopStart)
        return;
    if (wanted < mLoopEnd)
        SetLoopStart(wanted, false);
    else if (mLoopEnd < LastIndex())
    {
        // The end moves after the start; both stay before the last point.
        const int start = std::min(wanted, std::max(mCount - 3, 0));
        SetLoopStart(start, start != wanted);
        mLoopEnd = start + 1;
        WriteSustainPoint(mLoopEnd);
    }
    else
        SetLoopStart(mLoopEnd - 1, true);
    PlacePins();
    repaint();
}

void LoopableMultipointEnvelopEditor::LoopEndChanged()
{
    const int wanted = DiscreteIndexAt(mSustainPosition);
    const int last = LastIndex();
    if (!mLoopDisplay)
    {
        // The last point cannot sustain: the one before it does.
        if (wanted >= last)
            SetSustainPoint(last - 1, true);
        else
            SetSustainPoint(wanted, false);
        return;
    }
    if (wanted == mLoopEnd)
        return;
    if (mLoopStart >= wanted)
    {
        if (mLoopStart > 0)
        {
            mLoopEnd = wanted;
            SetLoopStart(wanted - 1, true);
        }
        else
        {
            mLoopEnd = mLoopStart + 1;
            WriteSustainPoint(mLoopEnd);
        }
    }
    else if (wanted < last)
        mLoopEnd = wanted;
    else
    {
        mLoopEnd = last - 1;
        WriteSustainPoint(mLoopEnd);
        if (mLoopStart >= mLoopEnd)
            SetLoopStart(std::max(mLoopEnd - 1, 0), true);
        BREVONI_LOG("gui", CLog::kWarning, "[MSEG] Pt " << mLoopEnd);
    }
    PlacePins();
    repaint();
}

void LoopableMultipointEnvelopEditor::SetSustainPoint(int inIndex, bool inWrite)
{
    if (inIndex <= 0 || inIndex >= LastIndex())
        return;
    if (mLoopStart >= inIndex && mLoopStart > 0)
        SetLoopStart(inIndex - 1, true);
    mLoopEnd = inIndex;
    if (!mLoopDisplay)
        mSustainLookPoint = inIndex;
    if (inWrite)
        WriteSustainPoint(inIndex);
    PlacePins();
    repaint();
}

int LoopableMultipointEnvelopEditor::NearestPoint(int inPixelX) const
{
    int nearest = -1;
    int distance = std::numeric_limits<int>::max();
    for (int index = 0; index < mCount; ++index)
    {
        const int gap = std::abs(GetPointComponent(index)->GetCentre().x - inPixelX);
        if (gap < distance)
        {
            nearest = index;
            distance = gap;
        }
    }
    return nearest;
}

void LoopableMultipointEnvelopEditor::PinDragged(int inPin, juce::Point<int> inPosition)
{
    if (inPin != mDraggedPin)
        return;
    const int found = NearestPoint(inPosition.x);
    if (found < 0 || found == (inPin == LooperPin::kStartPin ? mLoopStart : mLoopEnd))
        return;
    if (inPin == LooperPin::kStartPin)
        SetLoopStart(std::min(found, mLoopEnd - 1), true);
    else
    {
        mLoopEnd = std::min(std::max(found, mLoopStart + 1), mCount - 2);
        WriteSustainPoint(mLoopEnd);
    }
    PlacePins();
    repaint();
}

// ---- Drawing ----

void LoopableMultipointEnvelopEditor::DrawOverlay(juce::Graphics& inGraphics)
{
    BasicMultiPointEnvelopEditor::DrawOverlay(inGraphics);
    PaintSustainLook(inGraphics);
    const LooperPin& start = Pin(LooperPin::kStartPin);
    const LooperPin& end = Pin(LooperPin::kEndPin);
    if (!mLoopDisplay || !start.isVisible() || !end.isVisible())
        return;
    const auto a = static_cast<float>(start.getX());
    const auto w = static_cast<float>(start.getWidth());
    const auto h = static_cast<float>(start.getHeight());
    const auto d = static_cast<float>(end.getX());
    const float e = d + w;
    const auto height = static_cast<float>(getHeight());
    inGraphics.setColour(mLoopColour);
    inGraphics.fillRect(juce::Rectangle<float>(a, h / 2.0f, e - a, height - h / 2.0f));
    inGraphics.setColour(mPinColour);
    inGraphics.drawLine(a, 0.0f, a, height, kLoopLineThickness);
    inGraphics.drawLine(e, 0.0f, e, height, kLoopLineThickness);
    juce::Path arrows;
    arrows.addTriangle(a, 0.0f, a + w, h / 2.0f, a, h);
    arrows.addTriangle(e, 0.0f, e, h, d, h / 2.0f);
    inGraphics.fillPath(arrows);
}

// The sustain point wears a ring in the envelope's colour.
void LoopableMultipointEnvelopEditor::PaintSustainLook(juce::Graphics& inGraphics) const
{
    const DraggablePoint* point = mLoopDisplay || mStatus != kEdited ? nullptr : GetPointComponent(mSustainLookPoint);
    if (point == nullptr || mSustainLookPoint >= mCount)
        return;
    inGraphics.setColour(mNormalColour);
    inGraphics.drawEllipse(point->getBounds().toFloat().reduced(kSustainRingThickness), kSustainRingThickness);
}
} // namespace Brevoni::JuceBrevoniLib
