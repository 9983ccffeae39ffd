#include "widgets/selectors/PianoRoll.h"

#include "look/AColour.h"
#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
const std::vector<std::string> kRoleNames{"IsRunning",   "PositionPointerCurrentStep", "PositionPointerInStep",
                                          "SequencerState", "SequencerParam1State",     "SequencerParam2State",
                                          "TrackLength", "SequencerPolyrhythm",         "OnOff"};
constexpr double kMaxFloatAttribute = 1.0e9;
constexpr std::int32_t kMaxCount = 4096;

PianoRollAttributes ReadAttributes(const XMLNode& inElement, const UIBuildContext& inContext)
{
    const XMLNode* style = GetPredefinedStyleNode(inElement.first_attribute("predefined-style"),
                                                  inContext.mPredefinedStyles, inContext.mStringConstants);
    PianoRollAttributes read;
    const auto integer = [&](const char* inName, std::int32_t inDefault) {
        return GetIntAttribute(inName, &inElement, style, inDefault, inContext, kMaxCount);
    };
    const auto real = [&](const char* inName, float inDefault) {
        return static_cast<float>(
            GetDoubleAttribute(inName, &inElement, style, inDefault, inContext, kMaxFloatAttribute));
    };
    const auto flag = [&](const char* inName, bool inDefault) {
        return GetBoolAttributeOrDefault(inName, &inElement, style, inDefault, inContext);
    };
    const auto colour = [&](const char* inName, juce::Colour inDefault) {
        return GetColourAttributeOrDefault(inName, &inElement, style, inDefault, inContext);
    };
    read.mRows = integer("rows-count", read.mRows);
    read.mSteps = integer("steps-count", read.mSteps);
    read.mEdit = flag("edit", read.mEdit);
    read.mBackgroundDark = colour("bg-dark", read.mBackgroundDark);
    read.mBackgroundLight = colour("bg-light", read.mBackgroundLight);
    read.mInactive = colour("col-inactive-color", read.mInactive);
    read.mLines = colour("lines-color", read.mLines);
    read.mNotes = colour("steps-color", read.mNotes);
    read.mEditedNote = colour("edited-note-color", read.mEditedNote);
    read.mTrackLength = colour("track-length-color", read.mTrackLength);
    read.mPlaybackLine = colour("playback-line-color", read.mPlaybackLine);
    read.mStepEdit = flag("enable-step-edit", read.mStepEdit);
    read.mShowParamInStep = flag("show-param-in-step", read.mShowParamInStep);
    read.mShowSelectedStep = flag("show-selected-step", read.mShowSelectedStep);
    read.mParam1AsNote = flag("show-param1-as-note", read.mParam1AsNote);
    read.mParam2AsVelocity = flag("show-param2-as-velocity", read.mParam2AsVelocity);
    read.mParam1Default = real("param1-default-val", read.mParam1Default);
    read.mParam2Default = real("param2-default-val", read.mParam2Default);
    read.mParam1Sensitivity = real("param1-sensitivity", read.mParam1Sensitivity);
    read.mParam2Sensitivity = real("param2-sensitivity", read.mParam2Sensitivity);
    read.mColourKeyRows = flag("color-key-rows", read.mColourKeyRows);
    return read;
}

// An element's counts come from the description's author: refuse them before any
// grid is sized from them.
void CheckCounts(const PianoRollAttributes& inAttributes)
{
    if (inAttributes.mRows <= 0 || inAttributes.mSteps <= 0)
        BREVONI_THROW("Piano Roll : rows-count and steps-count must be above 0");
}
} // namespace

DeclarativeUI::SmartComponent* PianoRoll::Create(DeclarativeUI::ComponentCreation& ioCreation)
{
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const PianoRollAttributes attributes = ReadAttributes(ioCreation.mElement, context);
    CheckCounts(attributes);
    const DeclarativeUI::ParamList given(
        DeclarativeUI::GetParametersAttributes(ioCreation.mElement, ioCreation.mTitle, context));
    return new PianoRoll(ioCreation.mTitle, &ioCreation.mBuilder, given.AddRoleNames(kRoleNames), attributes);
}

void PianoRoll::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("pianoroll", Create);
}

std::string PianoRoll::NoteName(float inValue)
{
    static const char* const kNames[]{"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    const float clamped = std::isfinite(inValue) ? std::clamp(inValue, 0.0f, 1.0f) : 0.0f;
    const int note = static_cast<int>(std::lround(clamped * 127.0f));
    return std::string(kNames[note % 12]) + std::to_string(note / 12 - 2);
}

PianoRoll::PianoRoll(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                     DeclarativeUI::ParamList&& inParams, const PianoRollAttributes& inAttributes)
    : SmartComponent(inName), IViewControlledWithParamList(inGenerator, this, std::move(inParams)),
      mAttributes(inAttributes)
{
    CheckCounts(mAttributes);
    CheckRoles();
    const auto cells = static_cast<std::size_t>(mAttributes.mRows) * static_cast<std::size_t>(mAttributes.mSteps);
    mNotes.assign(cells, 0.0f);
    if (IsBound(kParam1))
        mParam1.assign(cells, 0.0f);
    if (IsBound(kParam2))
        mParam2.assign(cells, 0.0f);
    const auto rows = static_cast<std::size_t>(mAttributes.mRows);
    mLoopLengths.assign(rows, static_cast<float>(mAttributes.mSteps));
    mCurrentSteps.assign(rows, -1.0f);
    mPositionsInStep.assign(rows, 0.0f);
    ReadAll();

    RegisterSignal("CurrentEditedNoteOn", &mEditedNoteOn);
    RegisterSignal("CurrentEditedLength", &mEditedLength);
    RegisterSignal("CurrentEditedParam1", &mEditedParam1);
    RegisterSignal("CurrentEditedParam2", &mEditedParam2);
    RegisterSignal("CurrentEditedStepInfo", &mEditedStepInfo);
    RegisterSignal("CurrentStepChanged", &mCurrentStepChanged);
    RegisterSlot<void(int, float)>("CurrentEditedLengthChanged",
                                   [this](int, float inValue) { EditedLengthChanged(inValue); });
    RegisterSlot<void(int, float)>("CurrentEditedParam1Changed",
                                   [this](int, float inValue) { EditedParamChanged(kParam1, mParam1, inValue); });
    RegisterSlot<void(int, float)>("CurrentEditedParam2Changed",
                                   [this](int, float inValue) { EditedParamChanged(kParam2, mParam2, inValue); });
    RegisterSlot<void(double, int)>("Param1TrackChanged",
                                    [this](double inValue, int inRow) { Param1TrackChanged(inValue, inRow); });
}

PianoRoll::~PianoRoll() = default;

void PianoRoll::CheckRoles()
{
    if (!IsBound(kIsRunning) || !IsBound(kCurrentStep) || !IsBound(kInStep) || !IsBound(kState))
        BREVONI_THROW("Piano Roll : unable to find mandatory parameter(s) : IsRunning, PositionPointerCurrentStep, "
                      "PositionPointerInStep, SequencerState");
    if (IsBound(kPolyrhythm))
    {
        if (!IsBound(kTrackLength))
            BREVONI_THROW("Piano Roll Polyrhythm : Parameter TrackLength mandatory");
        const std::size_t rowBytes = static_cast<std::size_t>(mAttributes.mRows) * sizeof(float);
        CheckBlockSize(kTrackLength, rowBytes, "TrackLength");
        CheckBlockSize(kCurrentStep, rowBytes, "PositionPointerCurrentStep");
        CheckBlockSize(kInStep, rowBytes, "PositionPointerInStep");
    }
    const std::size_t gridBytes = static_cast<std::size_t>(mAttributes.mRows)
                                  * static_cast<std::size_t>(mAttributes.mSteps) * sizeof(float);
    CheckBlockSize(kState, gridBytes, "SequencerState");
    if (IsBound(kParam1))
        CheckBlockSize(kParam1, gridBytes, "SequencerParam1State");
    if (IsBound(kParam2))
        CheckBlockSize(kParam2, gridBytes, "SequencerParam2State");
}

void PianoRoll::CheckBlockSize(Role inRole, std::size_t inBytes, const char* inName)
{
    const DeclarativeUI::ParamDataRef data = GetParameter(RoleIds()[inRole]).GetDataValue();
    if (data.mSize < 0 || static_cast<std::size_t>(data.mSize) != inBytes)
        BREVONI_THROW(std::string("Piano Roll : Parameter ") + inName + " expected size is " + std::to_string(inBytes));
}

// The roles may hold values already (a preset loaded before the panel opened).
// Polyrhythm is only taken here: writing back belongs to a change the user or the
// host made.
void PianoRoll::ReadAll()
{
    for (std::size_t role = 0; role < kNbRoles; ++role)
        if (IsBound(static_cast<Role>(role)))
            ReadRole(static_cast<Role>(role), false);
}

bool PianoRoll::IsDataRole(Role inRole)
{
    return GetParameter(RoleIds()[inRole]).IsDataParam();
}

bool PianoRoll::Inside(int inRow, int inStep) const
{
    return inRow >= 0 && inRow < mAttributes.mRows && inStep >= 0 && inStep < mAttributes.mSteps;
}

std::size_t PianoRoll::Index(int inRow, int inStep) const
{
    return static_cast<std::size_t>(inStep) + static_cast<std::size_t>(inRow) * static_cast<std::size_t>(mAttributes.mSteps);
}

int PianoRoll::CellCount(int inRow, int inStep) const
{
    if (!Inside(inRow, inStep))
        return 0;
    const float length = mNotes[Index(inRow, inStep)];
    if (!std::isfinite(length) || length < 1.0f)
        return 0;
    const int room = mAttributes.mSteps - inStep;
    return length >= static_cast<float>(room) ? room : static_cast<int>(length);
}

int PianoRoll::FindNoteStart(int inRow, int inStep) const
{
    if (!Inside(inRow, inStep))
        return -1;
    for (int start = inStep; start >= 0; --start)
    {
        const int count = CellCount(inRow, start);
        if (count != 0 && inStep - start < count)
            return start;
    }
    return -1;
}

PianoRoll::Cell PianoRoll::PointerCell(juce::Point<float> inPosition) const
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return {};
    const Cell cell{static_cast<int>(inPosition.y / static_cast<float>(getHeight()) * static_cast<float>(mAttributes.mRows)),
                    static_cast<int>(inPosition.x / static_cast<float>(getWidth()) * static_cast<float>(mAttributes.mSteps))};
    if (inPosition.x < 0.0f || inPosition.y < 0.0f || cell.mRow < 0 || cell.mStep < 0)
        return {};
    return cell;
}

PianoRoll::Cell PianoRoll::NoteCellAt(Cell inPointer) const
{
    const int start = FindNoteStart(inPointer.mRow, inPointer.mStep);
    return start >= 0 ? Cell{inPointer.mRow, start} : inPointer;
}

PianoRoll::Cell PianoRoll::GetEditedCell() const
{
    return {std::clamp(mPressed.mRow + mRowOffset, 0, mAttributes.mRows - 1),
            std::clamp(mPressed.mStep + mStepOffset, 0, mAttributes.mSteps - 1)};
}

void PianoRoll::ResetEdit()
{
    mPressed = {};
    mStepOffset = 0;
    mRowOffset = 0;
    mLengthOffset = 0;
    mShownLength = 0.0f;
}

// Mouse ------------------------------------------------------------------------------

void PianoRoll::mouseMove(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseMove(inEvent);
    ChooseHoverMode(inEvent);
}

void PianoRoll::ChooseHoverMode(const juce::MouseEvent& inEvent)
{
    const Cell pointer = PointerCell(inEvent.position);
    const Cell before = mHovered;
    mHovered = NoteCellAt(pointer);
    const float x = inEvent.position.x;
    const float y = inEvent.position.y;
    const float stepWidth = static_cast<float>(getWidth()) / static_cast<float>(mAttributes.mSteps);
    const float grip = stepWidth / 3.0f;
    const int start = FindNoteStart(pointer.mRow, pointer.mStep);
    const bool param1 = IsBound(kParam1);
    const bool param2 = IsBound(kParam2);
    const bool shift = inEvent.mods.isShiftDown();
    const bool onRow = pointer.mRow >= 0 && pointer.mRow < mAttributes.mRows;
    const float loopX = onRow ? mLoopLengths[static_cast<std::size_t>(pointer.mRow)] * stepWidth : 0.0f;

    if (onRow && IsBound(kTrackLength) && x > loopX - grip && x < loopX + grip)
        mMode = kLoopLength;
    else if (start < 0)
        mMode = kCreate;
    else if (mAttributes.mStepEdit)
    {
        const int last = start + CellCount(pointer.mRow, start) - 1;
        const float rowHeight = static_cast<float>(getHeight()) / static_cast<float>(mAttributes.mRows);
        const float rowTop = static_cast<float>(pointer.mRow) * rowHeight;
        if (pointer.mStep == start && x > static_cast<float>(start) * stepWidth
            && x < static_cast<float>(start) * stepWidth + grip)
            mMode = kResizeStart;
        else if (pointer.mStep == last && x > static_cast<float>(last + 1) * stepWidth - grip
                 && x < static_cast<float>(last + 1) * stepWidth)
            mMode = kResizeEnd;
        else if (y >= rowTop && y < rowTop + rowHeight / 4.0f && (param1 || param2))
        {
            if (param2 && shift)
                mMode = kDragParam2;
            else if (param1)
                mMode = kDragParam1;
        }
        else
            mMode = kMove;
    }
    else
        mMode = param2 && shift ? kDragParam2 : param1 ? kDragParam1 : kCreate;

    SetModeCursor();
    if (mMode != kCreate && !(mHovered == before))
        PublishEditedStep();
}

void PianoRoll::SetModeCursor()
{
    switch (mMode)
    {
    case kResizeStart: setMouseCursor(juce::MouseCursor::LeftEdgeResizeCursor); break;
    case kResizeEnd: setMouseCursor(juce::MouseCursor::RightEdgeResizeCursor); break;
    case kMove: setMouseCursor(juce::MouseCursor::UpDownLeftRightResizeCursor); break;
    case kLoopLength: setMouseCursor(juce::MouseCursor::LeftRightResizeCursor); break;
    case kDragParam1:
    case kDragParam2: setMouseCursor(juce::MouseCursor::UpDownResizeCursor); break;
    default: setMouseCursor(juce::MouseCursor::NormalCursor); break;
    }
}

void PianoRoll::mouseDown(const juce::MouseEvent& inEvent)
{
    ResetEdit();
    SmartComponent::mouseDown(inEvent);
    const Cell pointer = PointerCell(inEvent.position);
    mOrigin = pointer;
    mPressY = inEvent.position.y;
    mPressed = NoteCellAt(pointer);
    mPressedLength = static_cast<float>(CellCount(mPressed.mRow, mPressed.mStep));
    mShownLength = mPressedLength;
}

void PianoRoll::mouseDrag(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDrag(inEvent);
    const Cell pointer = PointerCell(inEvent.position);
    if ((pointer.mRow < 0 || pointer.mStep < 0) && mMode != kDragParam1 && mMode != kDragParam2)
        return;
    if (inEvent.mods.isLeftButtonDown())
    {
        if (!(mSelected == mHovered))
            mSelected = {};
        DragLeft(inEvent, pointer);
        PublishEditedStep();
    }
    else if (inEvent.mods.isRightButtonDown())
        EraseNote(pointer.mRow, pointer.mStep);
    repaint();
}

void PianoRoll::DragLeft(const juce::MouseEvent& inEvent, Cell inPointer)
{
    const int length = static_cast<int>(mPressedLength);
    const int steps = mAttributes.mSteps;
    switch (mMode)
    {
    case kResizeStart:
        mStepOffset = inPointer.mStep - mPressed.mStep;
        if (length - mStepOffset < 1)
            mStepOffset = length - 1;
        mShownLength = static_cast<float>(std::max(length - mStepOffset, 1));
        break;
    case kResizeEnd:
        // The note may grow up to the row's end, not one step per remaining cell past it.
        mLengthOffset = std::min(inPointer.mStep - length - mPressed.mStep + 1, steps - mPressed.mStep - length);
        mShownLength = static_cast<float>(std::max(length + mLengthOffset, 1));
        break;
    case kMove:
        mStepOffset = std::clamp(inPointer.mStep - mOrigin.mStep, -mPressed.mStep,
                                 std::max(-mPressed.mStep, steps - (mPressed.mStep + length)));
        mRowOffset = inPointer.mRow - mOrigin.mRow;
        break;
    case kLoopLength:
    {
        const int wholeStep = getWidth() / steps;
        const int boundary = static_cast<int>((static_cast<float>(wholeStep) / 2.0f + inEvent.position.x)
                                              / static_cast<float>(getWidth()) * static_cast<float>(steps));
        SetLoopLength(mPressed.mRow, std::clamp(boundary, 0, steps));
        break;
    }
    case kDragParam1:
        DragValue(mParam1, mParam1AtDragStart, mPressed,
                  -(inEvent.position.y - mPressY) * mAttributes.mParam1Sensitivity);
        break;
    case kDragParam2:
        DragValue(mParam2, mParam2AtDragStart, mPressed,
                  -(inEvent.position.y - mPressY) * mAttributes.mParam2Sensitivity);
        break;
    default: break;
    }
}

void PianoRoll::mouseUp(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseUp(inEvent);
    switch (mMode)
    {
    case kResizeStart: ResizeStart(mPressed.mRow, mPressed.mStep, mPressed.mStep + mStepOffset); break;
    case kResizeEnd:
        ResizeEnd(mPressed.mRow, mPressed.mStep, mPressed.mStep + static_cast<int>(mShownLength) - 1);
        break;
    case kMove:
    {
        // Alt-drags are taken by many window managers: Ctrl+Shift copies as well.
        const bool copy = inEvent.mods.isAltDown() || (inEvent.mods.isCtrlDown() && inEvent.mods.isShiftDown());
        MoveNote(mPressed,
                 {std::min(mPressed.mRow + mRowOffset, mAttributes.mRows - 1), mPressed.mStep + mStepOffset}, copy);
        break;
    }
    default: break;
    }
    FinishGesture(inEvent);
}

void PianoRoll::FinishGesture(const juce::MouseEvent& inEvent)
{
    if (inEvent.mods.isLeftButtonDown())
    {
        if (mAttributes.mStepEdit && mMode == kCreate)
            CreateNote(mPressed.mRow, mPressed.mStep);
        if (mAttributes.mEdit)
        {
            const int start = FindNoteStart(mPressed.mRow, mPressed.mStep);
            mSelected = start >= 0 ? Cell{mPressed.mRow, start} : Cell{};
        }
    }
    else if (inEvent.mods.isRightButtonDown() && mAttributes.mStepEdit)
    {
        EraseNote(mPressed.mRow, mPressed.mStep);
        mSelected = {};
        ResetEdit();
    }
    if (!mAttributes.mShowSelectedStep)
        ResetEdit();
    mHovered = {};
    mParam1AtDragStart = -1.0f;
    mParam2AtDragStart = -1.0f;
    WriteBack();
    PublishEditedStep();
    repaint();
    mMode = kCreate;
}

// Editing ----------------------------------------------------------------------------

void PianoRoll::ClearCell(std::size_t inIndex)
{
    mNotes[inIndex] = 0.0f;
    if (IsBound(kParam1))
        mParam1[inIndex] = mAttributes.mParam1Default;
    if (IsBound(kParam2))
        mParam2[inIndex] = mAttributes.mParam2Default;
}

void PianoRoll::CreateNote(int inRow, int inStep)
{
    if (!Inside(inRow, inStep) || FindNoteStart(inRow, inStep) >= 0)
        return;
    const std::size_t index = Index(inRow, inStep);
    ClearCell(index);
    mNotes[index] = 1.0f;
    mPressedLength = 1.0f;
    mShownLength = 1.0f;
}

void PianoRoll::EraseNote(int inRow, int inStep)
{
    const int start = FindNoteStart(inRow, inStep);
    if (start < 0)
        return;
    const std::size_t index = Index(inRow, start);
    const float length = mNotes[index];
    ClearCell(index);
    if (!mAttributes.mStepEdit)
        mNotes[index] = length;
}

void PianoRoll::FollowMovedNote(Cell inTo)
{
    if (mSelected == mHovered)
        mSelected = inTo;
    mHovered = inTo;
}

void PianoRoll::ResizeStart(int inRow, int inStart, int inNewStart)
{
    if (!Inside(inRow, inStart) || !Inside(inRow, inNewStart) || inStart == inNewStart)
        return;
    const int length = CellCount(inRow, inStart);
    if (length == 0)
        return;
    const int newLength = length - (inNewStart - inStart);
    if (newLength <= 0)
        return;
    const std::size_t from = Index(inRow, inStart);
    const std::size_t to = Index(inRow, inNewStart);
    const float param1 = mParam1.empty() ? 0.0f : mParam1[from];
    const float param2 = mParam2.empty() ? 0.0f : mParam2[from];
    const int first = std::min(inStart, inNewStart + 1);
    const int last = inNewStart > inStart ? inNewStart - 1 : inStart;
    for (int step = first; step <= last; ++step)
        ClearCell(Index(inRow, step));
    mNotes[to] = static_cast<float>(newLength);
    if (!mParam1.empty())
        mParam1[to] = param1;
    if (!mParam2.empty())
        mParam2[to] = param2;
    FollowMovedNote({inRow, inNewStart});
}

void PianoRoll::ResizeEnd(int inRow, int inStart, int inLast)
{
    if (inLast < inStart || !Inside(inRow, inStart) || !Inside(inRow, inLast) || CellCount(inRow, inStart) == 0)
        return;
    for (int step = inStart + 1; step <= inLast; ++step)
        ClearCell(Index(inRow, step));
    mNotes[Index(inRow, inStart)] = static_cast<float>(inLast - inStart + 1);
}

void PianoRoll::MoveNote(Cell inFrom, Cell inTo, bool inCopy)
{
    if (inFrom == inTo || !Inside(inFrom.mRow, inFrom.mStep) || !Inside(inTo.mRow, inTo.mStep)
        || FindNoteStart(inFrom.mRow, inFrom.mStep) != inFrom.mStep)
        return;
    const int count = CellCount(inFrom.mRow, inFrom.mStep);
    if (inTo.mStep + count - 1 >= mAttributes.mSteps)
        return;
    const std::size_t from = Index(inFrom.mRow, inFrom.mStep);
    const float param1 = mParam1.empty() ? 0.0f : mParam1[from];
    const float param2 = mParam2.empty() ? 0.0f : mParam2[from];
    const int covering = FindNoteStart(inTo.mRow, inTo.mStep);
    if (covering >= 0 && !(Cell{inTo.mRow, covering} == inFrom))
        mNotes[Index(inTo.mRow, covering)] = 0.0f;
    if (!inCopy)
        mNotes[from] = 0.0f;
    for (int step = inTo.mStep; step < inTo.mStep + count; ++step)
    {
        const std::size_t index = Index(inTo.mRow, step);
        mNotes[index] = step == inTo.mStep ? static_cast<float>(count) : 0.0f;
        if (!mParam1.empty())
            mParam1[index] = param1;
        if (!mParam2.empty())
            mParam2[index] = param2;
    }
    FollowMovedNote(inTo);
}

void PianoRoll::DragValue(std::vector<float>& ioGrid, float& ioStartValue, Cell inCell, float inDelta)
{
    if (ioGrid.empty() || !Inside(inCell.mRow, inCell.mStep))
        return;
    const std::size_t index = Index(inCell.mRow, inCell.mStep);
    if (ioStartValue < 0.0f)
        ioStartValue = ioGrid[index];
    const float value = std::clamp(ioStartValue + inDelta, 0.0f, 1.0f);
    const int count = CellCount(inCell.mRow, inCell.mStep);
    for (int step = inCell.mStep; step < inCell.mStep + count; ++step)
        ioGrid[Index(inCell.mRow, step)] = value;
    repaint();
}

void PianoRoll::SetLoopLength(int inRow, int inBoundary)
{
    if (inRow < 0 || inRow >= mAttributes.mRows)
        return;
    if (mPolyrhythm)
        mLoopLengths[static_cast<std::size_t>(inRow)] = static_cast<float>(inBoundary);
    else
        std::fill(mLoopLengths.begin(), mLoopLengths.end(), static_cast<float>(inBoundary));
    BREVONI_LOG("gui", CLog::kDebug, "[PianoRoll Row " << inRow << "]: Moving Track Length to " << inBoundary);
}

// Writing back and publishing ---------------------------------------------------------

void PianoRoll::WriteBack()
{
    WriteGrid(kState, mNotes);
    if (IsBound(kParam1))
        WriteGrid(kParam1, mParam1);
    if (IsBound(kParam2))
        WriteGrid(kParam2, mParam2);
    if (!IsBound(kTrackLength))
        return;
    if (IsDataRole(kTrackLength))
        WriteGrid(kTrackLength, mLoopLengths);
    else
    {
        const int steps = mAttributes.mSteps;
        WritePlain(kTrackLength, steps == 1 ? 0.0f : (mLoopLengths[0] - 1.0f) / static_cast<float>(steps - 1));
    }
}

// The widget's own write does not come back to it: the edit in progress (the
// pressed cell kept as the edited step) would be reset by it.
void PianoRoll::WriteGrid(Role inRole, const std::vector<float>& inGrid)
{
    SetDataValue(RoleIds()[inRole], inGrid.data(), inGrid.size() * sizeof(float), false);
}

void PianoRoll::WritePlain(Role inRole, float inValue)
{
    DeclarativeUI::IParameterController& controller = GetParameter(RoleIds()[inRole]);
    controller.BeginGesture();
    controller.SetNormalizedValue(inValue, false);
    controller.EndGesture();
}

void PianoRoll::PublishEditedStep()
{
    const Cell edited = GetEditedCell();
    mEditedStepInfo("[" + std::to_string(edited.mRow) + "," + std::to_string(edited.mStep) + "]");
    const std::size_t index = Index(edited.mRow, edited.mStep);
    const float length = mNotes[index];
    if (!(length > 0.0f))
    {
        mEditedNoteOn(0);
        return;
    }
    mEditedNoteOn(1);
    mEditedLength(static_cast<double>(length) / static_cast<double>(mAttributes.mSteps));
    if (IsBound(kParam1))
        mEditedParam1(static_cast<double>(mParam1[index]));
    if (IsBound(kParam2))
        mEditedParam2(static_cast<double>(mParam2[index]));
}

void PianoRoll::SwitchToVisible(const std::string& inText)
{
    SmartComponent::SwitchToVisible(inText);
    PublishEditedStep();
}

// Slots --------------------------------------------------------------------------------

bool PianoRoll::TargetCell(Cell& outCell) const
{
    outCell = mSelected == Cell{} ? mHovered : mSelected;
    return Inside(outCell.mRow, outCell.mStep);
}

void PianoRoll::EditedLengthChanged(float inValue)
{
    Cell target;
    if (!TargetCell(target))
        return;
    const float length = inValue * static_cast<float>(mAttributes.mSteps);
    mNotes[Index(target.mRow, target.mStep)] = length;
    mShownLength = length;
    WriteGrid(kState, mNotes);
    repaint();
}

void PianoRoll::EditedParamChanged(Role inRole, std::vector<float>& ioGrid, float inValue)
{
    Cell target;
    if (!TargetCell(target))
        return;
    if (IsBound(inRole))
    {
        ioGrid[Index(target.mRow, target.mStep)] = inValue;
        WriteGrid(inRole, ioGrid);
    }
    repaint();
}

void PianoRoll::Param1TrackChanged(double inValue, int inRow)
{
    if (!IsBound(kParam1) || inRow < 0 || inRow >= mAttributes.mRows)
        return;
    for (int step = 0; step < mAttributes.mSteps; ++step)
        mParam1[Index(inRow, step)] = static_cast<float>(inValue);
    WriteGrid(kParam1, mParam1);
}

// Parameter changes --------------------------------------------------------------------

void PianoRoll::ParamChanged(std::uint32_t inId)
{
    if (inId == DeclarativeUI::kNoParamId)
        return;
    for (std::size_t role = 0; role < kNbRoles; ++role)
        if (RoleIds()[role] == inId && ReadRole(static_cast<Role>(role), true))
            repaint();
}

bool PianoRoll::ReadBlock(Role inRole, std::vector<float>& ioTarget, const char* inName)
{
    const DeclarativeUI::ParamDataRef data = GetParameter(RoleIds()[inRole]).GetDataValue();
    const std::size_t expected = ioTarget.size() * sizeof(float);
    if (data.mData == nullptr || data.mSize < 0 || static_cast<std::size_t>(data.mSize) != expected)
    {
        BREVONI_LOG("gui", CLog::kWarning,
                    "Piano Roll : block of " << inName << " refused, " << data.mSize << " bytes instead of "
                                             << expected);
        return false;
    }
    if (std::memcmp(ioTarget.data(), data.mData, expected) == 0)
        return false;
    std::memcpy(ioTarget.data(), data.mData, expected);
    return true;
}

bool PianoRoll::ReadRole(Role inRole, bool inApply)
{
    const std::uint32_t id = RoleIds()[inRole];
    switch (inRole)
    {
    case kIsRunning: mRunning = GetParameter(id).GetNormalizedValue() >= 0.5f; return true;
    case kOnOff: mOn = GetParameter(id).GetNormalizedValue() >= 0.5f; return true;
    case kCurrentStep: return ReadCurrentStep();
    case kInStep: return ReadInStep();
    case kState:
    {
        // An unchanged block still ends the edit the new sequence replaced.
        const bool accepted = GetParameter(id).GetDataValue().mSize
                              == static_cast<std::int32_t>(mNotes.size() * sizeof(float));
        ReadBlock(kState, mNotes, "SequencerState");
        if (accepted)
            ResetEdit();
        return accepted;
    }
    case kParam1: return ReadBlock(kParam1, mParam1, "SequencerParam1State");
    case kParam2: return ReadBlock(kParam2, mParam2, "SequencerParam2State");
    case kTrackLength: return ReadTrackLength();
    case kPolyrhythm:
        mPolyrhythm = GetParameter(id).GetNormalizedValue() >= 0.5f;
        if (inApply)
            ApplyPolyrhythm();
        return true;
    default: return false;
    }
}

bool PianoRoll::ReadCurrentStep()
{
    if (IsDataRole(kCurrentStep))
    {
        if (!ReadBlock(kCurrentStep, mCurrentSteps, "PositionPointerCurrentStep"))
            return false;
        mCurrentStepChanged(static_cast<int>(mCurrentSteps[0]));
        return true;
    }
    const float step = GetParameter(RoleIds()[kCurrentStep]).GetNormalizedValue()
                       * static_cast<float>(mAttributes.mSteps - 1);
    if (std::all_of(mCurrentSteps.begin(), mCurrentSteps.end(), [step](float inStep) { return inStep == step; }))
        return false;
    std::fill(mCurrentSteps.begin(), mCurrentSteps.end(), step);
    mCurrentStepChanged(static_cast<int>(step));
    return true;
}

bool PianoRoll::ReadInStep()
{
    if (IsDataRole(kInStep))
        return ReadBlock(kInStep, mPositionsInStep, "PositionPointerInStep");
    const float position = GetParameter(RoleIds()[kInStep]).GetNormalizedValue();
    if (std::all_of(mPositionsInStep.begin(), mPositionsInStep.end(),
                    [position](float inPosition) { return inPosition == position; }))
        return false;
    std::fill(mPositionsInStep.begin(), mPositionsInStep.end(), position);
    return true;
}

bool PianoRoll::ReadTrackLength()
{
    if (IsDataRole(kTrackLength))
        return ReadBlock(kTrackLength, mLoopLengths, "TrackLength");
    const auto length = static_cast<float>(GetParameter(RoleIds()[kTrackLength]).GetDiscreteIndex() + 1);
    if (std::all_of(mLoopLengths.begin(), mLoopLengths.end(), [length](float inLength) { return inLength == length; }))
        return false;
    std::fill(mLoopLengths.begin(), mLoopLengths.end(), length);
    return true;
}

void PianoRoll::ApplyPolyrhythm()
{
    if (!mPolyrhythm)
        std::fill(mLoopLengths.begin(), mLoopLengths.end(),
                  *std::max_element(mLoopLengths.begin(), mLoopLengths.end()));
    WriteBack();
}
} // namespace Brevoni::JuceBrevoniLib
