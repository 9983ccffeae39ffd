#include "widgets/envelopes/MsegShapeDrawer.h"

#include "look/BrevoniImageManager.h"
#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "widgets/envelopes/BendableSegment.h"
#include "widgets/envelopes/CurvedSegment.h"
#include "widgets/envelopes/MsegShapeTool.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/description/UIBuilderUtils.h"
#include "basictools/XMLTools.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kLocation = "jucebrevonilib/src/widgets/MsegShapeDrawer";
constexpr int kPointsPerCell = 4;
constexpr int kToolMargin = 10;
constexpr float kStraight = IMultiPointEnvelopeEditor::kStraightCurve;
const juce::Point<int> kNoCentre{-1, -1};

// The cursor's tip is its picture's bottom-left pixel. Without the picture the
// standard cursor keeps Shift working, only less telling.
juce::MouseCursor CursorFromPicture(PredefinedImage inKey)
{
    try
    {
        const juce::Image* image = BrevoniImageManager::GetInstance()->GetImage(inKey);
        if (image != nullptr && image->isValid())
            return juce::MouseCursor(*image, 0, image->getHeight() - 1);
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG("gui", CLog::kWarning, "[Shape drawer] cursor picture unavailable: " << inError.what());
    }
    return juce::MouseCursor(juce::MouseCursor::CrosshairCursor);
}
} // namespace

void MsegShapeDrawer::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("msegshapedrawer", Create);
}

DeclarativeUI::SmartComponent* MsegShapeDrawer::Create(DeclarativeUI::ComponentCreation& ioCreation)
{
    const UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const XMLNode& element = ioCreation.mElement;
    const XMLNode* style = GetPredefinedStyleNode(element.first_attribute("predefined-style"),
                                                  context.mPredefinedStyles, context.mStringConstants);
    const std::string editor
        = GetStringAttribute("mseg-comp", &element, style, context.mStringConstants, ioCreation.mTitle);
    const std::string tool
        = GetStringAttribute("tool-comp", &element, style, context.mStringConstants, ioCreation.mTitle);
    ThrowIfAttributeMissing(GetAttributeNode("grid-size", &element, style), kLocation, __LINE__, "grid-size",
                            ioCreation.mTitle);
    const int grid = GetIntAttribute("grid-size", &element, style, 0, context, INT_MAX);
    return new MsegShapeDrawer(ioCreation.mTitle, editor, tool, grid);
}

MsegShapeDrawer::MsegShapeDrawer(const std::string& inName, const std::string& inEditorName,
                                 const std::string& inToolName, int inGridSize)
    : SmartComponent(inName)
    , ISmartComponentListener(inName)
    , mEditorName(inEditorName)
    , mToolName(inToolName)
    , mGridSize(inGridSize)
{
    if (mGridSize <= 0)
        throw CException("[Shape drawer] Grid attribute must be positive.", kLocation, __LINE__);
}

MsegShapeDrawer::~MsegShapeDrawer()
{
    if (mEditor == nullptr)
        return;
    mEditor->RemoveListener(this);
    std::erase(mEditor->mEnvelopeListeners, static_cast<EnvelopeListener*>(this));
}

// ---- After loading ----

void MsegShapeDrawer::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    DeclarativeUI::SmartComponent* editor = GetChild(mEditorName, false);
    if (editor == nullptr)
        throw CException("[Shape drawer] " + mEditorName + " not existing", kLocation, __LINE__);
    mEditor = dynamic_cast<IMultiPointEnvelopeEditor*>(editor);
    if (mEditor == nullptr)
        throw CException("[Shape drawer] " + mEditorName + " is not an IMultiPointEnvelopeEditor.", kLocation,
                         __LINE__);
    mEditor->AddListener(this);
    std::vector<EnvelopeListener*>& listeners = mEditor->mEnvelopeListeners;
    if (std::find(listeners.begin(), listeners.end(), this) == listeners.end())
        listeners.push_back(this);
    FillCentres();

    DeclarativeUI::SmartComponent* tool = GetChild(mToolName, false);
    if (tool == nullptr)
        throw CException("[Shape drawer] " + mToolName + " not existing", kLocation, __LINE__);
    mTool = dynamic_cast<MsegShapeTool*>(tool);
    if (mTool == nullptr)
        throw CException("[Shape drawer] " + mToolName + " is not an MsegShapeTool.", kLocation, __LINE__);

    mPenCursor = CursorFromPicture(PredefinedImage::PenCursor);
    mEraserCursor = CursorFromPicture(PredefinedImage::EraserCursor);
    mTool->SwitchToNotVisible("");
}

void MsegShapeDrawer::OnComponentDeleted(DeclarativeUI::SmartComponent* inComponent)
{
    if (inComponent == mEditor)
    {
        mEditor = nullptr;
        mCentres.clear();
        mCellPoints.clear();
    }
    if (inComponent == mTool)
        mTool = nullptr;
}

// ---- The cache of point centres ----

juce::Point<int> MsegShapeDrawer::CentreOfPoint(int inIndex) const
{
    const DraggablePoint* point = mEditor != nullptr ? mEditor->GetPointComponent(inIndex) : nullptr;
    return point != nullptr && inIndex < mEditor->mCount ? point->GetCentre() : kNoCentre;
}

void MsegShapeDrawer::FillCentres()
{
    mCentres.clear();
    for (int index = 0; index < mEditor->mCount; ++index)
        mCentres.push_back(CentreOfPoint(index));
}

void MsegShapeDrawer::OnPointAdded(int inIndex)
{
    const auto position = static_cast<std::size_t>(std::clamp(inIndex, 0, static_cast<int>(mCentres.size())));
    mCentres.insert(mCentres.begin() + static_cast<std::ptrdiff_t>(position), CentreOfPoint(inIndex));
}

bool MsegShapeDrawer::CanRemovePoint(int inIndex)
{
    if (inIndex < 0 || inIndex >= static_cast<int>(mCentres.size()))
        return false;
    mCentres.erase(mCentres.begin() + inIndex);
    return true;
}

void MsegShapeDrawer::OnPointMoved(DraggablePoint* /*inPoint*/, int inIndex)
{
    if (inIndex >= 0 && inIndex < static_cast<int>(mCentres.size()))
        mCentres[static_cast<std::size_t>(inIndex)] = CentreOfPoint(inIndex);
}

// ---- Shift and the keyboard focus ----

// Shift presses reach a component only through the keyboard focus or the mouse: the
// drawer takes the focus while the mouse is over the editor.
void MsegShapeDrawer::OnComponentMouseEnter(DeclarativeUI::SmartComponent* inComponent,
                                            const juce::MouseEvent& /*inEvent*/)
{
    if (inComponent != mEditor || hasKeyboardFocus(false))
        return;
    setWantsKeyboardFocus(true);
    grabKeyboardFocus();
}

void MsegShapeDrawer::OnComponentMouseExit(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    if (inComponent != mEditor || !hasKeyboardFocus(false) || IsWithin(inEvent))
        return;
    setWantsKeyboardFocus(false);
    giveAwayKeyboardFocus();
}

void MsegShapeDrawer::modifierKeysChanged(const juce::ModifierKeys& inModifiers)
{
    SmartComponent::modifierKeysChanged(inModifiers);
    if (mEditor == nullptr)
        return;
    if (inModifiers.isShiftDown())
    {
        SetEditorTakesMouse(false);
        setMouseCursor(mPenCursor);
        return;
    }
    SetEditorTakesMouse(true);
    HideTool();
}

void MsegShapeDrawer::SetEditorTakesMouse(bool inTakes)
{
    if (mEditor == nullptr)
        return;
    if (!inTakes)
    {
        if (!mEditorClicks.has_value())
        {
            bool self = true;
            bool children = true;
            mEditor->getInterceptsMouseClicks(self, children);
            mEditorClicks = std::make_pair(self, children);
        }
        mEditor->setInterceptsMouseClicks(false, false);
        return;
    }
    if (mEditorClicks.has_value())
        mEditor->setInterceptsMouseClicks(mEditorClicks->first, mEditorClicks->second);
    mEditorClicks.reset();
}

// ---- The palette ----

bool MsegShapeDrawer::IsWithin(const juce::MouseEvent& inEvent)
{
    return getLocalBounds().contains(inEvent.getEventRelativeTo(this).getPosition());
}

void MsegShapeDrawer::HideTool()
{
    if (mTool != nullptr && mTool->isVisible())
        mTool->SwitchToNotVisible("");
}

void MsegShapeDrawer::ShowToolAt(juce::Point<int> inMouse)
{
    const int width = mTool->getWidth();
    const int height = mTool->getHeight();
    int x = std::max(inMouse.x - kToolMargin, kToolMargin);
    if (x + width >= getWidth() - kToolMargin)
        x -= width;
    const int y = inMouse.y - height - 2 * kToolMargin >= 0 ? inMouse.y - height - kToolMargin : inMouse.y;
    mTool->setTopLeftPosition(x, y);
    SetChildRelativeBounds(mTool, x, y, width, height);
    mTool->SwitchToVisible("");
}

void MsegShapeDrawer::mouseEnter(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseEnter(inEvent);
    if (mTool != nullptr && !mTool->isVisible())
        ShowToolAt(inEvent.getPosition());
}

void MsegShapeDrawer::mouseExit(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseExit(inEvent);
    if (IsWithin(inEvent))
        return;
    SetEditorTakesMouse(true);
    HideTool();
}

// ---- Gestures ----

void MsegShapeDrawer::mouseDown(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDown(inEvent);
    mEraseRange = {inEvent.getPosition().x, 0, 0, getHeight()};
    if (inEvent.mods.isRightButtonDown())
        setMouseCursor(mEraserCursor);
    HideTool();
    // Everything one drag makes the editor write reaches the host as one gesture.
    if (mEditor != nullptr)
        mEditor->BeginEditGestures();
}

void MsegShapeDrawer::mouseDrag(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDrag(inEvent);
    if (inEvent.mods.isRightButtonDown())
    {
        SweepEraseRange(inEvent);
        return;
    }
    if (inEvent.mods.isLeftButtonDown())
        DrawAt(inEvent.getPosition());
}

void MsegShapeDrawer::mouseUp(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseUp(inEvent);
    if (mEraseRange.getWidth() > 0)
    {
        EraseRange();
        mEraseRange = {};
        repaint();
    }
    mCurrentCell = -1;
    mCellPoints.clear();
    setMouseCursor(mPenCursor);
    if (mEditor != nullptr)
        mEditor->EndEditGestures();
}

void MsegShapeDrawer::SweepEraseRange(const juce::MouseEvent& inEvent)
{
    const int start = juce::roundToInt(inEvent.mouseDownPosition.x);
    const int end = juce::roundToInt(inEvent.position.x);
    mEraseRange = {std::min(start, end), 0, std::abs(end - start), getHeight()};
    repaint();
}

// Highest index first, so that the indices still to remove stay valid. The first
// point is the envelope's start: the editor's own gestures never remove it either.
void MsegShapeDrawer::EraseRange()
{
    if (mEditor == nullptr)
        return;
    const int left = mEraseRange.getX();
    const int right = mEraseRange.getRight();
    for (int index = static_cast<int>(mCentres.size()) - 1; index >= 1; --index)
    {
        const int x = mCentres[static_cast<std::size_t>(index)].x;
        if (x >= left && x <= right)
            mEditor->RemovePoint(index, true);
    }
}

void MsegShapeDrawer::DrawOverlay(juce::Graphics& inGraphics)
{
    SmartComponent::DrawOverlay(inGraphics);
    if (mEraseRange.getWidth() <= 0)
        return;
    inGraphics.setColour(juce::Colours::white.withAlpha(kEraseAlpha));
    inGraphics.fillRect(mEraseRange);
}

// ---- Painting shapes ----

void MsegShapeDrawer::DrawAt(juce::Point<int> inMouse)
{
    const int width = getWidth();
    if (mEditor == nullptr || width <= 0)
        return;
    const double grid = static_cast<double>(mGridSize);
    const int cell = std::clamp(static_cast<int>(std::floor(static_cast<double>(inMouse.x) / width * grid)), 0,
                                mGridSize - 1);
    const int left = static_cast<int>(cell / grid * width);
    const int right = static_cast<int>((cell + 1) / grid * width);
    if (cell != mCurrentCell && !EnterCell(cell, left, right))
        return;
    if (static_cast<int>(mCellPoints.size()) != kPointsPerCell)
        return;
    const auto [leftLevel, rightLevel] = ShapeLevels(inMouse.y);
    MoveTo(mCellPoints[1], left, static_cast<float>(leftLevel));
    MoveTo(mCellPoints[2], right, static_cast<float>(rightLevel));
}

std::pair<int, int> MsegShapeDrawer::ShapeLevels(int inMouseY) const
{
    const int bottom = getHeight();
    switch (mTool != nullptr ? mTool->GetSelectedShape() : 0)
    {
        case 0:
            return {inMouseY, inMouseY};
        case 1:
            return {inMouseY, bottom};
        case 2:
            return {bottom, inMouseY};
        default:
            return {bottom, bottom};
    }
}

bool MsegShapeDrawer::EnterCell(int inCell, int inLeft, int inRight)
{
    mCurrentCell = inCell;
    mCellPoints.clear();
    // Points are ordered by x: those left of the cell, the cell's, those right of it.
    int before = 0;
    int upToRight = 0;
    for (int index = 0; index < static_cast<int>(mCentres.size()); ++index)
    {
        const int x = mCentres[static_cast<std::size_t>(index)].x;
        if (x < inLeft)
            ++before;
        if (x <= inRight)
            ++upToRight;
        if (x >= inLeft && x <= inRight)
            mCellPoints.push_back(index);
    }
    const float leftLevel = LevelOnSegment(before - 1, inLeft);
    const float rightLevel = LevelOnSegment(upToRight - 1, inRight);
    if (!FitFourPoints(inLeft + 1, before - 1))
    {
        mCellPoints.clear();
        return false;
    }
    MoveTo(mCellPoints.front(), inLeft, inCell == 0 ? static_cast<float>(getHeight()) : leftLevel);
    if (inCell != mGridSize - 1)
        MoveTo(mCellPoints.back(), inRight, rightLevel);
    return true;
}

// New points go in at the cell's left edge, after the listed ones; extra points go
// from before the last listed one, which stays the cell's last.
bool MsegShapeDrawer::FitFourPoints(int inInsertX, int inSegmentBefore)
{
    const int missing = kPointsPerCell - static_cast<int>(mCellPoints.size());
    if (missing > 0 && mEditor->mCount + missing > mEditor->mMaxPoints)
        return false;
    for (int added = 0; added < missing; ++added)
    {
        const int next = mCellPoints.empty() ? inSegmentBefore + 1 : mCellPoints.back() + 1;
        if (mEditor->InsertPoint(inInsertX, 0, kStraight, kStraight, true) < 0)
            return false;
        mCellPoints.push_back(next);
    }
    while (static_cast<int>(mCellPoints.size()) > kPointsPerCell)
    {
        const int count = mEditor->mCount;
        mEditor->RemovePoint(mCellPoints[mCellPoints.size() - 2], true);
        if (mEditor->mCount == count)
            return false;
        mCellPoints.pop_back();
    }
    return true;
}

float MsegShapeDrawer::LevelOnSegment(int inSegment, int inX) const
{
    const int count = static_cast<int>(mCentres.size());
    if (inSegment < 0 || inSegment >= count)
        return static_cast<float>(getHeight());
    const juce::Point<float> start = mCentres[static_cast<std::size_t>(inSegment)].toFloat();
    if (inSegment + 1 >= count)
        return start.y;
    const juce::Point<float> end = mCentres[static_cast<std::size_t>(inSegment + 1)].toFloat();
    const BendableSegment* segment = mEditor->GetSegmentComponent(inSegment);
    const float bend = segment != nullptr ? segment->GetBend() : 0.0f;
    return GetCurvedSegmentValue(start.x, start.y, end.x, end.y, static_cast<float>(inX), bend);
}

void MsegShapeDrawer::MoveTo(int inIndex, int inX, float inY)
{
    mEditor->MovePoint(inX, juce::roundToInt(inY), inIndex, true, false);
}
} // namespace Brevoni::JuceBrevoniLib
